"""Animation clips written against a rig's rest pose, and the three kinds of controller.

Clip tracks are authored as changes from the rest pose (Euler degrees added, positions added,
scales multiplied), then resolved to the absolute local values the engine keys, so one motion fits
every rig built by the same builder whatever its sizes.
"""

import math

PROPS = {"rot": "localEulerAngles", "pos": "localPosition", "scale": "localScale"}


class Clip:
    def __init__(self, length, loop=False):
        if length <= 0:
            raise ValueError("a clip needs a positive length")
        self.length = float(length)
        self.loop = loop
        self.tracks = []  # (path, prop, keys, interpolation)
        self.events = []  # (time, function, argument or None)

    def _track(self, kind, path, keys, interpolation):
        times = [k[0] for k in keys]
        if not keys or any(b <= a for a, b in zip(times, times[1:])):
            raise ValueError("keys of %s %s must have strictly increasing times" % (path, kind))
        if times[0] < 0 or times[-1] > self.length + 1e-9:
            raise ValueError("keys of %s %s lie outside the clip" % (path, kind))
        if any(t[0] == path and t[1] == kind for t in self.tracks):
            raise ValueError("two %s tracks for %s" % (kind, path))
        self.tracks.append((path, kind, [(float(t), tuple(float(x) for x in v)) for t, v in keys], interpolation))
        return self

    def rot(self, path, keys, interpolation="smooth"):
        return self._track("rot", path, keys, interpolation)

    def pos(self, path, keys, interpolation="smooth"):
        return self._track("pos", path, keys, interpolation)

    def scale(self, path, keys, interpolation="smooth"):
        return self._track("scale", path, keys, interpolation)

    def event(self, time, function, argument=None):
        if not 0 <= time <= self.length + 1e-9:
            raise ValueError("event %s at %s lies outside the clip" % (function, time))
        self.events.append((float(time), function, argument))
        return self

    def event_times(self, function):
        return [t for t, f, _ in self.events if f == function]

    def resolve(self, rest):
        tracks = []
        for path, kind, keys, interpolation in self.tracks:
            base = rest.get(path, PROPS[kind])
            out = []
            for t, delta in keys:
                if kind == "scale":
                    value = [b * d for b, d in zip(base, delta)]
                else:
                    value = [b + d for b, d in zip(base, delta)]
                out.append([t] + value)
            tracks.append({"path": path, "property": PROPS[kind], "interpolation": interpolation, "keys": out})
        body = {"length": self.length}
        if self.loop:
            body["loop"] = True
        body["tracks"] = tracks
        if self.events:
            events = []
            for t, f, a in sorted(self.events, key=lambda e: e[0]):
                e = {"time": t, "function": f}
                if a is not None:
                    e["int"] = a
                events.append(e)
            body["events"] = events
        return body


def swing(period, amplitude, phase=0.0, offset=(0, 0, 0), samples=4):
    """Keys of a back-and-forth motion over one loop: offset + amplitude at phase 0, minus it half a
    period later (smooth keys make it a sine-like swing that loops seamlessly)."""
    keys = []
    for i in range(samples + 1):
        t = period * i / samples
        s = math.cos(2 * math.pi * (i / samples + phase))
        keys.append((t, tuple(o + a * s for o, a in zip(offset, amplitude))))
    return keys


def state(name, clip, **extra):
    s = {"name": name, "clip": clip}
    s.update(extra)
    return s


def transition(source, target, conditions=(), exit_time=None, duration=0.1, **extra):
    t = {"from": source, "to": target}
    if conditions:
        t["conditions"] = list(conditions)
    if exit_time is not None:
        t["exitTime"] = exit_time
    t["duration"] = duration
    t.update(extra)
    return t


def cond(parameter, mode=None, value=None):
    c = {"parameter": parameter}
    if mode is not None:
        c["mode"] = mode
    if value is not None:
        c["value"] = value
    return c


def attack_entries(sources, count, prefix="Attack"):
    """Transitions into attack k from each source when "Attack" is set and AttackID is k."""
    out = []
    for source in sources:
        for k in range(count):
            out.append(transition(source, "%s%d" % (prefix, k), [cond("Attack"), cond("AttackID", "equals", k)],
                                  duration=0.05))
    return out


def attack_exits(count, prefix="Attack"):
    out = []
    for k in range(count):
        name = "%s%d" % (prefix, k)
        out.append(transition(name, "Walk", [cond("Walk", "true")], exit_time=1.0, duration=0.12))
        out.append(transition(name, "Idle", exit_time=1.0, duration=0.15))
    return out


# Normalised time of the drop-in from which the entry power's cast may cut into it: past its
# UseEntryPower and ActivateBPowers events (motions.deploy), which must each run once.
ENTRY_CAST_EXIT = 0.6


