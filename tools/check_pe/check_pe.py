#!/usr/bin/env python3
"""Checks Windows binaries before they ship.

Always: every imported DLL (plain and delay-loaded) is a system DLL, so the C++ runtime, zlib
and our own code are inside the binary. On request: the machine type, the subsystem, a
manifest that asks for administrator rights, version strings, exported names, functions that
must not be imported (a program that imports a function an older Windows lacks does not start
there), imports limited to the DLLs the loader never takes from the program's folder, and a
largest file size.

Usage: check_pe.py [--machine i386|amd64] [--subsystem gui|console]
                   [--require-admin] [--version KEY=VALUE]... [--translation LANG:CODEPAGE]
                   [--exports NAME,NAME...] [--forbid-imports NAME,NAME...]
                   [--system-folder-imports-only] [--max-size BYTES] FILE...
Exit code 0 when every file passes, 1 when a check fails, 2 when a file cannot be read as PE.
"""
import argparse
import struct
import sys

MACHINES = {"i386": 0x14C, "amd64": 0x8664}
SUBSYSTEMS = {"gui": 2, "console": 3}
RT_VERSION = 16
RT_MANIFEST = 24

# DLLs that every supported Windows has; anything else must not be imported.
SYSTEM_DLLS = {
    "advapi32.dll", "comctl32.dll", "comdlg32.dll", "gdi32.dll", "gdiplus.dll", "imm32.dll",
    "kernel32.dll", "msftedit.dll", "msimg32.dll", "msvcrt.dll", "ntdll.dll", "ole32.dll",
    "oleaut32.dll", "riched20.dll", "shell32.dll", "shlwapi.dll", "user32.dll", "uxtheme.dll",
    "version.dll", "winmm.dll", "ws2_32.dll",
}

# What an elevated program may import before it narrows the DLL search: the DLLs the loader
# always takes from the system folder (known DLLs) and whose own imports are of the same kind.
# Others, even known ones such as shlwapi or ole32, import DLLs that are loaded by the ordinary
# search, which looks in the program's folder first: a DLL planted beside the program is loaded.
SYSTEM_FOLDER_DLLS = {"kernel32.dll", "ntdll.dll", "msvcrt.dll"}


class PeError(Exception):
    pass


