#!/usr/bin/env python3
"""Fuzz run: both libFuzzer targets for a given time, with their executions per second and the
coverage they gained.

    CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DKELVORA_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
    cmake --build build-fuzz --target fuzz_content fuzz_prefs
    tools/hardening/run_fuzzers.py --build build-fuzz --seconds 600

The content fuzzer starts from every JSON file under assets/ and the content regressions; the save
fuzzer from a few saves made here (empty, typical, with bad rows, with a write-ahead log) and the
save regressions. Both run side by side under ASan and UBSan. Corpora grow in --work (kept between
runs); a crash, leak, timeout or sanitizer report is written there as an artifact and fails the run.
"""
import argparse, os, re, shutil, sqlite3, subprocess, sys

ROOT = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
SCHEMA = ("CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value, "
          "CHECK ((kind = 0 AND typeof(value) = 'integer') OR (kind = 1 AND typeof(value) IN ('real', 'null')) "
          "OR (kind = 2 AND typeof(value) = 'text'))) WITHOUT ROWID")


def save_seeds(folder):
    def make(name, rows, wal=False):
        path = os.path.join(folder, name)
        if os.path.exists(path):
            return
        db = sqlite3.connect(path)
        db.execute(SCHEMA)
        db.execute("PRAGMA application_id = 1263292486")
        db.execute("PRAGMA user_version = 1")
        if wal:
            db.execute("PRAGMA journal_mode = WAL")
        db.execute("PRAGMA ignore_check_constraints = ON")
        db.executemany("INSERT INTO prefs VALUES (?, ?, ?)", rows)
        db.commit()
        db.close()
    make("empty.sqlite", [])
    make("typical.sqlite", [("LEVEL1", 0, 12), ("MONEY1", 0, 4031), ("PSEUDO1", 2, "Player"), ("SOUNDEFFECT1", 0, 1),
                            ("HEROLEVELRowan1", 0, 9), ("HERORowan1", 0, 1), ("VOLUME1", 1, 0.5)] +
         [(f"POWERLEVELRowan{i}1", 0, i) for i in range(3)])
    make("bad-rows.sqlite", [("LEVEL1", 0, "x"), ("MONEY1", 7, 3), ("A1", 1, "y"), ("B1", 0, 2 ** 40)])
    make("wal.sqlite", [("LEVEL1", 0, 2)], wal=True)


def run(fuzzer, corpus, seeds, work, seconds, extra):
    artifacts = os.path.join(work, "artifacts", os.path.basename(fuzzer)) + "/"
    os.makedirs(artifacts, exist_ok=True)
    log = os.path.join(work, os.path.basename(fuzzer) + ".log")
    cmd = [fuzzer, corpus, *seeds, f"-max_total_time={seconds}", "-print_final_stats=1", "-timeout=20",
           "-rss_limit_mb=4096", f"-artifact_prefix={artifacts}", *extra]
    return subprocess.Popen(cmd, stdout=subprocess.DEVNULL, stderr=open(log, "w")), log, artifacts


def summary(name, log, artifacts, code):
    text = open(log, errors="replace").read()
    inited = re.search(r"INITED cov: (\d+) ft: (\d+) corp: (\d+)", text)
    last = re.findall(r"#(\d+)\s+(?:NEW|REDUCE|pulse|DONE)\s+cov: (\d+) ft: (\d+) corp: (\d+)", text)
    stats = dict(re.findall(r"stat::(\w+):\s+(\d+)", text))
    found = [f for f in os.listdir(artifacts)] if os.path.isdir(artifacts) else []
    cov0, ft0, corp0 = inited.groups() if inited else ("?", "?", "?")
    cov1, ft1, corp1 = last[-1][1:] if last else (cov0, ft0, corp0)
    print(f"{name}: {stats.get('number_of_executed_units', '?')} runs, {stats.get('average_exec_per_sec', '?')} exec/s, "
          f"coverage {cov0} -> {cov1} edges, features {ft0} -> {ft1}, corpus {corp0} -> {corp1} inputs, "
          f"{stats.get('new_units_added', '?')} new units, peak RSS {stats.get('peak_rss_mb', '?')} MB, "
          f"{len(found)} artifacts{': ' + ', '.join(found) if found else ''} (exit {code})")
    return code == 0 and not found


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--build", default=os.path.join(ROOT, "build-fuzz"))
    ap.add_argument("--seconds", type=int, default=600)
    ap.add_argument("--work", default=os.path.join(ROOT, "build-fuzz", "fuzz-work"))
    args = ap.parse_args()
    content_corpus = os.path.join(args.work, "corpus-content")
    prefs_corpus = os.path.join(args.work, "corpus-prefs")
    prefs_seeds = os.path.join(args.work, "seeds-prefs")
    for d in (content_corpus, prefs_corpus, prefs_seeds):
        os.makedirs(d, exist_ok=True)
    save_seeds(prefs_seeds)
    regressions = os.path.join(ROOT, "tests", "fuzz", "regressions")
    runs = [
        ("content", os.path.join(args.build, "fuzz", "fuzz_content"), content_corpus,
         [os.path.join(ROOT, "assets"), os.path.join(regressions, "content")], ["-max_len=65536", "-dict=" + os.path.join(ROOT, "tools", "hardening", "json.dict")]),
        ("save", os.path.join(args.build, "fuzz", "fuzz_prefs"), prefs_corpus,
         [prefs_seeds, os.path.join(regressions, "prefs")], ["-max_len=65536"]),
    ]
    procs = []
    for name, fuzzer, corpus, seeds, extra in runs:
        if not os.access(fuzzer, os.X_OK):
            sys.exit(f"run_fuzzers: {fuzzer} is missing: build it as the usage says")
        # The assets folder holds subfolders: libFuzzer reads only the files directly in a corpus
        # folder, so the content seeds are gathered flat first.
        if name == "content":
            flat = os.path.join(args.work, "seeds-content")
            os.makedirs(flat, exist_ok=True)
            for folder in seeds:
                for d, _, files in os.walk(folder):
                    for f in files:
                        if f.endswith(".json"):
                            rel = os.path.relpath(os.path.join(d, f), folder).replace(os.sep, "__")
                            shutil.copyfile(os.path.join(d, f), os.path.join(flat, rel))
            seeds = [flat]
        procs.append((name,) + run(fuzzer, corpus, seeds, args.work, args.seconds, extra))
    ok = True
    for name, proc, log, artifacts in procs:
        ok &= summary(name, log, artifacts, proc.wait())
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
