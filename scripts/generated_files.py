"""Writing and checking the files a generator makes (text or bytes, by relative path), shared by
the scene and sound generators so both `--check`s judge alike."""
import os


def _bytes(data):
    return data.encode("utf-8") if isinstance(data, str) else data


def write(out, files):
    for rel, data in sorted(files.items()):
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(_bytes(data))


def check(assets, files, stale):
    """The files that differ from or are missing in `assets`, then `stale` (files there that the
    generator no longer makes), each with why."""
    problems = []
    for rel in sorted(files):
        target = os.path.join(assets, rel)
        if not os.path.isfile(target):
            problems.append(("missing", rel))
            continue
        with open(target, "rb") as old:
            if old.read() != _bytes(files[rel]):
                problems.append(("differs", rel))
    return problems + [("stale", rel) for rel in stale]
