#!/bin/sh
# Runs one Windows test program under Wine for CTest. Its Qt Test report is
# written to a file and printed here: Wine does not pass the program's own
# standard output through.
log=$(mktemp)
wine "$@" -o "$log,txt"
rc=$?
cat "$log"
rm -f "$log"
exit $rc
