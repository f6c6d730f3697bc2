#!/bin/sh
# Runs one test on an X server of its own, with openbox managing its windows:
# some faults (restoring, dragging) appear only under a window manager.
set -u
# Its own runtime folder too, for the single-instance lock and socket.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/velmora-test-XXXXXX") || exit 1
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" sh -c '
  openbox --sm-disable >/dev/null 2>&1 &
  wm=$!
  # The manager has taken the screen once it names its check window.
  i=0
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; do
    i=$((i + 1))
    [ $i -gt 200 ] && { echo "openbox did not start" >&2; kill $wm 2>/dev/null; exit 1; }
    sleep 0.05
  done
  "$@"
  rc=$?
  kill $wm 2>/dev/null
  exit $rc' sh "$@"
rc=$?
rm -rf "$runtime"
exit $rc
