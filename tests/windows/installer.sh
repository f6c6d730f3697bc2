#!/bin/sh
# The installer under Wine, as a candidate uses it: a silent per-user install
# with its entry in the system's program list (name, publisher, version, size,
# uninstall command), Velmora started from its desktop shortcut shows the home
# screen, and the silent uninstall removes the program and its entry but keeps
# the bank. Then the installer's own pages, in Chinese, by keyboard: 安装 on
# the first page, 完成 on the last with 运行 Velmora ticked starts Velmora.
#   installer.sh <velmora-setup.exe> <version>
set -u
setup=$1
version=$2
fail() { echo "FAIL: $*"; wine taskkill /f /im velmora.exe >/dev/null 2>&1; exit 1; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Velmora'
# A value of the uninstall entry as `reg query` prints it (empty when missing).
value() {
  wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' | sed -n "s/^ *$1 *REG_[A-Z_]* *//p"
}
# The visible windows titled exactly so (UTF-8, as _NET_WM_NAME has it;
# xdotool's own name search sees only the Latin-1 WM_NAME).
titled() {
  for w in $(xdotool search --onlyvisible --name . 2>/dev/null); do
    [ "$(xprop -id "$w" _NET_WM_NAME 2>/dev/null)" = "_NET_WM_NAME(UTF8_STRING) = \"$1\"" ] && echo "$w"
  done
}
waitForWindow() { # <title> <seconds>
  i=0
  until [ -n "$(titled "$1")" ]; do
    i=$((i + 1))
    [ $i -gt $(($2 * 2)) ] && return 1
    sleep 0.5
  done
}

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

# The entry of the system's program list.
[ "$(value DisplayName)" = "Velmora" ] || fail "DisplayName is '$(value DisplayName)'"
[ "$(value Publisher)" = "Velmora" ] || fail "Publisher is '$(value Publisher)'"
[ "$(value DisplayVersion)" = "$version" ] || fail "DisplayVersion is '$(value DisplayVersion)', not $version"
[ "$(value UninstallString)" = "\"$local_appdata\\Programs\\Velmora\\uninstall.exe\"" ] \
  || fail "UninstallString is '$(value UninstallString)'"
size=$(value EstimatedSize)
[ -n "$size" ] || fail "no EstimatedSize"
size=$((size))
actual=$(du -sk --apparent-size "$dir" | cut -f1)
[ "$size" -ge $((actual * 9 / 10)) ] && [ "$size" -le $((actual * 11 / 10)) ] \
  || fail "EstimatedSize is $size KiB, the folder $actual KiB"

wine start "$shortcut"
waitForWindow Corvana 30 || fail "the home screen did not show within 30 s"
geometry=$(xdotool getwindowgeometry "$(titled Corvana | head -1)" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "900x600" ] || fail "home screen is $geometry, not 900x600"
wine taskkill /f /im velmora.exe >/dev/null 2>&1
wineserver -w

wine "$dir/uninstall.exe" /S "_?=$local_appdata\\Programs\\Velmora"
wineserver -w
[ -e "$dir/velmora.exe" ] && fail "velmora.exe is still there after the uninstall"
[ -e "$dir/data/crvbank.db" ] || fail "the uninstall took the bank"
[ -e "$(winepath -u "$shortcut")" ] && fail "the desktop shortcut is still there"
wine reg query "$key" >/dev/null 2>&1 && fail "the uninstall entry is still there"
rm -rf "$dir"

# The pages. A Chinese locale gives Wine's dialogs fonts with Chinese glyphs.
LANG=zh_CN.UTF-8 LC_ALL=zh_CN.UTF-8 wine "$setup" &
# Its title as the Chinese language file gives it, with the trailing space.
waitForWindow 'Velmora 安装 ' 30 || fail "no installer window titled 'Velmora 安装'"
window=$(titled 'Velmora 安装 ' | head -1)
# Into its title band (the keyboard follows the click), then 安装.
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 40)) $((Y + 20)) click 1
xdotool key Return
# The last page comes once the files are in; 完成(F) there (by its key: the
# focus is on the ticked 运行 Velmora box, where Wine's Return does nothing).
i=0
while [ -n "$(titled 'Velmora 安装 ')" ]; do
  i=$((i + 1))
  [ $i -gt 60 ] && fail "the installer did not finish within 60 s"
  [ -e "$dir/uninstall.exe" ] && xdotool key alt+f
  sleep 1
done
waitForWindow Corvana 30 || fail "完成 with 运行 Velmora ticked did not start Velmora"
wine taskkill /f /im velmora.exe >/dev/null 2>&1
wineserver -w
wine "$dir/uninstall.exe" /S "_?=$local_appdata\\Programs\\Velmora"
wineserver -w
rm -rf "$dir"
echo "PASS: install, program list entry, start from the shortcut, uninstall keeping the bank, the pages"
