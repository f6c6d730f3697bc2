#!/usr/bin/env bash
# The Debian package as a user meets it: built by CPack, checked by lintian,
# desktop-file-validate and appstreamcli, unpacked into a read-only root and
# run from there by ordinary users. Each user's progress lands in their own
# folder, a rebuilt package's new picture shows while the progress stays,
# --backup copies a bank in use, --restore refuses a damaged file.
#   package.sh <build folder>     (root, under an X server: ctest runs it in xvfb-run)
set -uo pipefail
build=$(cd "$1" && pwd)
[ "$(id -u)" = 0 ] || { echo "SKIP: needs root to run the package as other users"; exit 77; }
for tool in cpack lintian desktop-file-validate appstreamcli dpkg-deb setpriv sqlite3 xdotool import convert identify; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done

work=$(mktemp -d)
chmod 755 "$work" # the users reach their homes and the root through it
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null; done
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() { # check <what> <command...>
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
step() { echo "---- $*"; }

step "build and lint the package"
(cd "$build" && cpack -G DEB -B "$work/out" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/out/velmora_*.deb)
lintian --no-tag-display-limit --display-info "$deb" >"$work/lintian.log" 2>&1
check "lintian finds no errors or warnings" bash -c "! grep -E '^[EW]:' '$work/lintian.log'"
# Built with Debian's usual hardening flags: fortified functions, relro and bindnow.
check "lintian finds the programs hardened" bash -c "! grep -E 'hardening-' '$work/lintian.log'"
grep -E '^[EW]:|hardening-' "$work/lintian.log" | head -20
check "Depends names the Qt libraries and the SQLite driver" \
  bash -c "dpkg-deb -f '$deb' Depends | grep -q libqt6widgets6 && dpkg-deb -f '$deb' Depends | grep -q libqt6sql6-sqlite"

root=$work/root
dpkg-deb -x "$deb" "$root"
check "desktop entry is valid" desktop-file-validate "$root/usr/share/applications/cn.velmora.velmora.desktop"
appstreamcli validate --pedantic --no-net "$root/usr/share/metainfo/cn.velmora.velmora.metainfo.xml" >"$work/appstream.log" 2>&1
check "AppStream metainfo passes the pedantic check" bash -c "! grep -E '^[EWIP]:' '$work/appstream.log'"
grep -E '^[EWIP]:' "$work/appstream.log" | head -10
check "the desktop entry names the home screen's window class" \
  grep -qx 'StartupWMClass=Velmora' "$root/usr/share/applications/cn.velmora.velmora.desktop"
check "the metainfo launches that desktop entry" \
  grep -q '<launchable type="desktop-id">cn.velmora.velmora.desktop</launchable>' "$root/usr/share/metainfo/cn.velmora.velmora.metainfo.xml"
for size in 16 32 48 256; do
  check "icon ${size}x${size}" test "$(identify -format %wx%h "$root/usr/share/icons/hicolor/${size}x${size}/apps/velmora.png")" = "${size}x${size}"
done
check "velmora(1) is there" test -s "$root/usr/share/man/man1/velmora.1.gz"
check "/usr/bin/velmora starts the program folder's program" \
  test "$(readlink "$root/usr/bin/velmora")" = /opt/velmora/velmora

# The installed folder as an ordinary user finds it: nothing in it writable.
opt=$root/opt/velmora
relocate() { # the package's absolute link, made to point into this root
  ln -sfn "$opt/velmora" "$root/usr/bin/velmora"
  chmod -R a-w "$root"
}
relocate

# Users: their own home, runtime folder and a key to the X server.
xauth_file=$work/xauthority
cp "${XAUTHORITY:-/dev/null}" "$xauth_file" 2>/dev/null || : >"$xauth_file"
chmod 644 "$xauth_file"
make_user() { # make_user <uid>
  mkdir -p "$work/home$1" "$work/run$1"
  chown "$1:$1" "$work/home$1" "$work/run$1"
  chmod 700 "$work/run$1"
}
user_prefix() { # user_prefix <uid>: sets `prefix` to run a command as that user
  prefix=(setpriv --reuid="$1" --regid="$1" --clear-groups
    env -i PATH=/usr/bin:/bin HOME="$work/home$1" XDG_RUNTIME_DIR="$work/run$1" DISPLAY="$DISPLAY"
    XAUTHORITY="$xauth_file" LANG=C.UTF-8)
}
as_user() { # as_user <uid> <command...>
  user_prefix "$1"; shift
  "${prefix[@]}" "$@"
}
bank_of() { echo "$work/home$1/.local/share/velmora/data/crvbank.db"; }
zt() { sqlite3 "$(bank_of "$1")" "SELECT zt FROM sbsti WHERE th = '$2'"; }
start_shell() { # start_shell <uid>: the trainer, until its home screen is mapped
  user_prefix "$1"
  "${prefix[@]}" "$root/usr/bin/velmora" >"$work/shell$1.log" 2>&1 & # $! is the trainer itself
  shell_pid=$!
  pids+=("$shell_pid")
  for _ in $(seq 100); do
    xdotool search --onlyvisible --pid "$shell_pid" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
stop_shell() {
  kill "$shell_pid" 2>/dev/null
  wait "$shell_pid" 2>/dev/null
}
# The sample question program as the shell starts it (the user's program
# folder path, not the installed one), answering question <th> right.
answer() { # answer <uid> <th>
  local th=$2 right
  right=$(sed -n 's/^answer=//p' "$opt/crvq/excel$th/task.ini")
  user_prefix "$1"
  "${prefix[@]}" "$work/home$1/.local/share/velmora/crvq/excel$th/crv" --answer "$right" >/dev/null 2>&1 &
  local pid=$!
  for _ in $(seq 100); do
    [ "$(zt "$1" "$th" 2>/dev/null)" = "已完成" ] && break
    sleep 0.1
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ "$(zt "$1" "$th")" = "已完成" ]
}
# Colour of one pixel of the screen, as ImageMagick names it.
pixel() { import -window root -crop "1x1+$1+$2" -depth 8 txt:- 2>/dev/null | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
home_origin() {
  local id
  id=$(xdotool search --onlyvisible --pid "$shell_pid" | head -1)
  eval "$(xdotool getwindowgeometry --shell "$id")"
  echo "$X $Y"
}

step "first user: home screen from the read-only install, progress in their home"
make_user 4001
make_user 4002
check "home screen opens" start_shell 4001
check "the user's bank is a copy of their own" test -f "$(bank_of 4001)" -a ! -L "$(bank_of 4001)"
check "pictures are the installed ones (linked)" test -L "$work/home4001/.local/share/velmora/images"
check "a practice answer lands in the user's bank" answer 4001 1
check "the installed bank is untouched" test -z "$(sqlite3 "$opt/data/crvbank.db" "SELECT zt FROM sbsti WHERE th = '1'")"

step "--backup while the trainer runs and a question is being answered"
check "a second question answered" answer 4001 2
check "--backup succeeds" as_user 4001 "$root/usr/bin/velmora" --backup "$work/home4001/backup.db"
check "the backup is there" test -s "$work/home4001/backup.db"
check "the backup passes the integrity check" test "$(sqlite3 "$work/home4001/backup.db" 'PRAGMA integrity_check')" = ok
check "the backup holds the latest answer" \
  test "$(sqlite3 "$work/home4001/backup.db" "SELECT zt FROM sbsti WHERE th = '2'")" = "已完成"
check "the backup carries the records' part" \
  test "$(sqlite3 "$work/home4001/backup.db" "SELECT count(*) FROM velmora_backup WHERE part = 'records'")" = 1
check "the backup is for its owner only" test "$(stat -c %a "$work/home4001/backup.db")" = 600
stop_shell

step "--restore of a damaged file is refused and changes nothing"
head -c 300000 /dev/urandom >"$work/home4001/damaged.db"
chown 4001:4001 "$work/home4001/damaged.db"
before=$(sha256sum <"$(bank_of 4001)") || before=missing
as_user 4001 "$root/usr/bin/velmora" --restore "$work/home4001/damaged.db" >"$work/restore.out" 2>&1
check "--restore exits with a failure" test $? -ne 0
check "and says why" grep -q "不是可用的题库" "$work/restore.out"
check "in Chinese, naming no temporary file and none of SQLite's English" \
  bash -c "! sed 's#$work/home4001/damaged.db##; s/Velmora//g' '$work/restore.out' | grep -qE '[A-Za-z]{3,}'"
cat "$work/restore.out"
check "the bank is unchanged" test "$before" = "$(sha256sum <"$(bank_of 4001)")"

step "second user: a bank of their own"
check "home screen opens" start_shell 4002
check "their bank starts from the installed one" test -f "$(bank_of 4002)" -a -z "$(zt 4002 1)"
stop_shell
check "the first user's progress is still theirs" test "$(zt 4001 1)" = "已完成"

step "a rebuilt package with a changed picture"
chmod -R u+w "$root"
raw=$work/raw
dpkg-deb -R "$deb" "$raw"
convert -size 860x575 xc:'#FF00FF' "$raw/opt/velmora/images/nav_bg.jpg"
sed -i 's/^Version: .*/&.1/' "$raw/DEBIAN/control"
dpkg-deb --root-owner-group -b "$raw" "$work/upgrade.deb" >/dev/null
rm -rf "$root"
dpkg-deb -x "$work/upgrade.deb" "$root"
relocate
check "home screen opens after the upgrade" start_shell 4001
sleep 1
read -r hx hy < <(home_origin)
colour=$(pixel $((hx + 20)) $((hy + 300)))
[ -n "${VELMORA_SHOTS:-}" ] && import -window root "$VELMORA_SHOTS/package-upgrade.png"
check "the new picture shows (pixel $colour)" bash -c "[[ '$colour' =~ ^#F[0-9A-F]0[0-9A-F]F[0-9A-F]$ ]]"
check "the progress is kept" test "$(zt 4001 1)" = "已完成" -a "$(zt 4001 2)" = "已完成"
stop_shell

echo "$failures failure(s)"
[ "$failures" = 0 ]
