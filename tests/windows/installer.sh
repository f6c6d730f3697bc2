#!/bin/sh
# The installer under Wine, as a candidate uses it: a silent per-user install,
# Velmora started from its desktop shortcut shows the home screen, and the
# silent uninstall removes the program but keeps the bank.
set -u
setup=$1
fail() { echo "FAIL: $*"; wine taskkill /f /im velmora.exe >/dev/null 2>&1; exit 1; }

wine "$setup" /S || fail "the installer ended with $?"
wineserver -w
local_appdata=$(wine cmd /c echo %LOCALAPPDATA% 2>/dev/null | tr -d '\r')
desktop=$(wine cmd /c echo %USERPROFILE%\\Desktop 2>/dev/null | tr -d '\r')
dir=$(winepath -u "$local_appdata\\Programs\\Velmora")
for f in velmora.exe velmora-question.exe Qt6Core.dll platforms/qwindows.dll data/crvbank.db \
         crvq/excel1/crv.exe crvq/excel400/task.ini images uninstall.exe; do
  [ -e "$dir/$f" ] || fail "not installed: $f"
done
shortcut="$desktop\\Velmora.lnk"
[ -e "$(winepath -u "$shortcut")" ] || fail "no desktop shortcut"
[ -e "$(winepath -u "$(wine cmd /c echo %APPDATA% | tr -d '\r')\\Microsoft\\Windows\\Start Menu\\Programs\\Velmora.lnk")" ] \
  || fail "no Start-menu shortcut"

wine start "$shortcut"
i=0
until xdotool search --onlyvisible --name '^Corvana$' >/dev/null 2>&1; do
  i=$((i + 1))
  [ $i -gt 60 ] && fail "the home screen did not show within 30 s"
  sleep 0.5
done
geometry=$(xdotool search --onlyvisible --name '^Corvana$' getwindowgeometry | sed -n 's/.*Geometry: //p')
[ "$geometry" = "900x600" ] || fail "home screen is $geometry, not 900x600"
wine taskkill /f /im velmora.exe >/dev/null 2>&1
wineserver -w

wine "$dir/uninstall.exe" /S "_?=$local_appdata\\Programs\\Velmora"
wineserver -w
[ -e "$dir/velmora.exe" ] && fail "velmora.exe is still there after the uninstall"
[ -e "$dir/data/crvbank.db" ] || fail "the uninstall took the bank"
[ -e "$(winepath -u "$shortcut")" ] && fail "the desktop shortcut is still there"
rm -rf "$dir"
echo "PASS: install, start from the shortcut, uninstall keeping the bank"
