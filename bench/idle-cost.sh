#!/usr/bin/env bash
# What the running program costs while nothing happens, on the test desktop (tests/support/desktop/
# README.md) with a window manager and a compositor: the share of one core it used over a stretch
# (30 s unless told), from its user and system ticks in /proc/<pid>/stat, for each design in turn:
#
#   ring page     the settings window in front on its ring page, the live preview showing
#   effects page  the settings window in front on its Effects page
#   background    the ring page with another window (mousepad) in front
#   ring open     a ring held open over the desktop, the pointer resting on a seat
#   tray only     the program started as at login, no window shown
#
#   bench/idle-cost.sh [--designs "console chrome ..."] [--states "ring-page ring-open ..."]
#                      [--seconds N] [--build DIR] [--out DIR] [--perf]
#
# --build is build/release unless told (it needs its `vorn` and tests/desktop/desktop-host). The table
# is printed and kept in the results folder (bench-results/idle unless told) with each program's log.
# --states measures only those (ring-page, effects-page, background, ring-open, tray-only; the others
# show "-"). --perf records each measured stretch with perf (call chains from DWARF) into
# <design>-<state>.perf.data beside the table; perf's own work then counts in the figures.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

designs="original chrome obsidian ceramic halo console dial solaris"
seconds=30
build="build/release"
out="bench-results/idle"
states="ring-page effects-page background ring-open tray-only"
perf=0
while [ $# -gt 0 ]; do
  case "$1" in
    --designs) designs="$2"; shift 2 ;;
    --seconds) seconds="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --states) states="$2"; shift 2 ;;
    --perf) perf=1; shift ;;
    *) sed -n '2,21p' "$0" >&2; exit 2 ;;
  esac
done
[[ "$seconds" =~ ^[0-9]+$ ]] && [ "$seconds" -ge 1 ] && [ "$seconds" -le 600 ] || { echo "idle-cost: --seconds is 1 to 600" >&2; exit 2; }
for d in $designs; do
  case "$d" in original|chrome|obsidian|ceramic|halo|console|dial|solaris) ;; *) echo "idle-cost: no design is called $d" >&2; exit 2 ;; esac
done
for s in $states; do
  case "$s" in ring-page|effects-page|background|ring-open|tray-only) ;; *) echo "idle-cost: no state is called $s" >&2; exit 2 ;; esac
done
measured() { [[ " $states " == *" $1 "* ]]; }

vorn="$root/$build/vorn"
export VORN_DESKTOP_HOST="$root/$build/tests/desktop/desktop-host"
for program in "$vorn" "$VORN_DESKTOP_HOST"; do
  [ -x "$program" ] || { echo "idle-cost: $program is not built (cmake --build $build --target vorn vorn_desktop_host)" >&2; exit 1; }
done
tools="xdotool xwd python3"
[ "$perf" = 1 ] && tools+=" perf"
for tool in $tools; do command -v "$tool" >/dev/null || { echo "idle-cost: $tool is missing" >&2; exit 1; }; done

run="$out/$(date -u +%H%M%S)"
mkdir -p "$run"
eval "$(tests/support/desktop/test-desktop start --wm openbox --compositor on --app mousepad)"
vorn_pid=""
stop_program() {
  [ -n "$vorn_pid" ] || return 0
  kill -TERM "$vorn_pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$vorn_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$vorn_pid" 2>/dev/null || true
  wait "$vorn_pid" 2>/dev/null || true
  vorn_pid=""
}
finish() {
  stop_program
  tests/support/desktop/test-desktop stop || true
}
trap finish EXIT

log="$XDG_STATE_HOME/vorn/Vorn.log"
count() { local n; n=$(grep -c "$1" "$log" 2>/dev/null) || true; echo "${n:-0}"; }
wait_count() { # text, count, seconds
  local waited=0
  while [ "$(count "$1")" -lt "$2" ]; do
    kill -0 "$vorn_pid" 2>/dev/null || { echo "idle-cost: the program ended" >&2; exit 1; }
    [ "$waited" -ge $(($3 * 10)) ] && { echo "idle-cost: no \"$1\" within $3 s" >&2; exit 1; }
    sleep 0.1
    waited=$((waited + 1))
  done
}

# One ring of eight seats in the design measured, on Ctrl+Alt+1.
write_config() {
  local slots="" s
  for s in 0 1 2 3 4 5 6 7; do
    slots+="${slots:+, }{\"id\": \"00000000-0000-4000-8000-00000000000$s\", \"title\": \"Seat $s\", \"kind\": \"link\","
    slots+=" \"target\": \"https://example.org/$s\", \"icon\": {\"symbol\": {\"_0\": \"star\"}}}"
  done
  mkdir -p "$XDG_CONFIG_HOME/vorn" "$XDG_STATE_HOME/vorn"
  printf '{"vorn.hasSeenIntroduction": true, "vorn.appRingsDecided": true, "configuration": {"groups": [%s]}}\n' \
    "{\"id\": \"00000000-0000-4000-9000-000000000001\", \"name\": \"$1\", \"symbol\": \"circle\", \"hasShortcut\": true,
      \"keystroke\": {\"keyCode\": 18, \"modifiers\": 786432}, \"layers\": [{\"slots\": [$slots]}],
      \"appearanceOverride\": {\"theme\": \"$1\"}}" >"$XDG_CONFIG_HOME/vorn/defaults.json"
}

