#!/usr/bin/env python3
"""Packs the skin's layout files and images into one flat ZIP archive.

Usage: pack_skin.py OUTPUT.zip FILE...

Each file becomes one entry named by its base name, in the order given; a file in a folder named
"dark" (the dark variant's images, images/dark/) becomes "dark/<base name>", its partner's name
inside the package. The archive has no folder entries and no comment, and every entry carries the same timestamp and attributes, so the same
inputs always give the same bytes. "checkbox.png" is stored; everything else is deflated.
"""
import os
import sys
import zipfile

# The kit reads this entry without inflating it; the rest are deflated.
STORED = {"checkbox.png"}
# 1 January 2020, 00:00: any fixed time will do, it only has to be the same on every build.
TIMESTAMP = (2020, 1, 1, 0, 0, 0)
# MS-DOS host with the "archive" attribute, as a Windows tool would write it.
DOS_ARCHIVE_ATTRIBUTE = 0x20


def entry_name(path):
    """The package's name for a file: its base name, under "dark/" for the dark variant's images."""
    name = os.path.basename(path)
    if os.path.basename(os.path.dirname(os.path.abspath(path))) == "dark":
        return "dark/" + name
    return name


def pack(output, paths):
    names = [entry_name(p) for p in paths]
    seen = {}
    for name in names:
        if not name.isascii() or not name:
            raise ValueError(f"entry name must be plain ASCII: {name!r}")
        # The kit matches entry names ignoring letter case, so such twins would shadow each other.
        key = name.lower()
        if key in seen:
            raise ValueError(f"two entries named {seen[key]!r} and {name!r}")
        seen[key] = name

    temporary = output + ".tmp"
    with zipfile.ZipFile(temporary, "w") as archive:
        for path, name in zip(paths, names):
            with open(path, "rb") as f:
                data = f.read()
            info = zipfile.ZipInfo(name, date_time=TIMESTAMP)
            info.create_system = 0
            info.external_attr = DOS_ARCHIVE_ATTRIBUTE
            if name in STORED:
                info.compress_type = zipfile.ZIP_STORED
                archive.writestr(info, data)
            else:
                info.compress_type = zipfile.ZIP_DEFLATED
                archive.writestr(info, data, compresslevel=9)
    # Replace the old archive only once the new one is whole.
    os.replace(temporary, output)


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    try:
        pack(argv[1], argv[2:])
    except (OSError, ValueError) as e:
        print(f"pack_skin.py: {e}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
