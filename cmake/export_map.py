#!/usr/bin/env python3
"""Writes the linker version script of a shared Vitrel library.

Exported: the symbols of namespace vitrel whose class or function is named
in the public headers (with their vtables, type information and guard
variables, so that exceptions, dynamic_cast and inline statics work across the
library's boundary), and C symbols named vitrel_*. Hidden: the namespaces that
stay inside the library (raster kernels, window manager internals, the
backends' classes), whatever only the library's own headers declare, and
everything that is not Vitrel's own, such as template code of the standard
library.

usage: export_map.py OUTPUT HEADER_LIST [--nm NM] --hide NS [NS...] -- ARCHIVE_OR_OBJECT...
HEADER_LIST names the public headers, one path a line.
"""
import re
import subprocess
import sys

# What a demangled name says before the entity it belongs to.
SPECIAL = re.compile(r"^(typeinfo name for |typeinfo for |vtable for |VTT for |"
                     r"construction vtable for |guard variable for |"
                     r"(non-)?virtual thunk to |covariant return thunk to )+")
ENTITY = re.compile(r"vitrel::([A-Za-z_]\w*)")


def defined_globals(nm, files):
    out = subprocess.run([nm, "--defined-only", "--extern-only", "--portability", *files],
                         check=True, capture_output=True, text=True).stdout
    names = set()
    for line in out.splitlines():
        parts = line.split()
        # Archive member headers ("lib.a[x.o]:") and blank lines have no type.
        if len(parts) >= 2 and len(parts[1]) == 1:
            names.add(parts[0])
    return sorted(names)


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names) + "\n", check=True,
                         capture_output=True, text=True).stdout
    return out.splitlines()


def public_names(header_list):
    names = set()
    with open(header_list, encoding="utf-8") as f:
        for path in f.read().split():
            with open(path, encoding="utf-8") as header:
                names.update(re.findall(r"[A-Za-z_]\w*", header.read()))
    return names


def main(argv):
    output = argv[1]
    public = public_names(argv[2])
    sep = argv.index("--")
    hide = argv[argv.index("--hide") + 1:sep]
    files = argv[sep + 1:]
    nm = argv[argv.index("--nm") + 1] if "--nm" in argv[:sep] else "nm"
    names = defined_globals(nm, files)
    hidden = tuple(f"vitrel::{ns}::" for ns in hide)
    exported = []
    for name, plain in zip(names, demangle(names)):
        if name.startswith("_Z"):
            if any(h in plain for h in hidden):
                continue
            entity = ENTITY.search(SPECIAL.sub("", plain))
            if entity and entity.group(1) in public:
                exported.append(name)
        elif name.startswith("vitrel_"):
            exported.append(name)
    text = "{\n  global:\n"
    text += "".join(f"    {name};\n" for name in exported)
    text += "  local:\n    *;\n};\n"
    try:
        with open(output, encoding="ascii") as f:
            if f.read() == text:
                return 0  # unchanged: the library need not be linked again
    except FileNotFoundError:
        pass
    with open(output, "w", encoding="ascii") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
