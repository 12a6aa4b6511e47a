#!/usr/bin/env python3
"""Mutation run: the game on randomly damaged content must refuse it cleanly or play it, never crash,
hang or trip a sanitizer.

    tools/hardening/mutation_run.py --game build-test/kelvora [--count 600] [--jobs 6] [--seed 1]

Each trial mirrors a snapshot of assets/ (links, except the one file it damages), damages one JSON file with one
random mutation (an extreme number, a wrong type, a removed or duplicated key, deep nesting, cut or
stray bytes), and runs `GAME --headless --autoplay --levels 1 --assets COPY --prefs :memory:` for up
to 60 game seconds. Outcomes: played, refused (the game's own content error), stuck (the bot's
report), or a fault: crash (signal), sanitizer report, hang (no exit within the real-time limit).
Prints the counts and each fault with its file, mutation and a line of output; exits 1 on any fault.
Use a sanitizer build (./test's build-test/) to see memory and UB faults.
"""
import argparse, json, os, random, shutil, signal, subprocess, sys, tempfile
from concurrent.futures import ThreadPoolExecutor

EXTREMES = [0, -1, -2147483648, 2147483647, 2147483648, 4294967297, 18446744073709551617, 1e39, -1e39, 1e-40, 0.001, 1e308]
SANITIZER = ("runtime error:", "AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer")


def paths(node, at=()):
    """Every (path, value) in a JSON tree."""
    yield at, node
    if isinstance(node, dict):
        for k, v in node.items():
            yield from paths(v, at + (k,))
    elif isinstance(node, list):
        for i, v in enumerate(node):
            yield from paths(v, at + (i,))


def setat(root, at, value):
    if not at:
        return value
    parent = root
    for k in at[:-1]:
        parent = parent[k]
    parent[at[-1]] = value
    return root


def mutate(text, rnd):
    """One random mutation of a JSON text; returns (new text, description)."""
    kind = rnd.choice(["number", "number", "number", "type", "remove", "duplicate", "nest", "cut", "byte"])
    if kind == "cut":
        at = rnd.randrange(len(text))
        return text[:at], f"cut at byte {at}"
    if kind == "byte":
        at = rnd.randrange(len(text))
        c = rnd.choice('{}[]",:0-e\\\x00\xff')
        return text[:at] + c + text[at:], f"byte {c!r} inserted at {at}"
    doc = json.loads(text)
    everything = list(paths(doc))
    if kind == "number":
        numbers = [(p, v) for p, v in everything if isinstance(v, (int, float)) and not isinstance(v, bool)]
        if numbers:
            p, v = rnd.choice(numbers)
            new = rnd.choice(EXTREMES)
            return json.dumps(setat(doc, p, new)), f"number at /{'/'.join(map(str, p))} {v} -> {new}"
        kind = "type"
    if kind == "type":
        p, v = rnd.choice(everything)
        new = rnd.choice(["text", 3, 2.5, None, True, [], {}, [1, 2], {"type": "Hero"}])
        return json.dumps(setat(doc, p, new)), f"value at /{'/'.join(map(str, p))} -> {json.dumps(new)}"
    containers = [(p, v) for p, v in everything if isinstance(v, (dict, list)) and v]
    if kind == "remove" and containers:
        p, v = rnd.choice(containers)
        if isinstance(v, dict):
            k = rnd.choice(list(v))
            del v[k]
            return json.dumps(doc), f"key /{'/'.join(map(str, p + (k,)))} removed"
        i = rnd.randrange(len(v))
        del v[i]
        return json.dumps(doc), f"element /{'/'.join(map(str, p + (i,)))} removed"
    if kind == "duplicate" and containers:
        p, v = rnd.choice(containers)
        if isinstance(v, list):
            v.extend(v * rnd.choice([1, 10]))
            return json.dumps(doc), f"array /{'/'.join(map(str, p))} repeated"
    depth = rnd.choice([300, 5000, 60000])
    p, v = rnd.choice(everything)
    wrapped = json.dumps(v)
    if rnd.random() < 0.5:
        wrapped = "[" * depth + wrapped + "]" * depth
    else:
        wrapped = '{"children": [' * depth + "{}" + "]}" * depth
    marker = "\"__KELVORA_MUTATION__\""
    return json.dumps(setat(doc, p, "__KELVORA_MUTATION__")).replace(marker, wrapped, 1), f"nested {depth} deep at /{'/'.join(map(str, p))}"


