#!/usr/bin/env python3
"""Says what a recorded run sounds like (Python 3 standard library only).

    python3 tools/sounds/analyse_wav.py RUN.wav [--window 0.02] [--top 12]

Reads a 16-bit PCM WAV (mono or stereo, as `kelvora --audio-out` writes) and prints its length, its
peak and RMS level in dBFS, how much of it is silent, and the sound events it finds: moments where the
level jumps well above the level just before (an onset), with their time and peak. `--json` prints
the same as one JSON object; --min-seconds, --min-events and --max-silent make it fail (exit 1) when
the recording falls short, for tests.
"""
import argparse
import json
import math
import struct
import sys
import wave

SILENT_DBFS = -60.0


def dbfs(v):
    return 20.0 * math.log10(v) if v > 0 else -120.0


def read_wav(path):
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise SystemExit("%s: only 16-bit PCM is understood, this has %d-bit samples" % (path, 8 * w.getsampwidth()))
        channels, rate, count = w.getnchannels(), w.getframerate(), w.getnframes()
        raw = w.readframes(count)
    values = struct.unpack("<%dh" % (len(raw) // 2), raw)
    # Mixed down to one channel by the louder side, so a sound panned hard left still counts fully.
    if channels == 1:
        mono = [abs(v) / 32768.0 for v in values]
    else:
        mono = [max(abs(values[i]), abs(values[i + 1])) / 32768.0 for i in range(0, len(values) - 1, channels)]
    return rate, channels, mono, values


def window_levels(mono, rate, window):
    """(peak, rms) of each window of `window` seconds."""
    size = max(1, int(rate * window))
    out = []
    for start in range(0, len(mono), size):
        chunk = mono[start:start + size]
        peak = max(chunk)
        rms = math.sqrt(sum(v * v for v in chunk) / len(chunk))
        out.append((peak, rms))
    return out


def onsets(levels, window, rise_db=9.0, floor_db=-45.0, history=5, gap=0.12):
    """Windows whose level rises `rise_db` over the quietest of the `history` windows before it (and is
    above `floor_db`): the starts of distinct sounds. Onsets closer than `gap` seconds merge."""
    found = []
    for i, (peak, rms) in enumerate(levels):
        level = dbfs(rms)
        if level < floor_db:
            continue
        before = [dbfs(r) for _, r in levels[max(0, i - history):i]] or [-120.0]
        if level - min(before) >= rise_db:
            t = i * window
            if found and t - found[-1]["time"] < gap:
                continue
            # The event's peak: the loudest window in the next 0.3 s.
            ahead = levels[i:i + max(1, int(0.3 / window))]
            found.append({"time": round(t, 3), "peak_dbfs": round(dbfs(max(p for p, _ in ahead)), 1),
                          "rise_db": round(level - min(before), 1)})
    return found


def analyse(path, window=0.02):
    rate, channels, mono, values = read_wav(path)
    seconds = len(mono) / rate if rate else 0.0
    peak = max(mono, default=0.0)
    rms = math.sqrt(sum(v * v for v in values) / len(values)) / 32768.0 if values else 0.0
    levels = window_levels(mono, rate, window)
    silent = sum(1 for _, r in levels if dbfs(r) < SILENT_DBFS)
    events = onsets(levels, window)
    return {
        "file": path,
        "sample_rate": rate,
        "channels": channels,
        "seconds": round(seconds, 2),
        "peak_dbfs": round(dbfs(peak), 1),
        "rms_dbfs": round(dbfs(rms), 1),
        "silent_fraction": round(silent / len(levels), 3) if levels else 1.0,
        "events": events,
    }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("wav")
    parser.add_argument("--window", type=float, default=0.02, help="analysis window in seconds (default 0.02)")
    parser.add_argument("--top", type=int, default=12, help="loudest events to list (default 12)")
    parser.add_argument("--json", action="store_true", help="print the whole result as JSON")
    parser.add_argument("--min-seconds", type=float, help="fail when the recording is shorter")
    parser.add_argument("--min-events", type=int, help="fail when fewer distinct sound events are found")
    parser.add_argument("--max-silent", type=float, help="fail when a larger share of it (0..1) is silent")
    args = parser.parse_args()
    result = analyse(args.wav, args.window)
    failures = []
    if args.min_seconds is not None and result["seconds"] < args.min_seconds:
        failures.append("%.2f s long, wanted at least %.2f s" % (result["seconds"], args.min_seconds))
    if args.min_events is not None and len(result["events"]) < args.min_events:
        failures.append("%d sound events, wanted at least %d" % (len(result["events"]), args.min_events))
    if args.max_silent is not None and result["silent_fraction"] > args.max_silent:
        failures.append("silent %.0f%% of the time, wanted at most %.0f%%" %
                        (100 * result["silent_fraction"], 100 * args.max_silent))
    report(result, args)
    if failures:
        print("FAILED: " + "; ".join(failures))
        raise SystemExit(1)


def report(result, args):
    if args.json:
        json.dump(result, sys.stdout, indent=1)
        print()
        return
    print("%s: %.2f s, %d Hz, %d channel(s)" % (result["file"], result["seconds"], result["sample_rate"], result["channels"]))
    print("peak %.1f dBFS, RMS %.1f dBFS, silent %.0f%% of the time" %
          (result["peak_dbfs"], result["rms_dbfs"], 100 * result["silent_fraction"]))
    events = result["events"]
    print("%d distinct sound events (onsets)" % len(events))
    loudest = sorted(events, key=lambda e: -e["peak_dbfs"])[:args.top]
    for e in sorted(loudest, key=lambda e: e["time"]):
        print("  %8.2f s  peak %6.1f dBFS  (+%.1f dB over the moment before)" % (e["time"], e["peak_dbfs"], e["rise_db"]))


if __name__ == "__main__":
    main()