def hero_controller(clips, casts=(), entry_cast_exit=ENTRY_CAST_EXIT):
    """States: Deploy (the drop-in, first), Idle, Walk, Attack0-2, Cast, one casting state per power
    (`casts`: (trigger, state) pairs, e.g. ("Special0", "Cast0"), ("Special-1", "CastEntry")),
    Hostage, Freed, Yes, No.

    Attacks and casts start only from Idle or Walk, so nothing cuts an attack before its EndAttack
    (a hero whose attack never ends would not attack again) and a cast waits for the strike to
    finish. The one exception is the entry power's cast: it may cut into the drop-in at
    `entry_cast_exit` (after its UseEntryPower and ActivateBPowers events), so it plays while the
    entry power runs instead of after the landing pose. "Cast" answers the Special triggers of
    powers the hero does not have. A hostage cuts straight out of the drop-in before its entry
    events, since a captive hero must not fire its entry power.
    """
    specials = ["Special0", "Special1", "Special2", "Special-1"]
    own = dict(casts)
    params = [{"name": "Walk", "type": "bool"}, {"name": "AttackID", "type": "int", "default": 0},
              {"name": "Attack", "type": "trigger"}]
    params += [{"name": s, "type": "trigger"} for s in specials]
    params += [{"name": n, "type": "trigger"} for n in ("Hostage", "Deliver", "Yes", "No")]
    states = [state("Deploy", clips["Deploy"]), state("Idle", clips["Idle"]), state("Walk", clips["Walk"])]
    states += [state("Attack%d" % k, clips["Attack%d" % k]) for k in range(3)]
    states += [state("Cast", clips["Cast"])]
    states += [state(name, clips[name]) for _, name in casts]
    states += [state("Hostage", clips["Hostage"]), state("Freed", clips["Freed"]),
               state("Yes", clips["Yes"]), state("No", clips["No"])]
    tr = [transition("*", "Hostage", [cond("Hostage")], duration=0)]
    tr += attack_entries(["Idle", "Walk"], 3)
    tr += [transition(src, own.get(s, "Cast"), [cond(s)], duration=0.08) for src in ("Idle", "Walk") for s in specials]
    if "Special-1" in own:
        tr += [transition("Deploy", own["Special-1"], [cond("Special-1")], exit_time=entry_cast_exit, duration=0.1)]
    tr += [transition("Deploy", "Walk", [cond("Walk", "true")], exit_time=1.0, duration=0.15),
           transition("Deploy", "Idle", exit_time=1.0, duration=0.15),
           transition("Idle", "Walk", [cond("Walk", "true")], duration=0.15),
           transition("Walk", "Idle", [cond("Walk", "false")], duration=0.15)]
    tr += attack_exits(3)
    for name in ["Cast"] + [name for _, name in casts]:
        tr += [transition(name, "Walk", [cond("Walk", "true")], exit_time=1.0, duration=0.12),
               transition(name, "Idle", exit_time=1.0, duration=0.15)]
    tr += [transition("Hostage", "Freed", [cond("Deliver")], duration=0.1),
           transition("Hostage", "No", [cond("No")], duration=0.1),
           transition("Freed", "Yes", [cond("Yes")], duration=0.1),
           transition("Freed", "No", [cond("No")], duration=0.1),
           transition("Freed", "Idle", exit_time=1.0, duration=0.2),
           transition("Idle", "Yes", [cond("Yes")], duration=0.1),
           transition("Idle", "No", [cond("No")], duration=0.1),
           transition("Yes", "Idle", exit_time=1.0, duration=0.2),
           transition("No", "Idle", exit_time=1.0, duration=0.2)]
    return {"parameters": params, "defaultState": "Deploy", "states": states, "transitions": tr}


def enemy_controller(clips):
    """States: Idle, Walk (phase from WalkOffset), Attack0-2, Die0-2.

    Deaths come from any state and end there. Attacks start only from Idle or Walk, so an attack
    trigger still pending when the enemy dies cannot pull its body out of the death pose.
    """
    params = [{"name": "Walk", "type": "bool"}, {"name": "WalkOffset", "type": "float", "default": 0},
              {"name": "AttackID", "type": "int", "default": 0}, {"name": "Attack", "type": "trigger"},
              {"name": "DieID", "type": "int", "default": 0}, {"name": "Die", "type": "trigger"}]
    states = [state("Idle", clips["Idle"], cycleOffsetParameter="WalkOffset"),
              state("Walk", clips["Walk"], cycleOffsetParameter="WalkOffset")]
    states += [state("Attack%d" % k, clips["Attack%d" % k]) for k in range(3)]
    states += [state("Die%d" % k, clips["Die%d" % k]) for k in range(3)]
    tr = [transition("*", "Die%d" % k, [cond("Die"), cond("DieID", "equals", k)], duration=0.08) for k in range(3)]
    tr += attack_entries(["Idle", "Walk"], 3)
    tr += [transition("Idle", "Walk", [cond("Walk", "true")], duration=0.15),
           transition("Walk", "Idle", [cond("Walk", "false")], duration=0.15)]
    tr += attack_exits(3)
    return {"parameters": params, "defaultState": "Idle", "states": states, "transitions": tr}


def avatar_controller(clips):
    """The commander: Idle, Point (a deployment), Cast (a button power), ComeOn (a freed hostage),
    HoldCase (the rich hostage pays) until PutAway. PutAway is taken from any state, because the
    deal puts the case away without having taken it out: a trigger left set would fire later."""
    triggers = ["Pointing", "Power", "ComeOn", "TakeSuitcase", "PutAway"]
    params = [{"name": t, "type": "trigger"} for t in triggers]
    states = [state("Idle", clips["Idle"]), state("Point", clips["Point"]), state("Cast", clips["Cast"]),
              state("ComeOn", clips["ComeOn"]), state("HoldCase", clips["HoldCase"]),
              state("PutAway", clips["PutAway"])]
    tr = [transition("*", "Point", [cond("Pointing")], duration=0.06, canTransitionToSelf=True),
          transition("*", "Cast", [cond("Power")], duration=0.06, canTransitionToSelf=True),
          transition("*", "ComeOn", [cond("ComeOn")], duration=0.1),
          transition("*", "HoldCase", [cond("TakeSuitcase")], duration=0.15),
          transition("*", "PutAway", [cond("PutAway")], duration=0.1),
          transition("Point", "Idle", exit_time=1.0, duration=0.15),
          transition("Cast", "Idle", exit_time=1.0, duration=0.15),
          transition("ComeOn", "Idle", exit_time=1.0, duration=0.2),
          transition("PutAway", "Idle", exit_time=1.0, duration=0.2)]
    return {"parameters": params, "defaultState": "Idle", "states": states, "transitions": tr}
