#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Reads the running strip through AT-SPI, as a screen reader does, and checks
what it offers: the four buttons and the ten columns with their names, the
page the columns show and the on-top switch, and nothing that is not shown.

Usage: accessible_tree.py PAGE ON-TOP [ACTION...]
  PAGE    the page the columns should show now: I, II, III, IV or V
  ON-TOP  1 or 0: whether the on-top button should report itself checked
  ACTION  after the check, each of "note" (the note button's Press action)
          and "front" (the on-top button's Toggle action) is done through
          AT-SPI and the check is waited for with the next page or the other
          switch

With COLUMN1_TEXT in the environment, the text of column 1 (the first) read
through AT-SPI's text interface must be that text. With FIND_LINE set, the
strip's find line must be offered beside the strip: a window of the program
holding a text line of the find line's name.

Every wait is bounded; exits 1 with a message at the first thing that is wrong.
"""
import os
import sys
import time

import pyatspi

CAPTION = "ノルベア（簡易版）"
# Each page in digits: speech engines read Roman numerals as Latin letters.
PAGES = ["第1頁", "第2頁", "第3頁", "第4頁", "第5頁"]
PAGE_ARGS = ["I", "II", "III", "IV", "V"]
BUTTONS = [
    ("読み込み", "ノルベアで作成したファイルを読みこみます。", "push button"),
    ("保存", "ノルベアで作成したファイルを登録します。", "push button"),
    ("前面", "ノルベアを常に前面に表示する事が出来ます。", "check box"),
]
FIND_LINE_NAME = "メモの検索"

NOTE_TIP = "1から5頁迄、頁を切りかえる事ができます。"


def buttons_of(page):
    """The buttons as they read while `page` (0..4) shows: the note button says it."""
    return BUTTONS + [("頁 " + PAGES[page], PAGES[page] + "。" + NOTE_TIP, "push button")]


def no_roman_numerals(text):
    return not any(0x2160 <= ord(c) <= 0x217F for c in text or "")


WAIT_SECONDS = 20


def fail(message):
    print("FAIL: " + message, file=sys.stderr)
    sys.exit(1)


def wait_until(what, check):
    """Polls check() until it returns something true, at most WAIT_SECONDS."""
    end = time.monotonic() + WAIT_SECONDS
    while True:
        result = check()
        if result:
            return result
        if time.monotonic() > end:
            fail("waited %d s for %s" % (WAIT_SECONDS, what))
        time.sleep(0.2)


def strip_frame():
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "norbea":
                continue
            for child in app:
                if child is not None and child.name == CAPTION:
                    return child
        return None

    return wait_until("the strip in the AT-SPI tree", find)


def find_line():
    def named_line(obj, depth):
        if obj.getRoleName() in ("text", "entry") and obj.name == FIND_LINE_NAME:
            return obj
        if depth == 0:
            return None
        for child in children(obj):
            found = named_line(child, depth - 1)
            if found:
                return found
        return None

    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for app in desktop:
            if app is None or app.name != "norbea":
                continue
            for window in app:
                if window is not None and window.name != CAPTION:
                    found = named_line(window, 3)
                    if found:
                        return found
        return None

    return wait_until("the find line in the AT-SPI tree", find)


def children(obj):
    kids = [obj.getChildAtIndex(i) for i in range(obj.childCount)]
    if any(k is None for k in kids):
        fail("%s '%s' has a child that cannot be reached" % (obj.getRoleName(), obj.name))
    return kids


def everything_is_shown(obj, path):
    for child in children(obj):
        here = "%s > %s '%s'" % (path, child.getRoleName(), child.name)
        states = child.getState()
        if not (states.contains(pyatspi.STATE_VISIBLE) and states.contains(pyatspi.STATE_SHOWING)):
            fail("a hidden element is offered: " + here)
        everything_is_shown(child, here)


def fresh(obj):
    obj.clearCache()
    return obj


def check(frame, page, on_top):
    everything_is_shown(frame, "frame '%s'" % CAPTION)
    kids = children(frame)
    buttons = [k for k in kids if k.getRoleName() in ("push button", "check box")]
    columns = [k for k in kids if k.getRoleName() == "text"]
    if len(kids) != len(BUTTONS) + 1 + 10:
        fail("the frame has %d children, not the 4 buttons and 10 columns: %s"
             % (len(kids), [(k.getRoleName(), k.name) for k in kids]))
    got = [(fresh(b).name, b.description, b.getRoleName()) for b in buttons]
    if got != buttons_of(page):
        fail("buttons are %s, not %s" % (got, buttons_of(page)))
    front = buttons[2]
    checked = fresh(front).getState().contains(pyatspi.STATE_CHECKED)
    if checked != on_top:
        fail("the on-top button reports checked=%s, not %s" % (checked, on_top))
    want = [("列 %d" % (i + 1), PAGES[page]) for i in range(10)]
    got = [(fresh(c).name, c.description) for c in columns]
    if got != want:
        fail("columns are %s, not %s" % (got, want))
    for obj in kids:
        for text in (obj.name, obj.description):
            if not no_roman_numerals(text):
                fail("a Roman numeral reaches assistive technology: '%s'" % text)
    # What a column reports of its place lies within the window: a column is
    # taller than the strip, its lower part hidden below the window's edge.
    window = frame.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    for column in columns:
        box = column.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
        inside = (box.x >= window.x and box.y >= window.y
                  and box.x + box.width <= window.x + window.width
                  and box.y + box.height <= window.y + window.height)
        if not inside:
            fail("'%s' reports %s, outside the window at %s"
                 % (column.name, (box.x, box.y, box.width, box.height),
                    (window.x, window.y, window.width, window.height)))
    if "COLUMN1_TEXT" in os.environ:
        text = columns[0].queryText()
        got = (text.getText(0, -1), text.characterCount)
        want = (os.environ["COLUMN1_TEXT"], len(os.environ["COLUMN1_TEXT"]))
        if got != want:
            fail("column 1 reads %s, not %s" % (got, want))
    return buttons


def do_action(obj, name):
    action = obj.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if name not in names:
        fail("'%s' offers the actions %s, not %s" % (obj.name, names, name))
    action.doAction(names.index(name))


def pages_show(frame, page):
    def shown():
        columns = [k for k in children(frame) if k.getRoleName() == "text"]
        return all(fresh(c).description == PAGES[page] for c in columns)
    return shown


def main():
    if len(sys.argv) < 3 or sys.argv[1] not in PAGE_ARGS or sys.argv[2] not in ("0", "1"):
        print(__doc__, file=sys.stderr)
        sys.exit(2)
    page = PAGE_ARGS.index(sys.argv[1])
    on_top = sys.argv[2] == "1"
    frame = strip_frame()
    buttons = check(frame, page, on_top)
    if "FIND_LINE" in os.environ:
        line = find_line()
        states = line.getState()
        if not (states.contains(pyatspi.STATE_SHOWING) and states.contains(pyatspi.STATE_FOCUSED)):
            fail("the find line is offered, but not shown with the keyboard in it")
    for action in sys.argv[3:]:
        if action == "note":
            do_action(buttons[3], "Press")
            page = (page + 1) % len(PAGES)
            wait_until("the columns to show page %s" % PAGE_ARGS[page], pages_show(frame, page))
        elif action == "front":
            do_action(buttons[2], "Toggle")
            on_top = not on_top
            wait_until("the on-top button to report checked=%s" % on_top,
                       lambda: fresh(buttons[2]).getState().contains(pyatspi.STATE_CHECKED)
                       == on_top)
        else:
            fail("unknown action " + action)
        buttons = check(frame, page, on_top)
    print("accessible tree: page %s, on top %s" % (PAGE_ARGS[page], int(on_top)))


if __name__ == "__main__":
    main()
