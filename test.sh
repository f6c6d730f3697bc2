#!/usr/bin/env bash
# The same set-up as run.sh, then every test, four at a time: the tests that
# need a real display start an X server of their own, and most of them spend
# their time waiting on windows rather than on the processors.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cd build
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure -j4 "$@"