class PeFile:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise PeError("no MZ header")
        pe = self.u32(0x3C)
        if data[pe:pe + 4] != b"PE\0\0":
            raise PeError("no PE signature")
        coff = pe + 4
        self.machine, section_count = struct.unpack_from("<HH", data, coff)
        optional_size = self.u16(coff + 16)
        opt = coff + 20
        magic = self.u16(opt)
        if magic == 0x10B:
            dirs_at = opt + 96
        elif magic == 0x20B:
            dirs_at = opt + 112
        else:
            raise PeError("unknown optional header magic 0x%x" % magic)
        self.thunk_size = 8 if magic == 0x20B else 4
        self.subsystem = self.u16(opt + 68)
        dir_count = self.u32(dirs_at - 4)
        self.dirs = [struct.unpack_from("<II", data, dirs_at + 8 * i) for i in range(min(dir_count, 16))]
        self.sections = []
        sec = opt + optional_size
        for i in range(section_count):
            vsize, vaddr, raw_size, raw_ptr = struct.unpack_from("<IIII", data, sec + 40 * i + 8)
            self.sections.append((vaddr, max(vsize, raw_size), raw_ptr, raw_size))

    def u16(self, off):
        return struct.unpack_from("<H", self.data, off)[0]

    def u32(self, off):
        return struct.unpack_from("<I", self.data, off)[0]

    def offset(self, rva):
        for vaddr, size, raw_ptr, raw_size in self.sections:
            if vaddr <= rva < vaddr + size:
                if rva - vaddr >= raw_size:
                    raise PeError("RVA 0x%x has no file data" % rva)
                return raw_ptr + rva - vaddr
        raise PeError("RVA 0x%x is in no section" % rva)

    def cstring(self, rva):
        start = self.offset(rva)
        end = self.data.index(b"\0", start)
        return self.data[start:end].decode("ascii", "replace")

    def directory(self, index):
        return self.dirs[index] if index < len(self.dirs) else (0, 0)

    def import_tables(self):
        """[(dll, RVA of its table of imported names)], plain and delay-loaded."""
        tables = []
        rva, _ = self.directory(1)
        if rva:
            off = self.offset(rva)
            while True:
                desc = struct.unpack_from("<5I", self.data, off)
                if desc == (0, 0, 0, 0, 0):
                    break
                tables.append((self.cstring(desc[3]), desc[0] or desc[4]))
                off += 20
        rva, _ = self.directory(13)  # delay-load imports
        if rva:
            off = self.offset(rva)
            while True:
                desc = struct.unpack_from("<8I", self.data, off)
                if not any(desc):
                    break
                tables.append((self.cstring(desc[1]), desc[4]))
                off += 32
        return tables

    def imports(self):
        return [dll for dll, _ in self.import_tables()]

    def imported_functions(self):
        """Names of the functions imported by name (not by ordinal), from every DLL."""
        names = []
        ordinal_bit = 1 << (8 * self.thunk_size - 1)
        fmt = "<Q" if self.thunk_size == 8 else "<I"
        for _, table in self.import_tables():
            off = self.offset(table)
            while True:
                entry = struct.unpack_from(fmt, self.data, off)[0]
                if entry == 0:
                    break
                if not entry & ordinal_bit:
                    names.append(self.cstring((entry & 0x7FFFFFFF) + 2))  # past the hint
                off += self.thunk_size
        return names

    def exports(self):
        rva, _ = self.directory(0)
        if not rva:
            return []
        off = self.offset(rva)
        count = self.u32(off + 24)
        names_at = self.offset(self.u32(off + 32))
        return [self.cstring(self.u32(names_at + 4 * i)) for i in range(count)]

    def resources(self):
        """[(type, name, language, bytes)] with numeric ids or names as text."""
        rva, _ = self.directory(2)
        if not rva:
            return []
        base = self.offset(rva)
        found = []

        def entries(dir_off):
            named, ids = struct.unpack_from("<HH", self.data, base + dir_off + 12)
            for i in range(named + ids):
                ident, target = struct.unpack_from("<II", self.data, base + dir_off + 16 + 8 * i)
                if ident & 0x80000000:
                    at = base + (ident & 0x7FFFFFFF)
                    length = self.u16(at)
                    ident = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
                yield ident, target

        def walk(dir_off, path):
            for ident, target in entries(dir_off):
                if target & 0x80000000:
                    walk(target & 0x7FFFFFFF, path + [ident])
                else:
                    data_rva, size = struct.unpack_from("<II", self.data, base + target)
                    start = self.offset(data_rva)
                    found.append(tuple(path + [ident]) + (self.data[start:start + size],))

        walk(0, [])
        return found


def parse_version_node(data, off=0):
    """One VS_VERSIONINFO-style node: (key, value, children)."""
    length, value_length, kind = struct.unpack_from("<HHH", data, off)
    end = off + length
    pos = off + 6
    key_end = pos
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[pos:key_end].decode("utf-16-le")
    pos = (key_end + 2 + 3) & ~3
    if kind == 1:  # text: the length counts UTF-16 units, terminator included
        value = data[pos:pos + 2 * value_length].decode("utf-16-le").rstrip("\0")
        pos += 2 * value_length
    else:
        value = data[pos:pos + value_length]
        pos += value_length
    pos = (pos + 3) & ~3
    children = []
    while pos < end:
        child, child_end = parse_version_node(data, pos)
        children.append(child)
        pos = (child_end + 3) & ~3
    return (key, value, children), end


def version_strings(record):
    """{(table key): {name: text}} and the translation pairs of a version record."""
    (key, _, children), _ = parse_version_node(record)
    if key != "VS_VERSION_INFO":
        raise PeError("version record has key %r" % key)
    tables, translations = {}, []
    for child_key, _, grandchildren in children:
        if child_key == "StringFileInfo":
            for table_key, _, strings in grandchildren:
                tables[table_key.lower()] = {name: text for name, text, _ in strings}
        elif child_key == "VarFileInfo":
            for var_key, value, _ in grandchildren:
                if var_key == "Translation":
                    translations += [struct.unpack_from("<HH", value, i) for i in range(0, len(value), 4)]
    return tables, translations