def link_copy(assets, dest, damaged):
    """`dest` mirrors `assets` with links, except `damaged`, which the caller writes."""
    for dirpath, dirnames, filenames in os.walk(assets):
        rel = os.path.relpath(dirpath, assets)
        os.makedirs(os.path.join(dest, rel), exist_ok=True)
        for name in filenames:
            relfile = os.path.normpath(os.path.join(rel, name))
            if relfile != damaged:
                os.symlink(os.path.join(dirpath, name), os.path.join(dest, relfile))


def trial(args, assets, files, index):
    rnd = random.Random(args.seed * 100003 + index)
    rel = rnd.choice(files)
    text = open(os.path.join(assets, rel), encoding="utf-8").read()
    try:
        mutated, what = mutate(text, rnd)
    except (ValueError, IndexError) as e:
        return index, rel, "skipped", str(e), ""
    folder = tempfile.mkdtemp(prefix="kelvora-mutation-")
    try:
        link_copy(assets, folder, rel)
        with open(os.path.join(folder, rel), "w", encoding="utf-8") as f:
            f.write(mutated)
        cmd = [args.game, "--headless", "--autoplay", "--levels", "1", "--seed", str(index), "--assets", folder,
               "--prefs", ":memory:", "--seconds", "60", "--fixed-dt", str(1.0 / 30.0)]
        env = dict(os.environ, ASAN_OPTIONS="detect_leaks=1:abort_on_error=1", UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1")
        try:
            p = subprocess.run(cmd, capture_output=True, text=True, errors="replace", timeout=args.timeout, env=env)
        except subprocess.TimeoutExpired:
            return index, rel, "hang", what, f"no exit within {args.timeout} s"
        out = p.stdout + p.stderr
        bad = next((line for line in out.splitlines() if any(s in line for s in SANITIZER)), None)
        if bad:
            return index, rel, "sanitizer", what, bad
        if p.returncode < 0:
            return index, rel, "crash", what, f"signal {signal.Signals(-p.returncode).name}"
        if p.returncode == 0:
            return index, rel, "played", what, ""
        if " stuck: " in out:
            return index, rel, "stuck", what, ""
        if p.returncode in (1, 2) and "kelvora: " in p.stderr:
            line = next((l for l in p.stderr.splitlines() if l.startswith("kelvora: ")), "")
            return index, rel, "refused", what, line[:200]
        return index, rel, "crash", what, f"exit {p.returncode}: {out.strip().splitlines()[-1][:200] if out.strip() else ''}"
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--game", required=True)
    ap.add_argument("--assets", default=os.path.join(os.path.dirname(__file__), "..", "..", "assets"))
    ap.add_argument("--count", type=int, default=600)
    ap.add_argument("--jobs", type=int, default=6)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--timeout", type=float, default=180.0, help="real seconds before a run counts as hung")
    args = ap.parse_args()
    # A snapshot, so content that changes during the run cannot change its results.
    snapshot = tempfile.mkdtemp(prefix="kelvora-mutation-assets-")
    assets = os.path.join(snapshot, "assets")
    shutil.copytree(os.path.realpath(args.assets), assets)
    control = subprocess.run([args.game, "--headless", "--autoplay", "--levels", "1", "--assets", assets, "--prefs", ":memory:",
                              "--seconds", "60", "--fixed-dt", str(1.0 / 30.0)], capture_output=True, text=True, errors="replace")
    if control.returncode != 0:
        print("mutation run: the undamaged content does not play, so no trial would mean anything:\n" + control.stderr[-2000:])
        return 2
    files = sorted(os.path.relpath(os.path.join(d, f), assets) for d, _, fs in os.walk(assets) for f in fs if f.endswith(".json"))
    counts = {}
    faults = []
    with ThreadPoolExecutor(args.jobs) as pool:
        for index, rel, outcome, what, detail in pool.map(lambda i: trial(args, assets, files, i), range(args.count)):
            counts[outcome] = counts.get(outcome, 0) + 1
            if outcome in ("crash", "sanitizer", "hang"):
                faults.append((index, rel, outcome, what, detail))
                print(f"FAULT {outcome}: trial {index}: {rel}: {what}: {detail}", flush=True)
    print("mutation run: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())) + f" of {args.count} trials")
    print(f"mutation run: {len([f for f in faults if f[2] == 'crash'])} crashes, "
          f"{len([f for f in faults if f[2] == 'hang'])} hangs, {len([f for f in faults if f[2] == 'sanitizer'])} sanitizer reports")
    shutil.rmtree(snapshot, ignore_errors=True)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
