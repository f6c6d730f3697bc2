#!/bin/sh
# Runs one test on an X server of its own, so that tests can run side by
# side: each has its own keyboard focus, pointer and window stacking, and its
# own runtime folder for the single-instance lock and socket.
set -u
runtime=$(mktemp -d "${TMPDIR:-/tmp}/velmora-test-XXXXXX") || exit 1
chmod 700 "$runtime"
XDG_RUNTIME_DIR=$runtime xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "$@"
rc=$?
rm -rf "$runtime"
exit $rc
