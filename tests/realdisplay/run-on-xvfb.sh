#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and writes a line saying so.
#
#   run-on-xvfb.sh SUMMARY_FILE COMMAND [ARGS...]
#
# The server takes a free display number (Xvfb -displayfd), so parallel runs
# do not clash; XVFB_DISPLAY=N asks for display :N instead. SUMMARY_FILE gets
# one line: the display and the command's outcome.
set -euo pipefail

summary=$1
shift
work=$(mktemp -d)
if [ -n "${XVFB_DISPLAY:-}" ]; then
  Xvfb ":$XVFB_DISPLAY" -screen 0 1280x1024x24 -dpi 96 -nolisten tcp >"$work/log" 2>&1 &
  echo "$XVFB_DISPLAY" >"$work/display"
else
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -dpi 96 -nolisten tcp 3>"$work/display" >"$work/log" 2>&1 &
fi
server=$!
trap 'kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -rf "$work"' EXIT

# The server is ready once it accepts a client.
export DISPLAY
for _ in $(seq 1 400); do
  if [ -s "$work/display" ]; then
    DISPLAY=":$(head -n1 "$work/display")"
    xdpyinfo_ok=0
    if command -v xdpyinfo >/dev/null 2>&1; then
      xdpyinfo >/dev/null 2>&1 && xdpyinfo_ok=1
    else
      [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && xdpyinfo_ok=1
    fi
    [ "$xdpyinfo_ok" = 1 ] && break
  fi
  kill -0 "$server" 2>/dev/null || { cat "$work/log" >&2; exit 1; }
  sleep 0.05
done

status=0
"$@" || status=$?
outcome=passed
[ "$status" -eq 0 ] || outcome="FAILED ($status)"
echo "real-display tests on Xvfb $DISPLAY (xcb platform, input through XTest): $outcome" | tee "$summary"
exit "$status"
