#!/usr/bin/env bash
# Start-up time of the desktop program to its first shown window, measured from outside:
# the program is started on a virtual display and the clock stops when the window titled
# "Kalvorin" is mapped (xdotool polls the X server). The program runs unchanged. Prints
# each run in milliseconds and the median.
#   tests/gui/startup_time.sh [program] [runs]
set -euo pipefail
program="${1:-build/bin/kalvorin}"
runs="${2:-10}"
display=":$((90 + RANDOM % 9))"

Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 100); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.05; done

times=()
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  DISPLAY="$display" "$program" >/dev/null 2>&1 &
  pid=$!
  until DISPLAY="$display" xdotool search --onlyvisible --name '^Kalvorin$' >/dev/null 2>&1; do :; done
  end=$(date +%s%N)
  times+=($(( (end - start) / 1000000 )))
  kill "$pid"
  wait "$pid" 2>/dev/null || true
done
printf '%s ms\n' "${times[@]}"
printf '%s\n' "${times[@]}" | sort -n | awk '{a[NR]=$1} END {m = (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2; print "median " m " ms"}'
