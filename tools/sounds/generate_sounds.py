#!/usr/bin/env python3
"""Synthesises Kelvora's sound effects and music loops (Python 3 standard library only).

    python3 tools/sounds/generate_sounds.py [--assets DIR] [--only NAME ...] [--check]

writes DIR/Sounds/Effects/<Name>.wav and DIR/Sounds/Musics/<Name>.wav (default DIR: the
repository's assets/), 22050 Hz mono 16-bit. Every sound is built from oscillators, noise and
filters with fixed random seeds, so running it again gives the same files byte for byte.
"""
import argparse
import io
import json
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


# --------------------------------------------------------------------------------------------
# Building blocks: buffers are plain lists of floats in -1..1 at RATE.

def frames(seconds):
    return max(0, int(round(seconds * RATE)))


def silence(seconds):
    return [0.0] * frames(seconds)


def mix_into(dst, src, at=0.0, gain=1.0):
    """Adds src into dst starting at `at` seconds, growing dst as needed."""
    start = frames(at)
    end = start + len(src)
    if end > len(dst):
        dst.extend([0.0] * (end - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += v * gain
    return dst


def scaled(buf, gain):
    return [v * gain for v in buf]


def multiply(buf, env):
    return [a * b for a, b in zip(buf, env)]


def midi_hz(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def sweep(f0, f1, n, curve="exp"):
    """Per-sample frequency from f0 to f1 (exponential or linear glide)."""
    if n <= 1:
        return [f0] * n
    if curve == "exp":
        ratio = f1 / f0
        return [f0 * ratio ** (i / (n - 1)) for i in range(n)]
    return [f0 + (f1 - f0) * i / (n - 1) for i in range(n)]


def sine(freqs, phase=0.0):
    """Sine through a per-sample frequency list (phase accumulated, so glides stay smooth)."""
    out = []
    for f in freqs:
        out.append(math.sin(phase))
        phase += TAU * f / RATE
    return out


TABLE_SIZE = 2048


def wavetable(harmonics):
    """One cycle of a waveform from (harmonic number, amplitude) pairs, peak-normalised."""
    table = [sum(a * math.sin(TAU * h * i / TABLE_SIZE) for h, a in harmonics) for i in range(TABLE_SIZE)]
    peak = max(abs(v) for v in table) or 1.0
    return [v / peak for v in table]


def play_table(table, freq, seconds, vibrato_hz=0.0, vibrato_depth=0.0, phase=0.0):
    """A wavetable oscillator at a fixed pitch with an optional gentle vibrato (depth in semitones)."""
    n = frames(seconds)
    out = [0.0] * n
    pos = phase * TABLE_SIZE
    step = freq * TABLE_SIZE / RATE
    for i in range(n):
        if vibrato_depth:
            bend = 2.0 ** (vibrato_depth * math.sin(TAU * vibrato_hz * i / RATE) / 12.0)
            pos += step * bend
        else:
            pos += step
        out[i] = table[int(pos) % TABLE_SIZE]
    return out


def glide_table(table, freqs):
    """A wavetable oscillator through a per-sample frequency list (a voice that slides)."""
    pos = 0.0
    out = []
    for f in freqs:
        pos += f * TABLE_SIZE / RATE
        out.append(table[int(pos) % TABLE_SIZE])
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(frames(seconds))]


def env_decay(n, decay, attack=0.002):
    """Fast attack, exponential decay (time constant `decay` seconds)."""
    a = max(1, frames(attack))
    return [(i / a if i < a else 1.0) * math.exp(-i / (decay * RATE)) for i in range(n)]


def env_adsr(n, attack, decay, sustain, release):
    """Attack / decay to sustain / release over the last `release` seconds of n samples."""
    a, d, r = max(1, frames(attack)), max(1, frames(decay)), max(1, frames(release))
    out = []
    for i in range(n):
        if i < a:
            v = i / a
        elif i < a + d:
            v = 1.0 - (1.0 - sustain) * (i - a) / d
        else:
            v = sustain
        left = n - i
        if left < r:
            v *= left / r
        out.append(v)
    return out


def env_bell(n, peak_at=0.4):
    """Rises to 1 at peak_at (fraction of the length), then falls: a smooth hump."""
    p = max(1, int(n * peak_at))
    return [math.sin(0.5 * math.pi * i / p) ** 2 if i < p else math.cos(0.5 * math.pi * (i - p) / max(1, n - p)) ** 2
            for i in range(n)]


def lowpass(buf, cutoff):
    """One-pole low-pass; cutoff in Hz, a number or a per-sample list."""
    out = []
    y = 0.0
    for i, x in enumerate(buf):
        fc = cutoff[i] if isinstance(cutoff, list) else cutoff
        k = 1.0 - math.exp(-TAU * fc / RATE)
        y += k * (x - y)
        out.append(y)
    return out


def highpass(buf, cutoff):
    low = lowpass(buf, cutoff)
    return [x - l for x, l in zip(buf, low)]


def bandpass(buf, centre, q=2.0):
    """Resonant band-pass (biquad); centre in Hz, a number or a per-sample list."""
    out = []
    x1 = x2 = y1 = y2 = 0.0
    b0 = b2 = a1 = a2 = 0.0
    for i, x in enumerate(buf):
        if i % 32 == 0 or i == 0:
            fc = centre[i] if isinstance(centre, list) else centre
            w = TAU * min(fc, RATE * 0.45) / RATE
            alpha = math.sin(w) / (2.0 * q)
            a0 = 1.0 + alpha
            b0, b2 = alpha / a0, -alpha / a0
            a1, a2 = -2.0 * math.cos(w) / a0, (1.0 - alpha) / a0
        y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1 = x1, x
        y2, y1 = y1, y
        out.append(y)
    return out


def pluck(freq, seconds, seed, brightness=0.5, damping=0.996):
    """Plucked string (Karplus-Strong): a burst of noise circulating in a tuned delay line."""
    rng = random.Random(seed)
    period = max(2, int(RATE / freq))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    line = lowpass(line, 1000 + 7000 * brightness)
    out = []
    idx = 0
    for _ in range(frames(seconds)):
        nxt = (idx + 1) % period
        v = line[idx]
        line[idx] = damping * 0.5 * (v + line[nxt])
        out.append(v)
        idx = nxt
    peak = max((abs(v) for v in out), default=1.0) or 1.0
    return [v / peak for v in out]


def soft_clip(buf, drive=1.0):
    return [math.tanh(v * drive) / math.tanh(drive) for v in buf]


def fade_edges(buf, fade_in=0.002, fade_out=0.01):
    """Removes clicks at the very start and end."""
    n = len(buf)
    fi, fo = min(n, frames(fade_in)), min(n, frames(fade_out))
    for i in range(fi):
        buf[i] *= i / fi
    for i in range(fo):
        buf[n - 1 - i] *= i / fo
    return buf


def normalise(buf, peak=0.8):
    top = max((abs(v) for v in buf), default=0.0)
    return scaled(buf, peak / top) if top > 0 else buf


class Reverb:
    """A small Schroeder room: parallel feedback combs, then series all-passes."""

    def __init__(self, size=1.0, feedback=0.78, damp=0.3):
        self.combs = [int(d * size) for d in (1116, 1188, 1277, 1356)]
        self.allpasses = [225, 556]
        self.feedback = feedback
        self.damp = damp

    def process(self, buf):
        out = [0.0] * len(buf)
        for delay in self.combs:
            line = [0.0] * delay
            idx = 0
            store = 0.0
            for i, x in enumerate(buf):
                y = line[idx]
                store = y * (1.0 - self.damp) + store * self.damp
                line[idx] = x + store * self.feedback
                idx = (idx + 1) % delay
                out[i] += y * 0.25
        for delay in self.allpasses:
            line = [0.0] * delay
            idx = 0
            for i, x in enumerate(out):
                y = line[idx]
                line[idx] = x + y * 0.5
                out[i] = y - x * 0.5
                idx = (idx + 1) % delay
        return out


# --------------------------------------------------------------------------------------------
# Effects

def sword_hit():
    n = frames(0.45)
    ring = [0.0] * n
    for ratio, amp, decay in ((1.0, 1.0, 0.16), (2.76, 0.6, 0.09), (5.4, 0.3, 0.05), (8.93, 0.1, 0.025)):
        partial = multiply(sine([1150.0 * ratio] * n), env_decay(n, decay, attack=0.0005))
        mix_into(ring, partial, gain=amp)
    scrape = multiply(highpass(noise(0.45, 11), 3000), env_decay(n, 0.025, attack=0.0005))
    out = mix_into(ring, scrape, gain=0.7)
    return fade_edges(normalise(soft_clip(out, 1.5), 0.8))


def punch():
    n = frames(0.3)
    thump = multiply(sine(sweep(170, 45, n)), env_decay(n, 0.07, attack=0.001))
    smack = multiply(lowpass(noise(0.3, 21), 1800), env_decay(n, 0.018, attack=0.0005))
    out = mix_into(thump, smack, gain=0.8)
    return fade_edges(normalise(soft_clip(out, 2.0), 0.85))


def arrow_shot():
    twang = multiply(pluck(196.0, 0.35, seed=31, brightness=0.8, damping=0.99), env_decay(frames(0.35), 0.09))
    n = frames(0.35)
    swish = multiply(bandpass(noise(0.35, 32), sweep(900, 4200, n), q=3.0), env_bell(n, 0.3))
    out = mix_into(scaled(twang, 0.7), swish, gain=1.6)
    return fade_edges(normalise(out, 0.75))


def explosion():
    n = frames(1.4)
    # Two low-passes in a row (12 dB per octave) keep the rumble dark instead of hissing.
    cutoff = sweep(1600, 90, n)
    rumble = lowpass(lowpass(noise(1.4, 41), cutoff), cutoff)
    rumble = multiply(rumble, env_decay(n, 0.4, attack=0.004))
    boom = multiply(sine(sweep(75, 28, n)), env_decay(n, 0.3, attack=0.003))
    crack = multiply(lowpass(noise(1.4, 42), 4000), env_decay(n, 0.02, attack=0.0005))
    out = mix_into(normalise(rumble, 1.0), boom, gain=0.8)
    mix_into(out, crack, gain=0.35)
    return fade_edges(normalise(soft_clip(out, 1.6), 0.9), fade_out=0.1)


def magic_zap():
    n = frames(0.55)
    carrier = sweep(520, 1650, n)
    wobble = [f * (1.0 + 0.06 * math.sin(TAU * 28 * i / RATE)) for i, f in enumerate(carrier)]
    body = multiply(sine(wobble), env_adsr(n, 0.01, 0.1, 0.6, 0.3))
    fifth = multiply(sine([f * 1.5 for f in wobble]), env_adsr(n, 0.02, 0.1, 0.4, 0.3))
    out = mix_into(body, fifth, gain=0.4)
    rng = random.Random(51)
    for k in range(9):  # sparkles on top
        t = 0.05 + k * 0.05
        f = rng.uniform(2500, 4200)
        m = frames(0.08)
        mix_into(out, multiply(sine([f] * m), env_decay(m, 0.02)), at=t, gain=0.25)
    return fade_edges(normalise(out, 0.7))


BELL = wavetable([(1, 1.0), (2, 0.35), (3, 0.12), (4, 0.05)])
SOFT_SQUARE = wavetable([(1, 1.0), (3, 0.25), (5, 0.08)])
BRASS = wavetable([(1, 1.0), (2, 0.6), (3, 0.45), (4, 0.3), (5, 0.18), (6, 0.1)])


def bell_note(note, seconds, decay, table=BELL):
    n = frames(seconds)
    return multiply(play_table(table, midi_hz(note), seconds), env_decay(n, decay, attack=0.003))


def level_up():
    out = []
    for k, note in enumerate((72, 76, 79, 84)):  # C E G C, rising
        mix_into(out, bell_note(note, 0.6, 0.15 if k < 3 else 0.35), at=0.085 * k, gain=0.8)
        mix_into(out, bell_note(note + 12, 0.4, 0.08), at=0.085 * k, gain=0.15)
    shimmer = multiply(bandpass(noise(0.9, 61), 6000, q=4.0), env_bell(frames(0.9), 0.5))
    mix_into(out, shimmer, at=0.25, gain=0.5)
    return fade_edges(normalise(out, 0.75), fade_out=0.05)


def coin():
    out = bell_note(83, 0.09, 0.2, SOFT_SQUARE)  # B5
    fade_edges(out, fade_out=0.004)
    mix_into(out, bell_note(88, 0.35, 0.11, SOFT_SQUARE), at=0.075)  # E6
    return fade_edges(normalise(out, 0.6))


def button_click():
    n = frames(0.07)
    tick = multiply(highpass(noise(0.07, 71), 2500), env_decay(n, 0.004, attack=0.0003))
    blip = multiply(sine(sweep(1400, 900, n)), env_decay(n, 0.018, attack=0.0008))
    out = mix_into(scaled(tick, 0.5), blip)
    return fade_edges(normalise(out, 0.6), fade_out=0.005)


def whoosh():
    n = frames(0.5)
    centre = [400 + 2600 * math.sin(math.pi * i / n) ** 2 for i in range(n)]
    out = multiply(bandpass(noise(0.5, 81), centre, q=1.5), env_bell(n, 0.45))
    return fade_edges(normalise(out, 0.7))


def hero_drop():
    fall_n = frames(0.28)
    whistle = multiply(sine(sweep(1300, 320, fall_n)), env_adsr(fall_n, 0.03, 0.05, 0.7, 0.05))
    out = scaled(whistle, 0.35)
    land_n = frames(0.4)
    thud = multiply(sine(sweep(120, 38, land_n)), env_decay(land_n, 0.09, attack=0.001))
    dust = multiply(lowpass(noise(0.4, 91), 900), env_decay(land_n, 0.08, attack=0.002))
    mix_into(out, thud, at=0.27)
    mix_into(out, dust, at=0.27, gain=0.9)
    return fade_edges(normalise(soft_clip(out, 1.8), 0.85))


def enemy_death():
    n = frames(0.6)
    growl_table = wavetable([(h, 1.0 / h) for h in range(1, 9)])
    raw = glide_table(growl_table, sweep(330, 90, n))  # a falling, buzzy voice
    voice = multiply(lowpass(raw, sweep(2400, 300, n)), env_adsr(n, 0.01, 0.1, 0.7, 0.25))
    puff = multiply(bandpass(noise(0.6, 101), 700, q=1.2), env_decay(n, 0.12))
    out = mix_into(voice, puff, gain=0.8)
    return fade_edges(normalise(out, 0.75))


def brass_note(note, seconds, gain=1.0, vibrato=0.0):
    n = frames(seconds)
    tone = play_table(BRASS, midi_hz(note), seconds, vibrato_hz=5.5, vibrato_depth=vibrato)
    tone = lowpass(tone, 3500)
    return scaled(multiply(tone, env_adsr(n, 0.02, 0.08, 0.75, min(0.2, seconds * 0.4))), gain)


def win_jingle():
    out = []
    beat = 0.13
    for k, note in enumerate((72, 76, 79)):
        mix_into(out, brass_note(note, beat * 0.95), at=k * beat)
    mix_into(out, brass_note(84, beat * 1.9), at=3 * beat)
    chord_at = 5 * beat
    for note in (72, 76, 79, 84):  # C major, held
        mix_into(out, brass_note(note, 0.9, gain=0.5, vibrato=0.08), at=chord_at)
    for k, note in enumerate((84, 88, 91, 96)):
        mix_into(out, bell_note(note, 0.5, 0.15), at=chord_at + 0.06 * k, gain=0.25)
    wet = Reverb(size=0.8, feedback=0.7).process(out + [0.0] * frames(0.6))
    mix_into(out, wet, gain=0.35)
    return fade_edges(normalise(out, 0.75), fade_out=0.2)


def lose_jingle():
    out = []
    notes = ((67, 0.32), (66, 0.32), (65, 0.32), (64, 0.9))  # a sagging G, F#, F, E
    t = 0.0
    for note, length in notes:
        mix_into(out, brass_note(note - 12, length * 0.95, vibrato=0.25 if length > 0.5 else 0.05), at=t)
        t += length
    bass = multiply(sine([midi_hz(40)] * frames(1.0)), env_adsr(frames(1.0), 0.05, 0.2, 0.6, 0.4))
    mix_into(out, bass, at=0.96, gain=0.4)
    out = lowpass(out, 2500)
    wet = Reverb(size=0.9, feedback=0.72).process(out + [0.0] * frames(0.6))
    mix_into(out, wet, gain=0.3)
    return fade_edges(normalise(out, 0.7), fade_out=0.25)


def hammer_hit():
    """A heavy blunt blow: a deep thump under a short metal clank."""
    n = frames(0.5)
    thump = multiply(sine(sweep(140, 38, n)), env_decay(n, 0.11, attack=0.001))
    clank = [0.0] * n
    for ratio, amp, decay in ((1.0, 1.0, 0.06), (2.3, 0.5, 0.04), (3.9, 0.3, 0.02)):
        mix_into(clank, multiply(sine([610.0 * ratio] * n), env_decay(n, decay, attack=0.0005)), gain=amp)
    crunch = multiply(lowpass(noise(0.5, 111), 2500), env_decay(n, 0.03, attack=0.0005))
    out = mix_into(thump, clank, gain=0.35)
    mix_into(out, crunch, gain=0.6)
    return fade_edges(normalise(soft_clip(out, 2.2), 0.9))


def spear_hit():
    """A thrust: a fast rising swish that ends in a dull stab."""
    n_swish = frames(0.14)
    swish = multiply(bandpass(noise(0.14, 121), sweep(1200, 5200, n_swish), q=2.5), env_bell(n_swish, 0.8))
    out = scaled(swish, 0.8)
    n_stab = frames(0.25)
    stab = multiply(sine(sweep(260, 90, n_stab)), env_decay(n_stab, 0.05, attack=0.0008))
    tick = multiply(highpass(noise(0.25, 122), 1800), env_decay(n_stab, 0.012, attack=0.0003))
    mix_into(out, stab, at=0.12)
    mix_into(out, tick, at=0.12, gain=0.5)
    return fade_edges(normalise(soft_clip(out, 1.5), 0.8))


def dagger_hit():
    """Two quick light slices, a bright shink each."""
    out = []
    for k, (f, at) in enumerate(((1900.0, 0.0), (2300.0, 0.09))):
        n = frames(0.18)
        ring = multiply(sine([f] * n), env_decay(n, 0.05, attack=0.0005))
        mix_into(ring, multiply(sine([f * 2.7] * n), env_decay(n, 0.025, attack=0.0005)), gain=0.4)
        hiss = multiply(highpass(noise(0.18, 131 + k), 4000), env_decay(n, 0.02, attack=0.0005))
        mix_into(ring, hiss, gain=0.6)
        mix_into(out, ring, at=at, gain=1.0 if k else 0.8)
    return fade_edges(normalise(out, 0.7))


def arrow_hit():
    """An arrow striking home: a woody thunk with a short quiver."""
    n = frames(0.3)
    thunk = multiply(sine(sweep(420, 160, n)), env_decay(n, 0.035, attack=0.0005))
    knock = multiply(bandpass(noise(0.3, 141), 900, q=2.0), env_decay(n, 0.025, attack=0.0005))
    quiver = multiply(sine([95.0 + 6.0 * math.sin(TAU * 30 * i / RATE) for i in range(n)]), env_decay(n, 0.08))
    out = mix_into(thunk, knock, gain=1.2)
    mix_into(out, quiver, gain=0.3)
    return fade_edges(normalise(soft_clip(out, 1.4), 0.75))


def magic_hit():
    """A magic orb bursting: a bright falling chime over a soft burst of air."""
    n = frames(0.5)
    chime = multiply(sine(sweep(2200, 700, n)), env_decay(n, 0.09, attack=0.001))
    mix_into(chime, multiply(sine(sweep(3300, 1050, n)), env_decay(n, 0.06, attack=0.001)), gain=0.5)
    burst = multiply(bandpass(noise(0.5, 151), sweep(3000, 600, n), q=1.2), env_decay(n, 0.07, attack=0.002))
    out = mix_into(chime, burst, gain=0.9)
    return fade_edges(normalise(out, 0.7))


def claw_hit():
    """A quick scratching swipe: three torn noise strokes."""
    out = []
    for k in range(3):
        n = frames(0.09)
        stroke = multiply(bandpass(noise(0.09, 161 + k), sweep(2800, 1200, n), q=3.0), env_bell(n, 0.3))
        mix_into(out, stroke, at=0.03 * k, gain=1.0 - 0.15 * k)
    n = frames(0.2)
    mix_into(out, multiply(sine(sweep(200, 80, n)), env_decay(n, 0.04)), at=0.02, gain=0.5)
    return fade_edges(normalise(soft_clip(out, 1.3), 0.75))


def hero_death():
    """A hero falls: a drooping two-note sigh and a soft thud."""
    out = []
    for note, at, length in ((67, 0.0, 0.22), (62, 0.2, 0.45)):
        n = frames(length)
        tone = play_table(SOFT_SQUARE, midi_hz(note), length, vibrato_hz=6.0, vibrato_depth=0.15)
        mix_into(out, multiply(lowpass(tone, 2200), env_adsr(n, 0.01, 0.05, 0.7, 0.15)), at=at, gain=0.5)
    n = frames(0.4)
    thud = multiply(sine(sweep(110, 40, n)), env_decay(n, 0.08, attack=0.001))
    dust = multiply(lowpass(noise(0.4, 171), 700), env_decay(n, 0.1, attack=0.002))
    mix_into(out, thud, at=0.55)
    mix_into(out, dust, at=0.55, gain=0.6)
    return fade_edges(normalise(out, 0.75), fade_out=0.05)


def ground_slam():
    """An area blow: a huge low impact, a crack and stones raining back."""
    n = frames(1.1)
    boom = multiply(sine(sweep(95, 30, n)), env_decay(n, 0.22, attack=0.002))
    crack = multiply(lowpass(noise(1.1, 181), 5000), env_decay(n, 0.03, attack=0.0005))
    rumble = multiply(lowpass(lowpass(noise(1.1, 182), 400), 400), env_decay(n, 0.35, attack=0.01))
    out = mix_into(boom, crack, gain=0.7)
    mix_into(out, normalise(rumble, 1.0), gain=0.6)
    rng = random.Random(183)
    for _ in range(10):  # debris falling back
        m = frames(0.05)
        pebble = multiply(bandpass(noise(0.05, rng.randint(0, 10 ** 6)), rng.uniform(1500, 3500), q=4.0), env_decay(m, 0.01))
        mix_into(out, pebble, at=rng.uniform(0.25, 0.8), gain=rng.uniform(0.15, 0.35))
    return fade_edges(normalise(soft_clip(out, 1.8), 0.9), fade_out=0.08)


def stun_cast():
    """Electricity gathering: a buzzing tone that climbs, crackling."""
    n = frames(0.6)
    buzz_table = wavetable([(h, 1.0 / h) for h in range(1, 12, 2)])
    buzz = glide_table(buzz_table, sweep(110, 440, n))
    buzz = multiply(lowpass(buzz, 3000), env_adsr(n, 0.05, 0.1, 0.8, 0.1))
    rng = random.Random(191)
    crackle = [0.0] * n
    for _ in range(40):
        at = rng.randint(0, n - 200)
        for i in range(rng.randint(20, 120)):
            crackle[at + i] += rng.uniform(-1, 1) * math.exp(-i / 30.0)
    out = mix_into(scaled(buzz, 0.6), highpass(crackle, 2000), gain=0.5)
    return fade_edges(normalise(out, 0.7))


def stun_hit():
    """Seeing stars: a zap and a ring of little bells going round."""
    n = frames(0.12)
    zap = multiply(highpass(noise(0.12, 201), 1500), env_decay(n, 0.03, attack=0.0005))
    out = scaled(zap, 0.8)
    for k, note in enumerate((93, 98, 93, 98, 93)):
        mix_into(out, bell_note(note, 0.25, 0.06), at=0.08 + 0.09 * k, gain=0.5 - 0.05 * k)
    return fade_edges(normalise(out, 0.7), fade_out=0.03)


def bounce_shot():
    """A springy launch: a boing that wobbles upward."""
    n = frames(0.4)
    base = sweep(180, 520, n)
    wobble = [f * (1.0 + 0.18 * math.sin(TAU * 14 * i / RATE) * math.exp(-i / (0.2 * RATE))) for i, f in enumerate(base)]
    out = multiply(sine(wobble), env_adsr(n, 0.005, 0.08, 0.6, 0.2))
    pop = multiply(lowpass(noise(0.4, 211), 1500), env_decay(n, 0.01, attack=0.0005))
    mix_into(out, pop, gain=0.6)
    return fade_edges(normalise(out, 0.75))


def bounce_hit():
    """The missile bouncing off a target: a short bright ping with a knock."""
    n = frames(0.3)
    ping = multiply(sine([1320.0] * n), env_decay(n, 0.07, attack=0.0005))
    mix_into(ping, multiply(sine([1980.0] * n), env_decay(n, 0.04, attack=0.0005)), gain=0.4)
    knock = multiply(sine(sweep(300, 120, n)), env_decay(n, 0.025, attack=0.0005))
    out = mix_into(ping, knock, gain=0.9)
    return fade_edges(normalise(out, 0.7))


def volley_cast():
    """A wave of projectiles let go together: several swishes fanning out."""
    out = []
    for k in range(5):
        n = frames(0.3)
        swish = multiply(bandpass(noise(0.3, 221 + k), sweep(700 + 120 * k, 3800 + 200 * k, n), q=2.5), env_bell(n, 0.35))
        mix_into(out, swish, at=0.045 * k, gain=0.8)
    n = frames(0.3)
    mix_into(out, multiply(pluck(150.0, 0.3, seed=226, brightness=0.7, damping=0.99), env_decay(n, 0.08)), gain=0.5)
    return fade_edges(normalise(out, 0.75))


def fury_roar():
    """A hero's battle cry: a rough, swelling growl with a rising edge."""
    n = frames(0.9)
    pitch = [f * (1.0 + 0.03 * math.sin(TAU * 7 * i / RATE)) for i, f in enumerate(sweep(95, 150, n))]
    growl_table = wavetable([(h, 1.0 / h ** 0.8) for h in range(1, 14)])
    raw = glide_table(growl_table, pitch)
    voice = bandpass(raw, sweep(500, 1400, n), q=0.8)
    rasp = bandpass(noise(0.9, 231), 1100, q=1.0)
    env = env_adsr(n, 0.12, 0.2, 0.85, 0.25)
    out = multiply(mix_into(normalise(voice, 1.0), rasp, gain=0.35), env)
    return fade_edges(normalise(soft_clip(out, 2.5), 0.85), fade_out=0.05)


def grab_throw():
    """A chain flung out: a whirr and the rattle of links."""
    n = frames(0.45)
    whirr = multiply(bandpass(noise(0.45, 241), [800 + 600 * math.sin(TAU * 9 * i / RATE) ** 2 for i in range(n)], q=2.0),
                     env_bell(n, 0.4))
    out = scaled(whirr, 0.8)
    rng = random.Random(242)
    for k in range(12):
        m = frames(0.04)
        link = multiply(sine([rng.uniform(2800, 4200)] * m), env_decay(m, 0.008, attack=0.0003))
        mix_into(out, link, at=0.03 + 0.03 * k, gain=0.35)
    return fade_edges(normalise(out, 0.7))


def grab_catch():
    """The hook catching hold: a hard clank, then a heavy pull."""
    n = frames(0.2)
    clank = [0.0] * n
    for ratio, amp in ((1.0, 1.0), (2.6, 0.6), (4.1, 0.4)):
        mix_into(clank, multiply(sine([900.0 * ratio] * n), env_decay(n, 0.04, attack=0.0005)), gain=amp)
    out = clank
    m = frames(0.45)
    pull = multiply(lowpass(noise(0.45, 251), sweep(300, 1200, m)), env_bell(m, 0.6))
    mix_into(out, pull, at=0.1, gain=0.8)
    return fade_edges(normalise(soft_clip(out, 1.5), 0.75))


def summon_cast():
    """A conjuring: a rising arpeggio of soft bells over a swelling hum."""
    out = []
    for k, note in enumerate((60, 64, 67, 71, 74, 79)):
        mix_into(out, bell_note(note + 12, 0.5, 0.18), at=0.07 * k, gain=0.5)
    n = frames(0.8)
    hum = multiply(sine(sweep(110, 220, n)), env_bell(n, 0.7))
    mix_into(out, hum, gain=0.4)
    return fade_edges(normalise(out, 0.7), fade_out=0.05)


def summon_appear():
    """A creature arriving: a puff of smoke with a low pop."""
    n = frames(0.5)
    pop = multiply(sine(sweep(220, 70, n)), env_decay(n, 0.05, attack=0.001))
    puff = multiply(lowpass(noise(0.5, 261), sweep(3000, 400, n)), env_decay(n, 0.12, attack=0.003))
    out = mix_into(pop, puff, gain=0.9)
    mix_into(out, bell_note(84, 0.3, 0.07), at=0.03, gain=0.2)
    return fade_edges(normalise(out, 0.75))


def laser_beam():
    """The laser eyes' beam: a bright buzzing hum that loops without a seam (a whole number of cycles)."""
    seconds = 0.5
    n = frames(seconds)
    table = wavetable([(1, 1.0), (2, 0.5), (3, 0.6), (5, 0.3), (7, 0.2), (9, 0.1)])
    tone = play_table(table, 440.0, seconds)  # 220 whole cycles per loop
    wobble = [1.0 + 0.25 * math.sin(TAU * 8 * i / n * seconds) for i in range(n)]  # 4 wobbles per loop
    out = multiply(tone, wobble)
    hiss = highpass(noise(seconds, 271), 5000)
    mix_into(out, hiss, gain=0.08)
    return normalise(out, 0.55)


def laser_hit():
    """The beam burning a target: a sizzle with a crackle."""
    n = frames(0.35)
    sizzle = multiply(highpass(noise(0.35, 281), 3000), env_adsr(n, 0.005, 0.05, 0.6, 0.15))
    zap = multiply(sine(sweep(1800, 600, n)), env_decay(n, 0.05, attack=0.0005))
    out = mix_into(scaled(sizzle, 0.7), zap, gain=0.6)
    return fade_edges(normalise(out, 0.65))


def blaster():
    """A machine's shot: a descending electric pew with a snap at its start."""
    n = frames(0.3)
    pew = multiply(sine(sweep(1800, 260, n)), env_decay(n, 0.08, attack=0.0008))
    square = multiply(play_table(SOFT_SQUARE, 900.0, 0.3), env_decay(n, 0.03, attack=0.0005))
    snap = multiply(highpass(noise(0.3, 301), 2500), env_decay(n, 0.008, attack=0.0003))
    out = mix_into(pew, square, gain=0.3)
    mix_into(out, snap, gain=0.6)
    return fade_edges(normalise(soft_clip(out, 1.4), 0.7))


def jump():
    """The commander jumping to the next step: a springy hop up and a gust."""
    n = frames(0.35)
    hop = multiply(sine(sweep(240, 760, n)), env_adsr(n, 0.005, 0.05, 0.5, 0.2))
    gust = multiply(bandpass(noise(0.6, 291), sweep(600, 2400, frames(0.6)), q=1.2), env_bell(frames(0.6), 0.4))
    out = mix_into(scaled(hop, 0.7), gust, gain=0.7)
    return fade_edges(normalise(out, 0.7))


EFFECTS = {
    "SwordHit": sword_hit,
    "Punch": punch,
    "ArrowShot": arrow_shot,
    "Explosion": explosion,
    "MagicZap": magic_zap,
    "LevelUp": level_up,
    "Coin": coin,
    "ButtonClick": button_click,
    "Whoosh": whoosh,
    "HeroDrop": hero_drop,
    "EnemyDeath": enemy_death,
    "WinJingle": win_jingle,
    "LoseJingle": lose_jingle,
    "HammerHit": hammer_hit,
    "SpearHit": spear_hit,
    "DaggerHit": dagger_hit,
    "ArrowHit": arrow_hit,
    "MagicHit": magic_hit,
    "ClawHit": claw_hit,
    "HeroDeath": hero_death,
    "GroundSlam": ground_slam,
    "StunCast": stun_cast,
    "StunHit": stun_hit,
    "BounceShot": bounce_shot,
    "BounceHit": bounce_hit,
    "VolleyCast": volley_cast,
    "FuryRoar": fury_roar,
    "GrabThrow": grab_throw,
    "GrabCatch": grab_catch,
    "SummonCast": summon_cast,
    "SummonAppear": summon_appear,
    "LaserBeam": laser_beam,
    "LaserHit": laser_hit,
    "Jump": jump,
    "Blaster": blaster,
}


# --------------------------------------------------------------------------------------------
# Music: short songs built bar by bar, rendered with a tail that is folded back onto the start so
# the loop joins without a seam.

PAD = wavetable([(1, 1.0), (2, 0.3), (3, 0.15), (4, 0.06)])
BASS = wavetable([(1, 1.0), (2, 0.25), (3, 0.08)])
LEAD = wavetable([(1, 1.0), (2, 0.2), (3, 0.2), (5, 0.05)])


def kick(seed):
    n = frames(0.35)
    body = multiply(sine(sweep(110, 42, n)), env_decay(n, 0.08, attack=0.001))
    click = multiply(lowpass(noise(0.35, seed), 3000), env_decay(n, 0.004, attack=0.0003))
    return mix_into(body, click, gain=0.25)


def hat(seed, length=0.05):
    n = frames(length)
    return multiply(highpass(noise(length, seed), 6000), env_decay(n, length / 4, attack=0.0005))


def clap(seed):
    n = frames(0.25)
    burst = bandpass(noise(0.25, seed), 1500, q=0.9)
    env = [0.0] * n
    for k, start in enumerate((0.0, 0.011, 0.022)):  # a few hands, slightly apart
        s0 = frames(start)
        for i in range(s0, n):
            env[i] = max(env[i], (0.6 if k < 2 else 1.0) * math.exp(-(i - s0) / (0.05 * RATE)))
    return multiply(burst, env)


def pad_chord(notes, seconds, level):
    out = []
    n = frames(seconds)
    env = env_adsr(n, 0.5, 0.4, 0.8, 0.9)
    for k, note in enumerate(notes):
        for detune, ph in ((-0.06, 0.0), (0.06, 0.37)):
            f = midi_hz(note + detune)
            mix_into(out, multiply(play_table(PAD, f, seconds, phase=ph + 0.11 * k), env), gain=level)
    return lowpass(out, 1400)


def render_loop(length, parts, tail=2.5, reverb=None, wet=0.0):
    """Mixes (start time, buffer, gain) parts, adds reverb, folds the tail onto the start."""
    total = frames(length)
    buf = [0.0] * (total + frames(tail))
    for at, part, gain in parts:
        start = frames(at)
        for i, v in enumerate(part):
            j = start + i
            if j < len(buf):
                buf[j] += v * gain
    if reverb:
        room = reverb.process(buf)
        buf = [d + r * wet for d, r in zip(buf, room)]
    loop = buf[:total]
    for i, v in enumerate(buf[total:]):
        loop[i % total] += v
    return loop


def home_music():
    """Calm and warm: C - Am - F - G, a plucked arpeggio, soft pad, round bass, a bell melody."""
    bpm = 92.0
    beat = 60.0 / bpm
    bar = 4 * beat
    chords = [(60, 64, 67), (57, 60, 64), (53, 57, 60), (55, 59, 62)] * 2
    roots = [36, 33, 29, 31] * 2
    melody = [  # (bar, beat in bar, note, beats): a simple pentatonic line over the second pass
        (4, 0, 76, 1.5), (4, 1.5, 79, 0.5), (4, 2, 76, 1), (4, 3, 74, 1),
        (5, 0, 72, 2), (5, 2, 69, 1), (5, 3, 72, 1),
        (6, 0, 72, 1.5), (6, 1.5, 74, 0.5), (6, 2, 76, 2),
        (7, 0, 74, 2), (7, 2, 67, 1), (7, 3, 71, 1),
    ]
    parts = []
    for b, chord in enumerate(chords):
        t0 = b * bar
        parts.append((t0, pad_chord(chord, bar + 0.6, 0.18), 1.0))
        bass = multiply(play_table(BASS, midi_hz(roots[b]), bar * 0.95), env_adsr(frames(bar * 0.95), 0.02, 0.3, 0.6, 0.3))
        parts.append((t0, bass, 0.35))
        arp = [chord[0], chord[1], chord[2], chord[1] + 12, chord[2], chord[1], chord[0] + 12, chord[2]]
        for k, note in enumerate(arp):
            p = pluck(midi_hz(note + 12), 0.9, seed=1000 + b * 8 + k, brightness=0.35, damping=0.994)
            parts.append((t0 + k * beat / 2, multiply(p, env_decay(len(p), 0.35)), 0.16))
        for k in range(4):
            parts.append((t0 + k * beat + beat / 2, hat(2000 + b * 4 + k, 0.04), 0.05))
        parts.append((t0, kick(3000 + b), 0.35))
        parts.append((t0 + 2 * beat, kick(3100 + b), 0.25))
    for b, pos, note, beats in melody:
        length = beats * beat
        tone = multiply(play_table(BELL, midi_hz(note), length + 0.8, vibrato_hz=5.0, vibrato_depth=0.04),
                        env_decay(frames(length + 0.8), 0.5 + 0.2 * beats, attack=0.01))
        parts.append((b * bar + pos * beat, tone, 0.22))
    loop = render_loop(len(chords) * bar, parts, reverb=Reverb(size=1.2, feedback=0.8, damp=0.4), wet=0.35)
    return normalise(loop, 0.55)


def game_music():
    """Upbeat and driving: Am - F - C - G at 120 BPM, pulsing bass, claps, a lead over the top."""
    bpm = 120.0
    beat = 60.0 / bpm
    bar = 4 * beat
    chords = [(57, 60, 64), (53, 57, 60), (48, 52, 55), (55, 59, 62)] * 3
    roots = [33, 29, 36, 31] * 3
    lead_phrase = [  # (beat in a 4-bar phrase, note, beats)
        (0, 76, 0.5), (0.5, 76, 0.5), (1, 79, 1), (2, 76, 0.5), (2.5, 74, 0.5), (3, 72, 1),
        (4, 72, 0.5), (4.5, 72, 0.5), (5, 77, 1), (6, 76, 1), (7, 72, 1),
        (8, 76, 0.5), (8.5, 79, 0.5), (9, 84, 1), (10, 83, 0.5), (10.5, 81, 0.5), (11, 79, 1),
        (12, 79, 1), (13, 77, 0.5), (13.5, 76, 0.5), (14, 74, 2),
    ]
    parts = []
    for b, chord in enumerate(chords):
        t0 = b * bar
        parts.append((t0, pad_chord(chord, bar + 0.3, 0.1), 1.0))
        for k in range(8):  # eighth-note bass, octave bounce on the offbeats
            note = roots[b] + (12 if k % 2 else 0)
            length = beat / 2 * 0.9
            bass = multiply(play_table(BASS, midi_hz(note), length), env_adsr(frames(length), 0.005, 0.05, 0.7, 0.05))
            parts.append((t0 + k * beat / 2, lowpass(bass, 900), 0.4))
        for k in range(4):
            parts.append((t0 + k * beat, kick(4000 + b * 4 + k), 0.45))
        for k in (1, 3):
            parts.append((t0 + k * beat, clap(5000 + b * 2 + k), 0.3))
        for k in range(8):
            parts.append((t0 + k * beat / 2 + beat / 4, hat(6000 + b * 8 + k), 0.07 if k % 2 else 0.045))
        arp = [chord[0] + 12, chord[1] + 12, chord[2] + 12, chord[1] + 12]
        for k in range(16):
            p = pluck(midi_hz(arp[k % 4] + 12), 0.4, seed=7000 + b * 16 + k, brightness=0.5, damping=0.99)
            parts.append((t0 + k * beat / 4, multiply(p, env_decay(len(p), 0.12)), 0.07))
    for phrase_start in (4, 8):  # lead over bars 5-8 and 9-12
        for pos, note, beats in lead_phrase:
            length = beats * beat * 0.92
            tone = play_table(LEAD, midi_hz(note), length, vibrato_hz=5.5, vibrato_depth=0.06 if beats >= 1 else 0.0)
            tone = multiply(lowpass(tone, 3000), env_adsr(frames(length), 0.01, 0.08, 0.7, 0.06))
            parts.append((phrase_start * bar + pos * beat, tone, 0.16))
    loop = render_loop(len(chords) * bar, parts, reverb=Reverb(size=0.9, feedback=0.72, damp=0.35), wet=0.22)
    return normalise(soft_clip(loop, 1.2), 0.6)


MUSICS = {
    "Home": home_music,
    "Game": game_music,
}


# --------------------------------------------------------------------------------------------

def wav_bytes(buf):
    """The WAV file of a buffer: 22050 Hz mono 16-bit, exactly as written to disk."""
    data = bytearray()
    for v in buf:
        data += struct.pack("<h", int(round(max(-1.0, min(1.0, v)) * 32767)))
    out = io.BytesIO()
    with wave.open(out, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(data))
    return out.getvalue()


def clip_names_in(value, found, path=""):
    """Every string under a key starting with "sfx" (an effect) or "music" (a track) in a JSON value."""
    if isinstance(value, dict):
        for key, v in value.items():
            kind = "Effects" if key.startswith("sfx") else "Musics" if key.startswith("music") else None
            names = [v] if isinstance(v, str) else v if isinstance(v, list) else []
            if kind:
                for name in names:
                    if isinstance(name, str) and name:
                        found.append((kind, name, path + "/" + key))
            clip_names_in(v, found, path + "/" + key)
    elif isinstance(value, list):
        for i, v in enumerate(value):
            clip_names_in(v, found, "%s/%d" % (path, i))


def unknown_clip_names(assets):
    """Clip names the shipped templates use that the generator does not make (they would play nothing)."""
    made = {"Effects": set(EFFECTS), "Musics": set(MUSICS)}
    problems = []
    for folder, _, files in os.walk(assets):
        for file in sorted(files):
            if not file.endswith(".json"):
                continue
            full = os.path.join(folder, file)
            try:
                with open(full, encoding="utf-8") as f:
                    content = json.load(f)
            except (OSError, ValueError):
                continue  # the content tests report unreadable files
            found = []
            clip_names_in(content, found)
            for kind, name, where in found:
                if name not in made[kind]:
                    problems.append("%s at %s names %s '%s', which is not in Sounds/%s" %
                                    (os.path.relpath(full, assets), where, "effect" if kind == "Effects" else "music",
                                     name, kind))
    return problems


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--assets", default=os.path.normpath(os.path.join(here, "..", "..", "assets")))
    parser.add_argument("--only", nargs="*", help="names of the sounds to make (default: all)")
    parser.add_argument("--check", action="store_true",
                        help="write nothing; fail, naming them, when shipped files differ from what would be written, "
                             "the folders hold clips the generator does not make, or a template names a clip that "
                             "does not exist (fields sfx... and music...)")
    args = parser.parse_args()
    jobs = [("Effects", name, fn) for name, fn in EFFECTS.items()] + [("Musics", name, fn) for name, fn in MUSICS.items()]
    stale = []
    for folder, name, fn in jobs:
        if args.only and name not in args.only:
            continue
        path = os.path.join(args.assets, "Sounds", folder, name + ".wav")
        buf = fn()
        data = wav_bytes(buf)
        if args.check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(os.path.relpath(path, args.assets) + " (missing or different)")
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
        print("%-40s %6.2f s" % (os.path.relpath(path, args.assets), len(buf) / RATE))
    if args.check and not args.only:
        made = {(folder, name) for folder, name, _ in jobs}
        for folder in ("Effects", "Musics"):
            directory = os.path.join(args.assets, "Sounds", folder)
            for file in sorted(os.listdir(directory)) if os.path.isdir(directory) else []:
                stem, ext = os.path.splitext(file)
                if ext.lower() in (".wav", ".ogg") and (folder, stem) not in made:
                    stale.append("Sounds/%s/%s (not made by the generator)" % (folder, file))
    if args.check and not args.only:
        stale += unknown_clip_names(args.assets)
    if stale:
        print("sounds out of date: run python3 tools/sounds/generate_sounds.py and commit its output, "
              "or fix the names the templates use:")
        for line in stale:
            print("  " + line)
        raise SystemExit(1)
    if args.check:
        print("sounds: every shipped clip is what the generator writes")


if __name__ == "__main__":
    main()
