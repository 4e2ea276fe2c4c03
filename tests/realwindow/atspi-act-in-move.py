#!/usr/bin/python3
# An assistive tool acting on a control in the middle of a move of a solve,
# and what a screen reader reads of the window meanwhile, over AT-SPI.
# Presses the push button named SOLVE (its AT-SPI action), waits until it
# reads STOP, then has another process perform ACTION on the control of ROLE
# and NAME (a tool's call may wait for its answer) while this one reads,
# every few milliseconds until the solve has stopped, the button's name,
# the control's "checked" state and value and the move counter (the label
# named after MOVES, as "MOVES: <count>"). Prints
# JSON: the readings ("button", "checked", "value": the control's value,
# null where it has none, "moves", "acting": whether the action's call had
# been sent and not yet answered), and the acting process's word. ACTION
# is the name of one of the control's actions, or "value=N": N set as the
# control's value (the AT-SPI Value interface).
#
# With --value, reads the Value interface of the control of ROLE and NAME
# instead, and with N sets its value to N first: prints JSON with
# "minimum", "maximum", "step" and "value".
#
# Run with Debian's own Python, which has python3-pyatspi.
#
# Usage: atspi-act-in-move.py PID ROLE NAME ACTION SOLVE STOP MOVES
#        atspi-act-in-move.py --value PID ROLE NAME [N]
# Exit status 2 when no application of that process is on the desktop yet.
import json
import subprocess
import sys
import time

import pyatspi

READ_FOR_S = 10


def find_app(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.get_process_id() == pid:
            return app
    return None


def find(node, test, depth=0):
    if test(node):
        return node
    if depth < 16:
        for i in range(node.childCount):
            child = node.getChildAtIndex(i)
            if child is not None:
                found = find(child, test, depth + 1)
                if found is not None:
                    return found
    return None


def control(app, role, name):
    # at-spi2-core 2.56 calls a push button "button"; 2.46 "push button".
    def test(node):
        nick = node.getRole().value_nick.replace("-", " ")
        nick = "push button" if nick == "button" else nick
        return nick == role and node.name == name
    return find(app, test)


def value_of(node):
    try:
        return node.queryValue().currentValue
    except NotImplementedError:
        return None


def do_action(node, action):
    if action.startswith("value="):
        node.queryValue().currentValue = float(action[len("value="):])
        return True
    actions = node.queryAction()
    for i in range(actions.nActions):
        if actions.getName(i) == action:
            return actions.doAction(i)
    raise LookupError("no action %s among %s" % (action, [actions.getName(i) for i in range(actions.nActions)]))


def act(pid, role, name, action):
    # The acting process: finds the control, says so, and acts when told.
    app = find_app(pid)
    node = control(app, role, name) if app else None
    if node is None:
        print("no %s %s" % (role, name), flush=True)
        return 1
    print("ready", flush=True)
    sys.stdin.readline()
    try:
        print("done %s" % do_action(node, action), flush=True)
    except Exception as error:  # the tool's call failed: say how
        print("failed %s" % error, flush=True)
        return 1
    return 0


def read_value(pid, role, name, wanted):
    app = find_app(pid)
    if app is None:
        print("no application of process %d on the accessibility bus" % pid, file=sys.stderr)
        return 2
    node = control(app, role, name)
    if node is None:
        print("the window lacks a %s %s" % (role, name), file=sys.stderr)
        return 1
    value = node.queryValue()
    if wanted is not None:
        value.currentValue = float(wanted)
    json.dump({"minimum": value.minimumValue, "maximum": value.maximumValue,
               "step": value.minimumIncrement, "value": value.currentValue}, sys.stdout)
    print()
    return 0


def main():
    if sys.argv[1] == "--act":
        return act(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5])
    if sys.argv[1] == "--value":
        return read_value(int(sys.argv[2]), sys.argv[3], sys.argv[4], sys.argv[5] if len(sys.argv) > 5 else None)
    pid, role, name, action = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
    solve, stop, moves_caption = sys.argv[5], sys.argv[6], sys.argv[7]
    app = find_app(pid)
    if app is None:
        print("no application of process %d on the accessibility bus" % pid, file=sys.stderr)
        return 2
    button = control(app, "push button", solve)
    target = control(app, role, name)
    moves = find(app, lambda node: node.getRole() == pyatspi.ROLE_LABEL
                 and node.name.startswith(moves_caption + ":"))
    if button is None or target is None or moves is None:
        print("the window lacks a control: %s %s, %s %s %s, %s %s"
              % (solve, button is not None, role, name, target is not None, moves_caption, moves is not None),
              file=sys.stderr)
        return 1
    actor = subprocess.Popen([sys.executable, sys.argv[0], "--act", str(pid), role, name, action],
                             stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
    word = actor.stdout.readline().strip()
    if word != "ready":
        print("the acting process: %s" % word, file=sys.stderr)
        return 1

    def reading(acting):
        return {"button": button.name,
                "checked": target.getState().contains(pyatspi.STATE_CHECKED),
                "value": value_of(target),
                "moves": moves.name,
                "acting": acting}

    do_action(button, "Press")
    readings = []
    end = time.monotonic() + READ_FOR_S
    while button.name != stop and time.monotonic() < end:
        time.sleep(0.002)
    readings.append(reading(False))
    actor.stdin.write("go\n")
    actor.stdin.flush()
    answered = False
    while time.monotonic() < end:
        answered = answered or actor.poll() is not None
        readings.append(reading(not answered))
        if answered and readings[-1]["button"] == solve:
            break
        time.sleep(0.005)
    out, _ = actor.communicate(timeout=READ_FOR_S)
    json.dump({"readings": readings, "actor": (word + "\n" + out).strip()}, sys.stdout, indent=1)
    print()
    return 0


if __name__ == "__main__":
    sys.exit(main())
