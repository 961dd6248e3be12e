#!/usr/bin/env python3
"""Checks whether a built program carries the developer's debug tools: the debug menu, its pages and the overlay that
its shortcut opens. A players' build must carry none of them; a development build must carry them all, which also
shows that the search would find them.

    check_debug_tools.py absent build/release/bin/velkor
"""
import pathlib
import sys

# Texts and type names that only the debug tools hold, the test driver's route through a relay among them.
MARKS = [b"DebugOverlay", b"DebugTools", b"Debug Tools", b"Game Debug Tool", b"Car Debug Tool", b"Frame Rate Tool",
         b"Rendering Page", b"Attribution Debug Tool", b"Ad Debug Page", b"AudioDebugSettingView",
         b"through the test relay"]


def main(expectation, program):
    data = pathlib.Path(program).read_bytes()
    found = [mark.decode() for mark in MARKS if mark in data]
    if expectation == "absent" and found:
        return f"{program} carries debug tools: {', '.join(found)}"
    missing = [mark.decode() for mark in MARKS if mark.decode() not in found]
    if expectation == "present" and missing:
        return f"{program} lacks debug tools: {', '.join(missing)}"
    return None


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] not in ("absent", "present"):
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
