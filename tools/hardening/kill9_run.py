#!/usr/bin/env python3
"""Kill -9 run: the save survives the game being killed at any moment, with nothing it wrote lost.

    tools/hardening/kill9_run.py --game build/kelvora [--trials 200] [--seed 1]

One save file is played on by every trial, as one player's would be: each trial starts the bot
(`GAME --headless --autoplay`), kills the process with SIGKILL after a random 0.2-4 s, then checks
the file with SQLite (integrity check, the store's schema) and with the game itself (it must open
the save without moving it aside or dropping a value), and that nothing reported was lost: the
stored level is at least the level of the last attempt the bot reported, and the stored losses
count every lost attempt reported before the last one (the last one's write may follow its line).
Prints the totals; exits 1 on any corrupt file or lost write.
"""
import argparse, os, random, re, signal, sqlite3, subprocess, sys, tempfile, time

ATTEMPT = re.compile(r"autoplay: level (\d+) map \S+ (won|lost) in")


def stored(path):
    db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
    try:
        integrity = db.execute("PRAGMA integrity_check").fetchone()[0]
        if integrity != "ok":
            return None, f"integrity check: {integrity}"
        tables = [r[0] for r in db.execute("SELECT name FROM sqlite_schema WHERE type = 'table'")]
        if tables and tables != ["prefs"]:
            return None, f"tables {tables}"
        values = dict(db.execute("SELECT key, value FROM prefs").fetchall()) if tables else {}
        return values, ""
    finally:
        db.close()


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--trials", type=int, default=200)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--min-delay", type=float, default=0.2)
    ap.add_argument("--max-delay", type=float, default=4.0)
    args = ap.parse_args()
    rnd = random.Random(args.seed)
    folder = tempfile.mkdtemp(prefix="kelvora-kill9-")
    save = os.path.join(folder, "prefs.sqlite")
    corrupt = lost = reported = killed = 0
    for trial in range(args.trials):
        before = stored(save)[0] or {} if os.path.exists(save) else {}
        delay = rnd.uniform(args.min_delay, args.max_delay)
        proc = subprocess.Popen([args.game, "--headless", "--autoplay", "--levels", "100000", "--seed", str(trial),
                                 "--prefs", save], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
        time.sleep(delay)
        proc.send_signal(signal.SIGKILL)
        out, _ = proc.communicate()
        killed += proc.returncode == -signal.SIGKILL
        attempts = ATTEMPT.findall(out)
        reported += len(attempts)

        values, problem = stored(save) if os.path.exists(save) else ({}, "")
        check = subprocess.run([args.game, "--headless", "--frames", "1", "--prefs", save, "--scene", "Scenes/RenderDemo"],
                               capture_output=True, text=True, errors="replace")
        if values is None or check.returncode != 0 or "moved it to" in check.stderr or "every other value is kept" in check.stderr:
            corrupt += 1
            print(f"trial {trial}: CORRUPT after {delay:.2f} s: {problem or check.stderr.strip()[-300:]}", flush=True)
            os.remove(save)
            continue
        if attempts:
            last_level = int(attempts[-1][0])
            losses_before_last = sum(1 for _, result in attempts[:-1] if result == "lost")
            level = values.get("LEVEL1", 1)
            losses = values.get("LOSE1", 0) - before.get("LOSE1", 0)
            if level < last_level or losses < losses_before_last:
                lost += 1
                print(f"trial {trial}: LOST WRITE after {delay:.2f} s: level {level} < reported {last_level} "
                      f"or losses +{losses} < {losses_before_last}", flush=True)
    print(f"kill -9 run: {args.trials} trials, {killed} killed mid-run, {reported} attempts reported before the kills, "
          f"{corrupt} corrupt files, {lost} lost writes")
    return 1 if corrupt or lost else 0


if __name__ == "__main__":
    sys.exit(main())
