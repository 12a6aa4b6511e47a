#!/usr/bin/env python3
"""Soak run: the bot plays many attempts in one process; memory and time per attempt must stay flat.

    tools/hardening/soak.py --game build/kelvora --attempts 2000 [--seed N] [--prefs FILE]

Starts `GAME --headless --autoplay --levels N`, timestamps every attempt line the bot prints and
samples the process's resident memory once a second. Prints, for each block of attempts, the RSS
at its end, the real seconds per attempt and the hero levels reached (from the save afterwards), then
the drift from the first block to the last. Exits non-zero when the game fails or is reported stuck.
"""
import argparse, os, sqlite3, statistics, subprocess, sys, tempfile, threading, time


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024.0
    except OSError:
        pass
    return None


def cpu_seconds(pid):
    """User + system CPU time of the process: per attempt it is steadier than wall time on a shared machine."""
    try:
        with open(f"/proc/{pid}/stat") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except (OSError, IndexError, ValueError):
        return float("nan")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--attempts", type=int, default=2000)
    ap.add_argument("--seed", type=int, default=7)
    ap.add_argument("--prefs", help="save file (default: a fresh one in a temporary folder)")
    ap.add_argument("--block", type=int, default=200, help="attempts per line of the report")
    ap.add_argument("--extra", default="", help="more arguments for the game, space-separated")
    args = ap.parse_args()

    folder = tempfile.mkdtemp(prefix="kelvora-soak-")
    prefs = args.prefs or os.path.join(folder, "soak.sqlite")
    cmd = [args.game, "--headless", "--autoplay", "--levels", str(args.attempts), "--seed", str(args.seed),
           "--prefs", prefs] + args.extra.split()
    start = time.monotonic()
    proc = subprocess.Popen(cmd, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
    samples = []  # (seconds, rss MB)
    done = threading.Event()

    def sample():
        while not done.is_set():
            r = rss_mb(proc.pid)
            if r is not None:
                samples.append((time.monotonic() - start, r))
            done.wait(1.0)

    threading.Thread(target=sample, daemon=True).start()
    attempts = []  # (seconds, line)
    stuck = False
    for line in proc.stdout:
        line = line.rstrip("\n")
        if line.startswith("autoplay: level "):
            attempts.append((time.monotonic() - start, line, cpu_seconds(proc.pid)))
            stuck |= " stuck: " in line
    code = proc.wait()
    done.set()

    def rss_at(t):
        before = [r for s, r in samples if s <= t]
        return before[-1] if before else float("nan")

    print(f"soak: {' '.join(cmd)}")
    print(f"soak: exit {code}, {len(attempts)} attempts in {time.monotonic() - start:.0f} s")
    print(f"{'attempts':>12} {'RSS MB':>8} {'s/attempt':>10} {'cpu s/attempt':>14}")
    rows = []
    for first in range(0, len(attempts), args.block):
        block = attempts[first:first + args.block]
        t0, c0 = (attempts[first - 1][0], attempts[first - 1][2]) if first else (0.0, 0.0)
        per = (block[-1][0] - t0) / len(block)
        cpu = (block[-1][2] - c0) / len(block)
        rss = rss_at(block[-1][0])
        rows.append((rss, per, cpu))
        print(f"{first + 1:>5}-{first + len(block):<6} {rss:>8.1f} {per:>10.3f} {cpu:>14.3f}")
    if len(rows) >= 2:
        print(f"soak: RSS {rows[0][0]:.1f} -> {rows[-1][0]:.1f} MB "
              f"({(rows[-1][0] - rows[0][0]) * 1024 / max(1, len(attempts) - args.block):.2f} KB per attempt), "
              f"s/attempt {rows[0][1]:.3f} -> {rows[-1][1]:.3f}, cpu s/attempt {rows[0][2]:.3f} -> {rows[-1][2]:.3f}")
    try:
        db = sqlite3.connect(prefs)
        levels = db.execute("SELECT key, value FROM prefs WHERE key LIKE 'HEROLEVEL%' ORDER BY key").fetchall()
        print("soak: hero levels " + ", ".join(f"{k[9:-1]}={v}" for k, v in levels))
    except sqlite3.Error as e:
        print(f"soak: cannot read the save: {e}")
    return 1 if code != 0 or stuck else 0


if __name__ == "__main__":
    sys.exit(main())
