#!/usr/bin/env bash
# Installs what is missing, builds, stages build/velmora/ and starts Velmora
# on the demo bank.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/setup.sh run
exec ./build/velmora/velmora "$@"
