#!/usr/bin/env bash
# The same set-up as run.sh, then every test (under Xvfb: some tests need a
# real display for embedded windows).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh
cd build
xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" ctest --output-on-failure "$@"