def check(path, args):
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    pe = PeFile(data)
    if args.machine and pe.machine != MACHINES[args.machine]:
        problems.append("machine is 0x%x, not %s" % (pe.machine, args.machine))
    if args.subsystem and pe.subsystem != SUBSYSTEMS[args.subsystem]:
        problems.append("subsystem is %d, not %s" % (pe.subsystem, args.subsystem))
    for dll in pe.imports():
        if dll.lower() not in SYSTEM_DLLS:
            problems.append("imports non-system DLL %s" % dll)
    if args.system_folder_imports_only:
        for dll in pe.imports():
            if dll.lower() not in SYSTEM_FOLDER_DLLS:
                problems.append("imports %s, whose imports may come from the program's folder" % dll)
    if args.forbid_imports:
        imported = set(pe.imported_functions())
        for name in args.forbid_imports.split(","):
            if name in imported:
                problems.append("imports %s, which is to be looked up at run time" % name)
    if args.max_size is not None and len(data) > args.max_size:
        problems.append("is %d bytes, more than %d" % (len(data), args.max_size))
    if args.exports:
        exported = set(pe.exports())
        for name in args.exports.split(","):
            if name not in exported:
                problems.append("does not export %s" % name)
    resources = pe.resources()
    if args.require_admin:
        manifests = [r[3] for r in resources if r[0] == RT_MANIFEST]
        if not manifests:
            problems.append("has no manifest")
        elif not any(b'level="requireAdministrator"' in m and b'uiAccess="false"' in m for m in manifests):
            problems.append("manifest does not request requireAdministrator with uiAccess false")
    if args.version or args.translation:
        records = [r for r in resources if r[0] == RT_VERSION]
        if not records:
            problems.append("has no version record")
        else:
            _, _, language, record = records[0]
            tables, translations = version_strings(record)
            if args.translation:
                lang, codepage = (int(x, 0) for x in args.translation.split(":"))
                if language != lang:
                    problems.append("version record language is %s, not %d" % (language, lang))
                if (lang, codepage) not in translations:
                    problems.append("translation %d:%d missing (have %s)" % (lang, codepage, translations))
                table = tables.get("%04x%04x" % (lang, codepage), {})
                if not table:
                    problems.append("no string table %04x%04x" % (lang, codepage))
            else:
                table = next(iter(tables.values()), {})
            for item in args.version:
                name, _, expected = item.partition("=")
                actual = table.get(name)
                if actual != expected:
                    problems.append("version %s is %r, not %r" % (name, actual, expected))
    return problems


def main(argv):
    parser = argparse.ArgumentParser(description="Checks Windows binaries before they ship.")
    parser.add_argument("--machine", choices=sorted(MACHINES))
    parser.add_argument("--subsystem", choices=sorted(SUBSYSTEMS))
    parser.add_argument("--require-admin", action="store_true")
    parser.add_argument("--version", action="append", default=[], metavar="KEY=VALUE")
    parser.add_argument("--translation", metavar="LANG:CODEPAGE")
    parser.add_argument("--exports", metavar="NAME,NAME")
    parser.add_argument("--max-size", type=int, metavar="BYTES")
    parser.add_argument("--forbid-imports", metavar="NAME,NAME",
                        help="functions that must not be imported (older systems lack them)")
    parser.add_argument("--system-folder-imports-only", action="store_true",
                        help="import only DLLs the loader takes from the system folder with all they import")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args(argv)
    failed = False
    for path in args.files:
        try:
            problems = check(path, args)
        except (OSError, PeError, struct.error, ValueError, UnicodeDecodeError) as e:
            print("%s: cannot read: %s" % (path, e))
            return 2
        for p in problems:
            print("%s: %s" % (path, p))
        if problems:
            failed = True
        else:
            print("%s: ok" % path)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
