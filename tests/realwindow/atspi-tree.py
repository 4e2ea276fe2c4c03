#!/usr/bin/python3
# Prints the accessibility tree of one running program as a screen reader
# reads it over AT-SPI: JSON, one object per node with its role, name,
# description, states and children. Run with Debian's own Python, which has
# python3-pyatspi.
#
# Usage: atspi-tree.py PID
# Exit status 2 when no application of that process is on the desktop yet.
import json
import sys

import pyatspi

MAX_DEPTH = 16


# Roles that at-spi2-core renamed: 2.56 (Debian 13) calls a push button
# "button" (ATSPI_ROLE_BUTTON); 2.46 (Debian 12) "push button". The tests
# name them as 2.46 does.
RENAMED_ROLES = {pyatspi.ROLE_PUSH_BUTTON: "push button"}


def role_name(role):
    return RENAMED_ROLES.get(role, role.value_nick.replace("-", " "))


def node(accessible, depth):
    states = [pyatspi.stateToString(s) for s in accessible.getState().getStates()]
    children = []
    if depth < MAX_DEPTH:
        for i in range(accessible.childCount):
            child = accessible.getChildAtIndex(i)
            if child is not None:
                children.append(node(child, depth + 1))
    return {
        "role": role_name(accessible.getRole()),
        "name": accessible.name,
        "description": accessible.description,
        "states": sorted(states),
        "children": children,
    }


def main():
    pid = int(sys.argv[1])
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            json.dump(node(app, 0), sys.stdout, indent=1)
            print()
            return 0
    print("no application of process %d on the accessibility bus" % pid, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
