#!/usr/bin/python3
# Where a control of the program shows on the screen, found by what it shows: its role and
# its caption, through the accessibility bus. Prints the centre "X Y" of the INDEX-th match
# (from 0) inside the window titled WINDOW, in the coordinates of the window's X screen;
# a CAPTION ending in "*" takes any that begins with what comes before it.
# usage: control_at.py WINDOW ROLE CAPTION [INDEX]   (ROLE as AT-SPI names it: "push button")
import sys

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi  # noqa: E402


def children(node):
    try:
        count = node.get_child_count()
    except Exception:
        return
    for i in range(count):
        child = node.get_child_at_index(i)
        if child is not None:
            yield child


def walk(node):
    yield node
    for child in children(node):
        yield from walk(child)


def main():
    window, role, caption = sys.argv[1:4]
    index = int(sys.argv[4]) if len(sys.argv) > 4 else 0
    found = []
    for app in children(Atspi.get_desktop(0)):
        for top in children(app):
            if top.get_name() != window:
                continue
            for node in walk(top):
                try:
                    name = node.get_name()
                    if node.get_role_name() != role:
                        continue
                    if caption.endswith("*") and not name.startswith(caption[:-1]):
                        continue
                    if not caption.endswith("*") and name != caption:
                        continue
                    states = node.get_state_set()
                    if not states.contains(Atspi.StateType.SHOWING):
                        continue
                    found.append(node.get_extents(Atspi.CoordType.SCREEN))
                except Exception:
                    continue
    if index >= len(found):
        sys.exit(1)
    e = found[index]
    print(e.x + e.width // 2, e.y + e.height // 2)


main()
