"""Kelvora's unit content generator: rigs, palettes, clips, controllers, effects and portraits.

Everything here is plain data built in Python and written as the engine's JSON content (and PNG
portraits). Nothing is random and nothing depends on the order files are found in, so a run writes
the same bytes every time.
"""
