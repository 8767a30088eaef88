#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Listens to the running strip through AT-SPI while the keyboard focus
enters column 2 ("列 2", which must hold a text) from column 3 by
Shift+Tab, as a screen reader does, and checks that the column's text is
read once: no text-selection or caret event of column 2 comes before its
focus event (a screen reader reads the text for those and again for the
focus), and by the focus event its whole text is selected.

Usage: entering_events.py WINDOW
  WINDOW  the strip's X window id, for xdotool

Every wait is bounded; exits 1 with a message at the first thing that is wrong.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from accessible_tree import children, fail, fresh, strip_frame

WAIT_SECONDS = 20
KINDS = [
    "object:text-selection-changed",
    "object:state-changed:focused",
    "focus:",
    # Registered last: once the strip sends this one it knows of all the others.
    "object:text-caret-moved",
]


def main():
    if len(sys.argv) != 2:
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    window = sys.argv[1]
    columns = [k for k in children(strip_frame()) if k.getRoleName() == "text"]
    entered, probe = columns[1], columns[0]
    if not fresh(columns[2]).getState().contains(pyatspi.STATE_FOCUSED):
        fail("column 3 does not have the focus")
    if not entered.queryText().characterCount or not probe.queryText().characterCount:
        fail("columns 1 and 2 need a text")

    events = []

    def heard(event):
        try:
            name = event.source.name
        except Exception:  # gone: not ours
            name = None
        events.append((event.type, name))

    for kind in KINDS:
        pyatspi.Registry.registerEventListener(heard, kind)
    state = {"sent": False, "end": time.monotonic() + WAIT_SECONDS, "failure": None, "probe": 0}

    def step():
        if time.monotonic() > state["end"]:
            state["failure"] = "waited %d s: heard %s" % (WAIT_SECONDS, events)
            pyatspi.Registry.stop()
            return False
        if not state["sent"]:
            if not any(e[0].startswith("object:text-caret-moved") for e in events):
                # A caret move in column 1, which the strip reports once it
                # knows the listeners.
                text = probe.queryText()
                state["probe"] = 0 if state["probe"] else text.characterCount
                text.setCaretOffset(state["probe"])
                return True
            del events[:]
            state["sent"] = True
            subprocess.run(["xdotool", "key", "--window", window, "shift+Tab"], check=True)
            return True
        if any(e[0] == "focus:" and e[1] == entered.name for e in events):
            pyatspi.Registry.stop()
            return False
        return True

    GLib.timeout_add(100, step)
    pyatspi.Registry.start()
    for kind in KINDS:
        pyatspi.Registry.deregisterEventListener(heard, kind)
    if state["failure"]:
        fail(state["failure"])

    focus_at = min(i for i, e in enumerate(events) if e[0] == "focus:" and e[1] == entered.name)
    before = [e for e in events[:focus_at] if e[1] == entered.name
              and (e[0] == "object:text-selection-changed" or e[0] == "object:text-caret-moved")]
    if before:
        fail("column 2 told of its selection before its focus, so it is read twice: %s" % events)
    text = entered.queryText()
    if text.getNSelections() != 1 or text.getSelection(0) != (0, text.characterCount):
        fail("entered, column 2 does not have its whole text selected")
    print("entering column 2: read once")


main()
