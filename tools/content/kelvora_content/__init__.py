"""Kelvora's world content generator: materials, skies, prop templates and the ten maps."""
