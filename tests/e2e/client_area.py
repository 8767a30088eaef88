#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Prints the running strip's client area, WIDTH HEIGHT in the strip's own
(device-independent) pixels, as AT-SPI reports the strip window's extents:
the window Qt draws in, its frame and title bar left out, on any platform.
Waits (bounded) for the strip to be in the AT-SPI tree."""
from accessible_tree import strip_frame

import pyatspi

box = strip_frame().queryComponent().getExtents(pyatspi.WINDOW_COORDS)
print(box.width, box.height)
