#!/usr/bin/env bash
# The shell entry of the test desktop: `start` gives a desktop a shell test can use (its display,
# picture, window manager, session bus with the accessibility bus, an app), `stop` ends all of it,
# and what it cannot start fails with the reason.
set -uo pipefail

entry="$(dirname "${BASH_SOURCE[0]}")/../support/desktop/test-desktop"
failures=0
passed=0
check() { # description, command...
  local description="$1"
  shift
  if "$@" >/dev/null 2>&1; then
    passed=$((passed + 1))
  else
    echo "FAILED: $description" >&2
    failures=$((failures + 1))
  fi
}

processes_of() { # mark: the processes whose environment carries it
  grep -lzx -- "$1" /proc/[0-9]*/environ 2>/dev/null
}

if ! exports="$(timeout 240 "$entry" start --compositor on --tray present --app mousepad)"; then
  echo "FAILED: the desktop did not start" >&2
  echo "0 passed, 1 failed"
  exit 1
fi
eval "$exports"

check "the desktop has a display" xprop -root _XROOTPMAP_ID
check "the root names the picture's pixmap" bash -c 'xprop -root _XROOTPMAP_ID | grep -q "pixmap id # 0x"'
check "the picture is kept as a file" test -s "$VORN_TEST_DESKTOP_PICTURE"
check "openbox manages the screen" bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id # 0x"'
check "the session bus names the accessibility bus" bash -c \
  'dbus-send --print-reply=literal --reply-timeout=5000 --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress | grep -q "unix:"'
check "mousepad runs" kill -0 "${VORN_TEST_DESKTOP_MOUSEPAD_PID:-0}"
check "mousepad's window is shown" bash -c "xwininfo -id ${VORN_TEST_DESKTOP_MOUSEPAD_WINDOW:-0} | grep -q IsViewable"
check "the home is the desktop's own" bash -c '[[ "$HOME" == "$VORN_TEST_DESKTOP_FOLDER"/* ]]'

mark="$VORN_TEST_DESKTOP_PROCESS_MARK"
folder="$VORN_TEST_DESKTOP_FOLDER"
check "the desktop's processes run" test -n "$(processes_of "$mark")"
check "stop ends the desktop" "$entry" stop
check "no process of the desktop is left" test -z "$(processes_of "$mark")"
check "the desktop's folder is removed" test ! -e "$folder"

check "an unknown app is refused" bash -c "! '$entry' start --app no-such-app"
check "a refused start names what it did not understand" bash -c "'$entry' start --app no-such-app 2>&1 | grep -q no-such-app"

echo "$passed passed, $failures failed"
[ "$failures" -eq 0 ]
