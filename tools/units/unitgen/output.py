"""Writing content files: a compact, stable JSON layout and a record of what was written."""
import math
import os


def _number(value):
    if isinstance(value, bool):
        return "true" if value else "false"
    if isinstance(value, int):
        return str(value)
    if not math.isfinite(value):
        raise ValueError("content numbers must be finite, got %r" % value)
    # Four decimals are far below what anyone can see on a unit, and keep the files stable.
    text = "%.4f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


def _is_scalar(value):
    return value is None or isinstance(value, (bool, int, float, str))


def _string(value):
    out = ['"']
    for ch in value:
        if ch in '"\\':
            out.append("\\" + ch)
        elif ch == "\n":
            out.append("\\n")
        elif ord(ch) < 0x20 or ord(ch) > 0x7E:
            out.append("\\u%04x" % ord(ch))
        else:
            out.append(ch)
    out.append('"')
    return "".join(out)


def _scalar(value):
    if value is None:
        return "null"
    if isinstance(value, str):
        return _string(value)
    return _number(value)


def dumps(value, indent=0):
    """JSON text with objects broken over lines and short arrays of scalars kept on one line."""
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if _is_scalar(value):
        return _scalar(value)
    if isinstance(value, (list, tuple)):
        if not value:
            return "[]"
        if all(_is_scalar(v) for v in value):
            return "[" + ", ".join(_scalar(v) for v in value) + "]"
        if all(isinstance(v, (list, tuple)) and all(_is_scalar(x) for x in v) for v in value) and len(value) <= 24:
            # Key lists and bursts: one small array per line.
            return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in value) + "\n" + pad + "]"
    if isinstance(value, dict):
        if not value:
            return "{}"
        if all(_is_scalar(v) or (isinstance(v, (list, tuple)) and len(v) <= 4 and all(_is_scalar(x) for x in v))
               for v in value.values()):
            text = "{ " + ", ".join(_string(k) + ": " + dumps(v, indent + 1) for k, v in value.items()) + " }"
            if len(text) + len(pad) <= 110:
                return text
        items = [inner + _string(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    raise TypeError("cannot write %r as content" % (value,))


class Output:
    """Collects every file of one run under an asset root; writes each once, in a stable form."""

    def __init__(self, asset_root):
        self.root = asset_root
        self.written = {}  # resource path with extension -> bytes

    def _put(self, relative, data):
        if relative in self.written:
            if self.written[relative] != data:
                raise ValueError("two different contents for " + relative)
            return
        self.written[relative] = data

    def json(self, resource_path, value):
        """Stores `value` as <root>/<resource_path>.json; returns the resource path."""
        self._put(resource_path + ".json", (dumps(value) + "\n").encode("ascii"))
        return resource_path

    def binary(self, relative, data):
        self._put(relative, bytes(data))
        return relative

    def _on_disk(self, relative):
        path = os.path.join(self.root, relative)
        if not os.path.exists(path):
            return None
        with open(path, "rb") as f:
            return f.read()

    def _leftovers(self, owned_folders):
        """Content files under our folders that this run does not make (resource-relative paths)."""
        out = []
        for folder in owned_folders:
            for dirpath, _, files in os.walk(os.path.join(self.root, folder)):
                for name in files:
                    if not (name.endswith(".json") or name.endswith(".png")):
                        continue
                    relative = os.path.relpath(os.path.join(dirpath, name), self.root).replace(os.sep, "/")
                    if relative not in self.written:
                        out.append(relative)
        return sorted(out)

    def stale(self, owned_folders):
        """What `flush` would change, without touching anything: the files that are missing or differ
        from what this run made, and the files of ours it would remove."""
        changed = [relative for relative, data in sorted(self.written.items()) if self._on_disk(relative) != data]
        return changed, self._leftovers(owned_folders)

    def flush(self, owned_folders):
        """Writes every stored file and removes files of ours that this run no longer makes."""
        for relative, data in sorted(self.written.items()):
            if self._on_disk(relative) == data:
                continue
            path = os.path.join(self.root, relative)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
        removed = self._leftovers(owned_folders)
        for relative in removed:
            os.remove(os.path.join(self.root, relative))
        return removed
