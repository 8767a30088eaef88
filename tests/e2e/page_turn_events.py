#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Listens to the running strip through AT-SPI while the page turns, as a
screen reader does, and checks what it is told: a text-changed event for each
column whose text changed, a name change of the note button that holds the
new page in digits, and, after those, the focused column announced again (a
focus event) with the new page's text.

Usage: page_turn_events.py HOW WINDOW
  HOW     "key": Ctrl+Page Down sent to the strip with xdotool;
          "button": the note button's Press action through AT-SPI
  WINDOW  the strip's X window id, for xdotool

The strip's focused column must be column 2 ("列 2"), with a text. Every wait is bounded;
exits 1 with a message at the first thing that is wrong.
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from accessible_tree import PAGES, children, do_action, fail, fresh, strip_frame

WAIT_SECONDS = 20
KINDS = [
    "object:text-changed:insert",
    "object:text-changed:delete",
    "object:property-change:accessible-name",
    "object:property-change:accessible-description",
    "object:state-changed:focused",
    "focus:",
    # Registered last: once the strip sends this one it knows of all the others.
    "object:text-caret-moved",
]


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("key", "button"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    how, window = sys.argv[1], sys.argv[2]
    frame = strip_frame()
    kids = children(frame)
    columns = [k for k in kids if k.getRoleName() == "text"]
    note_button = [k for k in kids if k.getRoleName() == "push button"][-1]
    focused = columns[1]
    if not fresh(focused).getState().contains(pyatspi.STATE_FOCUSED):
        fail("column 2 does not have the focus")
    if not focused.queryText().characterCount:
        fail("column 2 has no text to move the caret in")
    page_before = [fresh(c).description for c in columns][0]
    texts_before = [c.queryText().getText(0, -1) for c in columns]
    page = (PAGES.index(page_before) + 1) % len(PAGES)

    events = []

    def heard(event):
        source = event.source
        try:
            name = source.name
        except Exception:  # gone: not ours
            name = None
        value = None
        if source is not None and event.type.startswith("focus"):
            value = source.queryText().getText(0, -1)
        events.append((event.type, name, event.any_data, event.detail1, value))

    for kind in KINDS:
        pyatspi.Registry.registerEventListener(heard, kind)

    state = {"turned": False, "end": time.monotonic() + WAIT_SECONDS, "failure": None}

    def listening():
        return any(e[0].startswith("object:text-caret-moved") for e in events)

    def step():
        if time.monotonic() > state["end"]:
            state["failure"] = "waited %d s: heard %s" % (WAIT_SECONDS, events)
            pyatspi.Registry.stop()
            return False
        if not state["turned"]:
            if not listening():
                # A caret move the strip reports once it knows the listeners.
                text = focused.queryText()
                state["probe"] = 0 if state.get("probe") else text.characterCount
                text.setCaretOffset(state["probe"])
                return True
            del events[:]
            state["turned"] = True
            if how == "key":
                subprocess.run(["xdotool", "key", "--window", window, "ctrl+Next"], check=True)
            else:
                do_action(note_button, "Press")
            return True
        if done():
            pyatspi.Registry.stop()
            return False
        return True

    def done():
        names = [i for i, e in enumerate(events)
                 if e[0] == "object:property-change:accessible-name" and e[1] and PAGES[page] in e[1]]
        focus = [i for i, e in enumerate(events) if e[0] == "focus:" and e[1] == focused.name]
        return bool(names) and bool(focus)

    GLib.timeout_add(100, step)
    pyatspi.Registry.start()
    for kind in KINDS:
        pyatspi.Registry.deregisterEventListener(heard, kind)
    if state["failure"]:
        fail(state["failure"])

    texts_after = [c.queryText().getText(0, -1) for c in columns]
    changed = {columns[i].name for i in range(len(columns)) if texts_after[i] != texts_before[i]}
    told = {e[1] for e in events if e[0].startswith("object:text-changed")}
    if not changed <= told:
        fail("columns %s changed their text and sent no text-changed event (heard %s)"
             % (sorted(changed - told), events))
    name_at = min(i for i, e in enumerate(events)
                  if e[0] == "object:property-change:accessible-name" and e[1]
                  and PAGES[page] in e[1])
    focus_at = max(i for i, e in enumerate(events) if e[0] == "focus:" and e[1] == focused.name)
    if any(e[0].startswith("object:text-changed") and e[1] == focused.name
           for e in events[focus_at:]):
        fail("the focused column was announced before its text changed: %s" % events)
    if events[focus_at][4] != texts_after[1]:
        fail("the focused column was announced with '%s', not '%s'"
             % (events[focus_at][4], texts_after[1]))
    if focus_at < name_at:
        fail("the focused column was announced before the note button said the page")
    print("page turn by %s: %s heard, %d text changes, the note button '%s'"
          % (how, PAGES[page], len([e for e in events if e[0].startswith("object:text-changed")]),
             fresh(note_button).name))


main()