start_program() { # design, arguments...
  local design="$1"
  shift
  write_config "$design"
  local warm; warm=$(count "first ring prewarmed")
  env QT_QPA_PLATFORM=xcb "$vorn" "$@" >>"$run/$design-output.txt" 2>&1 &
  vorn_pid=$!
  wait_count "first ring prewarmed" $((warm + 1)) 120
  sleep 3
}

# The program's clock ticks so far (user and system, then system alone).
ticks() { awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "/proc/$vorn_pid/stat"; }
system_ticks() { awk '{ sub(/^.*\) /, ""); print $13 }' "/proc/$vorn_pid/stat"; }
# Ticks counted from $1 to $2 over the stretch, as per cent of one core.
percent() { awk -v a="$1" -v b="$2" -v hz="$(getconf CLK_TCK)" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * (b - a) / hz / s }'; }
# The share of one core, in per cent, the program used over the stretch.
share() { # design, state
  local before after
  if ! measured "$2"; then echo "-"; return; fi
  before=$(ticks)
  local system_before; system_before=$(system_ticks)
  if [ "$perf" = 1 ]; then
    perf record -q --call-graph dwarf,32768 -F 2000 -p "$vorn_pid" -o "$run/$1-$2.perf.data" -- sleep "$seconds" >/dev/null 2>&1
  else
    sleep "$seconds"
  fi
  after=$(ticks)
  # The kernel's part of it, kept beside the table.
  echo "$(percent "$system_before" "$(system_ticks)") % of a core in the kernel" >"$run/$1-$2.system.txt"
  echo -n "$(percent "$before" "$after") %"
}

# The pill of a page, clicked until the page shows: a click right after another can be swallowed.
# The window's top-left corner on the screen, as X and Y (xdotool's geometry counts the frame in twice).
corner() { xwininfo -id "$1" | awk '/Absolute upper-left X/ {print "X=" $4} /Absolute upper-left Y/ {print "Y=" $4}'; }
header() { # window: the page's title under the bar, away from the ring's preview
  local X Y
  eval "$(corner "$1")"
  xwd -root -silent | python3 -c '
import hashlib, struct, sys
data = sys.stdin.buffer.read()
fields = struct.unpack(">25I", data[:100])
start, step, line = fields[0] + fields[19] * 12, fields[11] // 8, fields[12]
x, y = int(sys.argv[1]), int(sys.argv[2])
crop = b"".join(data[start + r * line + x * step:start + r * line + (x + 400) * step] for r in range(y, y + 60))
print(hashlib.md5(crop).hexdigest())' "$((X + 290))" "$((Y + 80))"
}
turn_page() { # window, x of the pill
  local before tries
  before=$(header "$1")
  for tries in 1 2 3 4 5; do
    click_at "$1" "$2" 28
    sleep 1.5
    [ "$(header "$1")" != "$before" ] && return 0
  done
  echo "idle-cost: the page did not turn" >&2
  return 1
}
settings_window() { xdotool search --sync --onlyvisible --classname --limit 1 vorn 2>/dev/null | head -1; }
# A point of the settings window, from its top-left corner.
click_at() { # window, x, y
  local X Y
  eval "$(corner "$1")"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
}

printf '| design | ring page | effects page | background | ring open | tray only |\n|---|---|---|---|---|---|\n' | tee "$run/table.md"
for d in $designs; do
  start_program "$d"
  window=$(settings_window)
  [ -n "$window" ] || { echo "idle-cost: no settings window for $d" >&2; exit 1; }
  xdotool windowactivate --sync "$window" 2>/dev/null || true
  click_at "$window" 381 28 # the ring page's pill (the page it opens on)
  sleep 3
  ring_page=$(share "$d" ring-page)
  turn_page "$window" 449 # the Effects page's pill
  sleep 3
  effects_page=$(share "$d" effects-page)
  turn_page "$window" 381
  sleep 2
  xdotool windowactivate --sync "$VORN_TEST_DESKTOP_MOUSEPAD_WINDOW" 2>/dev/null || xdotool windowactivate "$VORN_TEST_DESKTOP_MOUSEPAD_WINDOW"
  sleep 3
  background=$(share "$d" background)
  # The ring at the middle of the screen, the pointer then resting on the seat left of the hub.
  read -r screen_w screen_h < <(xdotool getdisplaygeometry)
  shown=$(count "DUZI SHOWN")
  xdotool mousemove $((screen_w / 2)) $((screen_h / 2))
  xdotool key ctrl+alt+1
  wait_count "DUZI SHOWN" $((shown + 1)) 30
  xdotool mousemove $((screen_w / 2 - 105)) $((screen_h / 2))
  sleep 3
  ring_open=$(share "$d" ring-open)
  xdotool key Escape
  stop_program
  cp "$log" "$run/$d-settings.log" 2>/dev/null || true
  tray_only=-
  if measured tray-only; then
    start_program "$d" --login
    tray_only=$(share "$d" tray-only)
    stop_program
    cp "$log" "$run/$d-tray.log" 2>/dev/null || true
  fi
  printf '| %s | %s | %s | %s | %s | %s |\n' "$d" "$ring_page" "$effects_page" "$background" "$ring_open" "$tray_only" | tee -a "$run/table.md"
done
echo "idle-cost: kept in $run"
