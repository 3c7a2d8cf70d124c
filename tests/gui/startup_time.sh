#!/usr/bin/env bash
# Start-up time of the desktop program to its first shown window, measured from outside
# with the program unchanged: on a virtual display, xev watches the root window, the
# clock starts just before the program is started and stops at the first MapNotify, the
# X server's report that a top-level window was mapped (the program maps nothing before
# its main window). With a window manager (e.g. openbox) as the third argument, it runs on
# the display first, and the window counted is the frame it maps around the program's.
# Prints each run in milliseconds and the median.
#   tests/gui/startup_time.sh [program] [runs] [window-manager]
set -euo pipefail
program="${1:-build/bin/kalvorin}"
runs="${2:-10}"
manager="${3:-}"
display=":$((90 + RANDOM % 9))"

Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
wm=""
trap 'kill $wm "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done
if [ -n "$manager" ]; then
  DISPLAY="$display" "$manager" >/dev/null 2>&1 &
  wm=$!
  # A manager announces itself on the root window (EWMH) once it manages the screen.
  for _ in $(seq 100); do
    xprop -display "$display" -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
fi

times=()
for _ in $(seq "$runs"); do
  exec 3< <(exec stdbuf -oL xev -display "$display" -root -event substructure)
  watcher=$!
  # xev announces nothing when it is ready; give it time to select its events.
  sleep 0.3
  start=$(date +%s%N)
  DISPLAY="$display" "$program" >/dev/null 2>&1 &
  pid=$!
  while read -r line <&3; do
    if [[ $line == MapNotify* ]]; then end=$(date +%s%N); break; fi
  done
  times+=($(( (end - start) / 1000000 )))
  kill "$pid" "$watcher" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  exec 3<&-
done
printf '%s ms\n' "${times[@]}"
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; print "median " m " ms"}'
