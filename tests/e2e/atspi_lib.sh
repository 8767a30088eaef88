# SPDX-License-Identifier: MIT
# An accessibility bus of the test's own, in the session bus the test runs
# in (dbus-run-session), sourced after lib.sh. start_accessibility_bus
# returns once the bus is up; it ends with the test.
start_accessibility_bus() {
  local launcher="" l
  for l in /usr/libexec/at-spi-bus-launcher /usr/lib/at-spi2-core/at-spi-bus-launcher; do
    [ -x "$l" ] && launcher=$l && break
  done
  [ -n "$launcher" ] || fail "no at-spi-bus-launcher (package at-spi2-core)"
  "$launcher" --launch-immediately >/dev/null 2>&1 &
  ATSPI_LAUNCHER_PID=$!
  trap 'cleanup_e2e; kill "$ATSPI_LAUNCHER_PID" 2>/dev/null || true' EXIT
  wait_for 10 accessibility_bus_is_up || fail "the accessibility bus did not come up"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
}
accessibility_bus_is_up() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.NameHasOwner string:org.a11y.Bus 2>/dev/null | grep -q 'boolean true'
}
