#!/usr/bin/env bash
# Renews the README's screenshots (docs/screenshots/) from the running
# program under Xvfb: the person tests drive the screens and save them
# (VELMORA_SHOTS), this picks the ones the README shows.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
shots=$(mktemp -d)
trap 'rm -rf "$shots"' EXIT
for test in test_person_keyboard test_exam_end_to_end; do
  VELMORA_SHOTS=$shots xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" "build/tests/$test" >/dev/null
done
mkdir -p docs/screenshots
pick() { # pick <saved shot> <README name>: the screen without the empty desktop around it
  convert "$shots/$1.png" -trim +repage "docs/screenshots/$2.png"
}
pick keyboard-TFrm_Navigation-Img_Chapter home
pick keyboard-TFrm_Main-ListView1 chapters
pick keyboard-TFrm_Problem-Btn_Sc_Problem practice
pick e2e-1-exam-window exam
pick e2e-4-result result
ls -l docs/screenshots
