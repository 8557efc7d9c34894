#!/usr/bin/env python3
# Fails when a source of a lower layer includes a header of a higher one, so
# a wrong include shows in the suite before it shows as a link error; when
# a header private to one class is included from outside its files; and
# when test code sits outside its rooms: what the test tiers share lives in
# tests/support, which may use the program and the local world but no tier.
# Usage: check_layers.py TOP        checks the tree at TOP
#        check_layers.py --self-test checks that the rule catches what it should
import os
import re
import sys
import tempfile

# What each layer may include, besides itself. res/ holds the resource ids
# and is on the include path of every layer.
ALLOWED = {
    "framework": {"res"},
    "proxy": {"framework", "res"},
    "net": {"framework", "proxy", "res"},
    "toolkit": {"framework", "res"},
    "app": {"framework", "proxy", "net", "toolkit", "res"},
    "tests/support": {"framework", "proxy", "net", "toolkit", "app", "res", "tests/world"},
}
# Headers private to one class: only files whose path starts with one of the
# prefixes may include them. The mark-up drawer keeps the state of a layout
# pass (MarkupPass.h) and of a run (MarkupRun.h) to itself; its public face
# is MarkupDrawer.h and the free readers beside it.
PRIVATE = {
    "toolkit/MarkupPass.h": ("toolkit/MarkupDrawer", "toolkit/MarkupPass", "toolkit/MarkupRun"),
    "toolkit/MarkupRun.h": ("toolkit/MarkupPass", "toolkit/MarkupRun"),
}
# The rooms of tests/: a C++ file directly in tests/ belongs to none of them.
TEST_ROOMS = {"support", "unit", "net", "win", "e2e", "world", "firefox", "library"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def room_of(relpath):
    """The layer of a path: its top directory, or tests/<room> under tests/."""
    parts = relpath.split(os.sep)
    if parts[0] == "tests" and len(parts) > 2:
        return "tests/" + parts[1]
    return parts[0]


def layer_of_include(top, source_dir, name):
    """The layer of the file the quoted include names, as the compiler finds it."""
    for base in (source_dir, top, os.path.join(top, "framework"), os.path.join(top, "res")):
        path = os.path.normpath(os.path.join(base, name))
        if os.path.isfile(path):
            return room_of(os.path.relpath(path, top))
    return None


def private_faults(top):
    faults = []
    for base in list(ALLOWED) + ["tests", "bench"]:
        for root, _, files in os.walk(os.path.join(top, base)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                rel = os.path.relpath(path, top).replace(os.sep, "/")
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        for header, owners in PRIVATE.items():
                            target = os.path.normpath(os.path.join(root, m.group(1)))
                            named = os.path.relpath(target, top).replace(os.sep, "/")
                            if (m.group(1) == header or named == header) and not rel.startswith(owners):
                                faults.append("%s:%d: includes %s, private to %s"
                                              % (rel, number, header, ", ".join(owners)))
    return faults


def check(top):
    faults = private_faults(top)
    for layer in ALLOWED:
        for root, _, files in os.walk(os.path.join(top, layer)):
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(root, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = layer_of_include(top, root, m.group(1))
                        if target is None or target == layer or target in ALLOWED[layer]:
                            continue
                        faults.append("%s:%d: %s includes %s (layer %s)"
                                      % (os.path.relpath(path, top), number, layer,
                                         m.group(1), target))
    tests = os.path.join(top, "tests")
    if os.path.isdir(tests):
        for name in sorted(os.listdir(tests)):
            path = os.path.join(tests, name)
            if os.path.isfile(path) and name.endswith((".h", ".cpp")):
                faults.append("tests/%s: outside the rooms of tests/ (shared helpers go in"
                              " tests/support)" % name)
            elif os.path.isdir(path) and name not in TEST_ROOMS:
                faults.append("tests/%s/: not a room of tests/ (%s)"
                              % (name, ", ".join(sorted(TEST_ROOMS))))
    return faults


def self_test():
    with tempfile.TemporaryDirectory() as top:
        def write(path, text):
            os.makedirs(os.path.dirname(os.path.join(top, path)), exist_ok=True)
            with open(os.path.join(top, path), "w") as f:
                f.write(text)
        for layer in ALLOWED:
            write(layer + "/A.h", "#pragma once\n")
        write("framework/afx.h", "#pragma once\n")
        write("res/resource.h", "#pragma once\n")
        write("tests/support/Helper.h", "#pragma once\n")
        write("tests/unit/Tier.h", "#pragma once\n")
        write("tests/world/World.h", "#pragma once\n")
        write("toolkit/MarkupPass.h", "#pragma once\n")
        write("toolkit/MarkupPassTable.cpp", '#include "toolkit/MarkupPass.h"\n')
        good = ('#include "afx.h"\n#include "resource.h"\n#include "A.h"\n'
                '#include <windows.h>\n')
        write("proxy/Good.cpp", good + '#include "framework/A.h"\n')
        write("app/Good.cpp", good + '#include "net/A.h"\n#include "toolkit/A.h"\n')
        write("tests/support/Good.h", '#include "app/A.h"\n#include "tests/world/World.h"\n'
              '#include "Helper.h"\n')
        if check(top):
            return ["self-test: downward includes reported: %s" % check(top)]
        cases = [("proxy/Bad.cpp", '#include "net/A.h"\n'),
                 ("net/Bad.h", '  #  include "app/A.h"\n'),
                 ("toolkit/Bad.cpp", '#include "proxy/A.h"\n'),
                 ("framework/root/Bad.cpp", '#include "../../toolkit/A.h"\n'),
                 ("app/Bad.cpp", '#include "tests/support/Helper.h"\n'),
                 ("tests/support/Bad.h", '#include "tests/unit/Tier.h"\n'),
                 ("tests/unit/Bad.cpp", '#include "toolkit/MarkupPass.h"\n'),
                 ("tests/Loose.h", "#pragma once\n"),
                 # last: its directory stays behind
                 ("tests/misc/Stray.h", "#pragma once\n")]
        faults = []
        for path, text in cases:
            write(path, text)
            if len(check(top)) != 1:
                faults.append("self-test: %s with %s not reported once" % (path, text.strip()))
            os.remove(os.path.join(top, path))
        return faults


def main():
    if len(sys.argv) != 2:
        print(__doc__ or "usage: check_layers.py TOP | --self-test", file=sys.stderr)
        return 2
    faults = self_test() if sys.argv[1] == "--self-test" else check(sys.argv[1])
    for fault in faults:
        print(fault)
    if not faults:
        print("layers: every include points down")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
