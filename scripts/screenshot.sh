#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Makes the README's picture of the strip: the built program in its own Xvfb
# with openbox, a few Japanese and ASCII snippets typed into its columns, the
# strip cut out of the screen with its frame.
# Usage: scripts/screenshot.sh [PATH-TO-norbea] [OUT.png]
#        (defaults: build/default/src/norbea, docs/screenshot.png)
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/window-geometry.sh"
bin=$(realpath "${1:-$root/build/default/src/norbea}")
out=$(realpath -m "${2:-$root/docs/screenshot.png}")
[ -x "$bin" ] || { echo "screenshot: no program at $bin (build it first)" >&2; exit 1; }

if [ -z "${NORBEA_SCREENSHOT_DISPLAY:-}" ]; then
  NORBEA_SCREENSHOT_DISPLAY=1 exec "$root/scripts/with-xvfb.sh" "$0" "$bin" "$out"
fi

# A folder of its own, so that no settings file beside the program applies.
work=$(mktemp -d /tmp/norbea-shot.XXXXXX)
pid=""
cleanup() {
  # The strip ends (and writes what it keeps in its folder) before the folder
  # goes and before its X server does.
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
cp "$bin" "$work/norbea"
(cd "$work" && exec ./norbea) &
pid=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name 'ノルベア（簡易版）' | head -n 1) ||
  { echo "screenshot: the strip did not appear" >&2; exit 1; }
sleep 0.5

# Raised a little, so that a few lines of each column show.
xdotool windowmove "$wid" 24 24 windowsize "$wid" 907 64
sleep 0.5

snippets=(
  "お世話になっております。"
  "よろしくお願いいたします。"
  "東京都千代田区丸の内1-1-1"
  "TEL 03-1234-5678"
  "user@example.com"
  "ありがとうございました。"
  "https://example.org/"
  "ご確認ください。"
  "Best regards,"
  "以上、ご報告まで。"
)
for i in "${!snippets[@]}"; do
  # The middle of column i, in the client area's pixels.
  xdotool mousemove --window "$wid" $((104 + 80 * i + 40)) 30 click 1
  sleep 0.2
  text=${snippets[$i]}
  if LC_ALL=C.UTF-8 grep -q '^[ -~]*$' <<<"$text"; then
    xdotool type --delay 20 "$text"
  else
    # xdotool types characters beyond the keyboard's by remapping a key for
    # each, which loses some; Japanese goes in through the clipboard.
    printf "%s" "$text" | xclip -selection clipboard -i 2>/dev/null
    xdotool key --clearmodifiers ctrl+v
  fi
  sleep 0.3
done
# Leave column 0 with the focus, its whole text selected as a press leaves it.
xdotool mousemove --window "$wid" 144 30 click 1
xdotool mousemove 1500 850
sleep 0.5

read -r x y w h < <(outer_geometry "$wid")
import -window root "$work/screen.png"
mkdir -p "$(dirname "$out")"
convert "$work/screen.png" -crop "${w}x${h}+${x}+${y}" +repage -strip "$out"
echo "$out"
