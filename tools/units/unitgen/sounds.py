"""Which sound each unit and power plays, by clip name (the clips are tools/sounds' output).

The templates name their clips in fields starting with "sfx"; the sound generator's --check fails on a
name that is not one of its clips, so a typo here is caught by the tests.
"""

# By weapon: what a hero's shot sounds like leaving (ranged heroes) and its blow or shot landing.
HERO_WEAPONS = {
    "Rowan": dict(hit="SwordHit"),                    # sword
    "Brock": dict(hit="HammerHit"),                   # hammer
    "Vex": dict(hit="DaggerHit"),                     # twin knives
    "Tarn": dict(hit="SpearHit"),                     # spear
    "Wren": dict(shot="ArrowShot", hit="ArrowHit"),   # bow
    "Ozric": dict(shot="MagicZap", hit="MagicHit"),   # staff
    "Goldie": dict(hit="Punch"),                      # bare hands
}

ENEMY_ATTACKS = {
    "Grunt": dict(hit="Punch"),
    "Brute": dict(hit="HammerHit"),
    "Runner": dict(hit="ClawHit"),
    "Kamikaze": dict(explode="Explosion"),
    "Machine": dict(hit="Blaster", explode="Explosion"),
    "Floater": dict(hit="MagicHit"),
}

# By power class: its cast and what its impact on a target sounds like (None: silent).
POWER_SOUNDS = {
    "ZoneAttack": dict(cast="Whoosh", impact="GroundSlam"),
    "Stun": dict(cast="StunCast", impact="StunHit"),
    "BouncingShoot": dict(cast="BounceShot", impact="BounceHit"),
    "MultiProjectiles": dict(cast="VolleyCast", impact="ArrowHit"),
    "Fury": dict(cast="FuryRoar", impact=None),
    "Grab": dict(cast="GrabThrow", impact="GrabCatch"),
    "Summoning": dict(cast="SummonCast", impact="SummonAppear"),
    "LaserEyes": dict(cast="LaserBeam", impact="LaserHit"),
}


def hero_fields(nick):
    weapon = HERO_WEAPONS[nick]
    fields = {"sfxHit": weapon["hit"], "sfxDie": "HeroDeath", "sfxDrop": "HeroDrop", "sfxLevelUp": "LevelUp"}
    if "shot" in weapon:
        fields["sfxShot"] = weapon["shot"]
    return fields


def enemy_fields(name):
    attack = ENEMY_ATTACKS[name]
    fields = {"sfxMoney": "Coin"}
    if "hit" in attack:
        fields["sfxHit"] = attack["hit"]
    if "explode" in attack:
        fields["sfxExplode"] = attack["explode"]  # its death cry too
    else:
        fields["sfxDie"] = "EnemyDeath"
    return fields


# By power name, where a power sounds unlike its class: what it throws or shouts is its own.
POWER_OVERRIDES = {
    "WarCry": dict(cast="FuryRoar"),                       # a stun shouted, not charged
    "SmokeBomb": dict(cast="Whoosh"),                      # a stun thrown
    "Shuriken": dict(cast="Whoosh", impact="DaggerHit"),   # a bouncing blade
    "MeteorShower": dict(cast="SummonCast", impact="Explosion"),
    "CoinToss": dict(impact="Coin"),
    "Earthquake": dict(cast="HammerHit"),
    "Sweep": dict(cast="SpearHit"),
}


def power_fields(power):
    """The sfx fields of a power template (`power` as powers.py describes it: kind and name)."""
    sound = dict(POWER_SOUNDS[power["kind"]])
    sound.update(POWER_OVERRIDES.get(power["name"], {}))
    fields = {"sfxCast": sound["cast"]}
    if sound.get("impact"):
        fields["sfxImpact"] = sound["impact"]
    return fields
