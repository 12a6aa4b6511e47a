"""Deterministic, readable JSON for generated content.

Numbers are rounded (3 decimals) so regenerating never churns files; short arrays and small
objects stay on one line so a map file reads like a list of placements.
"""
import json
import os

_INLINE_LIMIT = 150


def _clean(value):
    if isinstance(value, bool) or value is None or isinstance(value, str):
        return value
    if isinstance(value, int):
        return value
    if isinstance(value, float):
        r = round(value, 3)
        if r == 0:
            return 0
        if r == int(r) and abs(r) < 1e9:
            return int(r)
        return r
    if isinstance(value, (list, tuple)):
        return [_clean(v) for v in value]
    if isinstance(value, dict):
        return {k: _clean(v) for k, v in value.items()}
    raise TypeError("cannot write %r as content" % (value,))


def _flat(value):
    return json.dumps(value, separators=(", ", ": "), ensure_ascii=False)


def _emit(value, indent, out):
    pad = "  " * indent
    flat = _flat(value)
    if not isinstance(value, (list, dict)) or len(flat) + len(pad) <= _INLINE_LIMIT:
        out.append(flat)
        return
    if isinstance(value, list):
        if all(not isinstance(v, (list, dict)) for v in value):
            # Long lists of numbers: several per line.
            out.append("[")
            line, lines = [], []
            for v in value:
                line.append(_flat(v))
                if len(", ".join(line)) > _INLINE_LIMIT - len(pad) - 2:
                    lines.append(", ".join(line))
                    line = []
            if line:
                lines.append(", ".join(line))
            out.append("\n" + pad + "  " + (",\n" + pad + "  ").join(lines))
            out.append("\n" + pad + "]")
            return
        out.append("[")
        for i, v in enumerate(value):
            out.append("\n" + pad + "  ")
            _emit(v, indent + 1, out)
            if i + 1 < len(value):
                out.append(",")
        out.append("\n" + pad + "]")
        return
    out.append("{")
    items = list(value.items())
    for i, (k, v) in enumerate(items):
        out.append("\n" + pad + "  " + json.dumps(k) + ": ")
        _emit(v, indent + 1, out)
        if i + 1 < len(items):
            out.append(",")
    out.append("\n" + pad + "}")


def dumps(value):
    out = []
    _emit(_clean(value), 0, out)
    return "".join(out) + "\n"


class ContentWriter:
    """Writes resource files under an asset root and remembers what it wrote."""

    def __init__(self, root, check_only=False):
        self.root = root
        self.check_only = check_only
        self.written = []
        self.stale = []

    def write(self, resource_path, value):
        text = dumps(value)
        # Round trip: what we write must be valid JSON.
        json.loads(text)
        path = os.path.join(self.root, resource_path + ".json")
        self.written.append(resource_path)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            return
        self.stale.append(resource_path)
        if self.check_only:
            return
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
