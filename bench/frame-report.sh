#!/usr/bin/env bash
# Frames and memory of the running program on the test desktop (tests/support/desktop/README.md),
# driven through X as a person would: the hot key opens a ring at the pointer, the pointer runs over
# every seat, rests on a seat that opens a fan and moves off it, Escape closes the ring.
#
#   bench/frame-report.sh frames [--scale 1|2] [--openings N] [--designs "halo dial ..."] [--rest SECONDS]
#       Each design's ring opened N times (3 unless told): the program's own frame report
#       (VORN_FRAME_STATS=1) for each opening, hover sweep, fan open and fan close, as a table of
#       median / p95 / worst milliseconds from tick to pixels handed to X and frames dropped (the
#       refreshes that showed no new frame when the content wanted one: a ring ticking at 30 Hz
#       leaves every other refresh alone), ranges over the openings, and the program's CPU seconds
#       over each design's openings. With --rest SECONDS, no ring is shown for that long before each
#       opening after the first (past the minute after which the program lets its kept pictures go,
#       the opening a user meets who opens a ring now and then).
#   bench/frame-report.sh memory --design NAME [--scale 1|2] [--openings N] [--idle SECONDS]
#       One program, one design: resident memory after N openings (20 unless told), then after each
#       idle mark (70 and 600 seconds unless told: --idle "70 600"), with the share of a core the
#       program used since the mark before.
#
# With VORN_BENCH_PERF=1 in the environment each program runs under `perf record` (<design>.perf in
# the results folder); with VORN_BENCH_PERF=dwarf its callers are unwound from the stack's copy, as a
# build without frame pointers needs (larger files, half the samples a second), and the samples are
# stamped with the wall clock, so a stretch of Vorn.log's lines can be cut out with `perf report
# --time START,END` (seconds since 1970). Common options:
# --build DIR (build/release unless told; needs its `vorn` and tests/desktop/desktop-host),
# --compositor on|off (on), --out DIR (bench-results/frames).
# Scale 2 is a display Qt reads as two device pixels to a point (QT_SCALE_FACTOR=2), as an X desktop
# with Xft.dpi 192 is; the ring is then drawn with four times the pixels.
set -euo pipefail
cd "$(dirname "$0")/.."
root="$PWD"

mode="${1:-}"
[ -n "$mode" ] && shift
scale=1
openings=""
designs="original chrome obsidian ceramic halo console dial solaris"
design=""
build="build/release"
compositor=on
out="bench-results/frames"
idle="70 600"
rest=0
while [ $# -gt 0 ]; do
  case "$1" in
    --scale) scale="$2"; shift 2 ;;
    --openings) openings="$2"; shift 2 ;;
    --designs) designs="$2"; shift 2 ;;
    --design) design="$2"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --compositor) compositor="$2"; shift 2 ;;
    --out) out="$2"; shift 2 ;;
    --idle) idle="$2"; shift 2 ;;
    --rest) rest="$2"; shift 2 ;;
    *) echo "frame-report: $1 is not understood" >&2; exit 2 ;;
  esac
done
case "$mode" in
  frames) openings="${openings:-3}" ;;
  memory) openings="${openings:-20}"; [ -n "$design" ] || { echo "frame-report: memory needs --design" >&2; exit 2; }; designs="$design" ;;
  *) sed -n '2,20p' "$0" >&2; exit 2 ;;
esac
case "$scale" in 1|2) ;; *) echo "frame-report: --scale is 1 or 2" >&2; exit 2 ;; esac
[[ "$rest" =~ ^[0-9]+$ ]] && [ "$rest" -le 3600 ] || { echo "frame-report: --rest is 0 to 3600 seconds" >&2; exit 2; }
[[ "$openings" =~ ^[0-9]+$ ]] && [ "$openings" -ge 1 ] && [ "$openings" -le 200 ] || { echo "frame-report: --openings is 1 to 200" >&2; exit 2; }

vorn="$root/$build/vorn"
export VORN_DESKTOP_HOST="$root/$build/tests/desktop/desktop-host"
for program in "$vorn" "$VORN_DESKTOP_HOST"; do
  [ -x "$program" ] || { echo "frame-report: $program is not built (cmake --build $build --target vorn vorn_desktop_host)" >&2; exit 1; }
done
for tool in xdotool; do
  command -v "$tool" >/dev/null || { echo "frame-report: $tool is missing" >&2; exit 1; }
done

# The hot key's digit and the key code the configuration stores for it, per design.
declare -A digit=([original]=1 [chrome]=2 [obsidian]=3 [ceramic]=4 [halo]=5 [console]=6 [dial]=7 [solaris]=8)
declare -A keycode=([1]=18 [2]=19 [3]=20 [4]=21 [5]=23 [6]=22 [7]=26 [8]=28)
for d in $designs; do
  [ -n "${digit[$d]:-}" ] || { echo "frame-report: no design is called $d" >&2; exit 2; }
done

mkdir -p "$out"
run="$out/$mode-scale$scale-${design:-all}-$(date -u +%H%M%S)"
mkdir -p "$run"

eval "$(tests/support/desktop/test-desktop start --wm openbox --compositor "$compositor")"
vorn_pid=""
finish() {
  [ -n "${log:-}" ] && cp "$log" "$run/Vorn.log" 2>/dev/null || true
  if [ -n "$vorn_pid" ] && kill -0 "$vorn_pid" 2>/dev/null; then
    kill -TERM "$vorn_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$vorn_pid" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$vorn_pid" 2>/dev/null || true
  fi
  tests/support/desktop/test-desktop stop || true
}
trap finish EXIT

# Eight seats a ring, one ring per design (a profile holds at most eight). The first seat opens a fan
# of one ring, the sink, whose first seat is a link like the others (fans may not lead round to the
# ring they start from): the sink is "original", and "chrome" while original's fan is measured.
uuid() { printf '00000000-0000-4000-%04d-%012d' "$1" "$2"; }
seat() { # ring index, seat index, symbol, title
  printf '{"id": "%s", "title": "%s", "kind": "link", "target": "https://example.org/%s", "icon": {"symbol": {"_0": "%s"}}}' \
    "$(uuid 8000 $(($1 * 10 + $2)))" "$4" "$2" "$3"
}
symbols=(globe star house camera folder heart bolt envelope)
write_config() { # the design measured
  local sink=original groups="" d n slots s
  [ "$1" = original ] && sink=chrome
  for d in original chrome obsidian ceramic halo console dial solaris; do
    n="${digit[$d]}"
    if [ "$d" = "$sink" ]; then
      slots="$(seat "$n" 0 "${symbols[0]}" "Seat 0")"
    else
      slots="{\"id\": \"$(uuid 8000 $((n * 10 + 9)))\", \"title\": \"Fan\", \"kind\": \"group\", \"groupID\": \"$(uuid 9000 "${digit[$sink]}")\", \"icon\": {\"symbol\": {\"_0\": \"folder\"}}}"
    fi
    for s in 1 2 3 4 5 6 7; do slots+=", $(seat "$n" "$s" "${symbols[$s]}" "Seat $s")"; done
    groups+="${groups:+, }{\"id\": \"$(uuid 9000 "$n")\", \"name\": \"$d\", \"symbol\": \"circle\", \"hasShortcut\": true,"
    groups+=" \"keystroke\": {\"keyCode\": ${keycode[$n]}, \"modifiers\": 786432},"
    groups+=" \"layers\": [{\"slots\": [$slots]}], \"appearanceOverride\": {\"theme\": \"$d\"}}"
  done
  mkdir -p "$XDG_CONFIG_HOME/vorn" "$XDG_STATE_HOME/vorn"
  printf '{"vorn.hasSeenIntroduction": true, "vorn.appRingsDecided": true, "configuration": {"groups": [%s]}}\n' "$groups" \
    >"$XDG_CONFIG_HOME/vorn/defaults.json"
}
log="$XDG_STATE_HOME/vorn/Vorn.log"

count() { local n; n=$(grep -c "$1" "$log" 2>/dev/null) || true; echo "${n:-0}"; }
wait_count() { # text, count, seconds
  local waited=0
  while [ "$(count "$1")" -lt "$2" ]; do
    kill -0 "$vorn_pid" 2>/dev/null || { echo "frame-report: the program ended" >&2; tail "$stderr" >&2; exit 1; }
    [ "$waited" -ge $(($3 * 10)) ] && { echo "frame-report: no \"$1\" within $3 s" >&2; exit 1; }
    sleep 0.1
    waited=$((waited + 1))
  done
}

# A program of its own for each design, so that no design's kept pictures serve another's.
extra_env=()
[ "$scale" = 2 ] && extra_env=(QT_SCALE_FACTOR=2)
[ "$mode" = memory ] && extra_env+=(VORN_CACHE_STATS=1)
start_program() { # design
  write_config "$1"
  stderr="$run/$1-stderr.txt"
  local warm; warm=$(count "first ring prewarmed")
  local profile=()
  case "${VORN_BENCH_PERF:-}" in
    "") ;;
    dwarf) profile=(perf record -F 499 --call-graph dwarf,16384 -k realtime -o "$run/$1.perf" --) ;;
    *) profile=(perf record -F 999 -g -o "$run/$1.perf" --) ;;
  esac
  env QT_QPA_PLATFORM=xcb VORN_FRAME_STATS=1 "${extra_env[@]}" "${profile[@]}" "$vorn" --login >"$run/$1-stdout.txt" 2>"$stderr" &
  vorn_pid=$!
  wait_count "first ring prewarmed" $((warm + 1)) 120
  sleep 2
}
# The program's CPU seconds so far (user and system, all its threads): what the openings cost whatever
# else the machine is doing, where the frame times above stretch with its load.
cpu_seconds() { awk -v hz="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%.2f", ($12 + $13) / hz }' "/proc/$vorn_pid/stat"; }
stop_program() {
  kill -TERM "$vorn_pid" 2>/dev/null || true
  for _ in $(seq 100); do kill -0 "$vorn_pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$vorn_pid" 2>/dev/null || true
  wait "$vorn_pid" 2>/dev/null || true
  vorn_pid=""
}

# The display in points: the pointer is moved in X pixels, the log speaks in points.
read -r screen_w screen_h < <(xdotool getdisplaygeometry)
cx=$((screen_w / 2)); cy=$((screen_h / 2))

# Resident memory in MB: all of it, and the part that is the program's own (not pages of the
# libraries and the program file, which other processes share).
rss() { awk '/^VmRSS:/ {all = $2} /^RssAnon:/ {own = $2} END {printf "%d MB (%d MB its own)", all / 1024, own / 1024}' "/proc/$vorn_pid/status"; }

open_ring() { # design
  local shown; shown=$(count "DUZI SHOWN")
  xdotool mousemove "$cx" "$cy"
  xdotool key "ctrl+alt+${digit[$1]}"
  wait_count "DUZI SHOWN" $((shown + 1)) 30
}
close_ring() {
  local closed; closed=$(count "DUZI CLOSED")
  xdotool key Escape
  wait_count "DUZI CLOSED" $((closed + 1)) 30
}

# The seats' middle radius in X pixels, from the ring's frame in the log (points).
seat_radius() {
  local frame
  frame=$(grep "DUZI SHOWN" "$log" | tail -1 | sed -n 's/.* frame=\([0-9]*\)x.*/\1/p')
  echo $(( frame * scale * ${VORN_BENCH_SEAT_RADIUS_PERMILLE:-190} / 1000 ))
}
# The screen as the first opening of each design left it, to judge by eye.
shot() {
  bench/root-shot.py "$run/$1.png" || echo "frame-report: no screenshot $1" >&2
}
point_at() { # radius, degrees clockwise from the top
  awk -v r="$1" -v a="$2" -v x="$cx" -v y="$cy" 'BEGIN { t = (a - 90) * 3.14159265 / 180; printf "%d %d\n", x + r * cos(t), y + r * sin(t) }'
}

for d in $designs; do
  start_program "$d"
  cpu_before=$(cpu_seconds)
  for i in $(seq "$openings"); do
    [ "$i" -gt 1 ] && [ "$rest" -gt 0 ] && sleep "$rest"
    open_ring "$d"
    if [ "$mode" = frames ]; then
      sleep 2.5 # the arrival and the opening signature
      [ "$i" = 1 ] && shot "$d-opened"
      r=$(seat_radius)
      # The seats one by one, from the one after the fan's seat round to it, 45 degrees apart,
      # passing through the gaps between them; the fan opens on the last.
      for step in $(seq 9 64); do
        read -r x y < <(point_at "$r" $((step * 45 / 8)))
        xdotool mousemove "$x" "$y"
        sleep 0.025
      done
      read -r x y < <(point_at "$r" 0)
      xdotool mousemove "$x" "$y"
      sleep 1.5 # the fan opens
      [ "$i" = 1 ] && shot "$d-fan"
      read -r x y < <(point_at "$r" 180)
      xdotool mousemove "$x" "$y" # off the fan's seat: it closes
      sleep 1.5
    else
      sleep 1.2
    fi
    close_ring
    sleep 0.6
  done
  [ "$mode" = memory ] && break
  sed -n 's/^frames //p' "$stderr" | awk -v d="$d" -v s="$scale" '{ print s "\t" d "\t" $0 }' >>"$run/frames.tsv"
  echo "$scale $d $(awk -v a="$cpu_before" -v b="$(cpu_seconds)" 'BEGIN { printf "%.2f", b - a }')" >>"$run/cpu.txt"
  stop_program
done

if [ "$mode" = memory ]; then
  sleep 2
  kept=$(grep "kept in all" "$stderr" | tail -1 | sed -n 's/.*kept in all: \([0-9]*\) bytes.*/\1/p')
  echo "scale $scale, $design, after $openings openings: $(rss), the stores keeping $(( ${kept:-0} / 1048576 )) MB" | tee "$run/memory.txt"
  started=$SECONDS
  last=0
  cpu_last=$(cpu_seconds)
  for mark in $idle; do
    while [ $((SECONDS - started)) -lt "$mark" ]; do sleep 1; done
    cpu_now=$(cpu_seconds)
    share=$(awk -v a="$cpu_last" -v b="$cpu_now" -v s=$((mark - last)) 'BEGIN { printf "%.1f", 100 * (b - a) / s }')
    echo "scale $scale, $design, after ${mark} s idle: $(rss), $share % of a core since ${last} s, $(count "warmed again") warm(s) after a release" \
      | tee -a "$run/memory.txt"
    last=$mark
    cpu_last=$cpu_now
  done
  exit 0
fi

# The table: per design and stretch, ranges over the openings.
# A line reads "<what>: D drawn of R refreshes, X dropped, tick to X median M ms, p95 P ms, worst W ms".
awk -F'\t' '
  {
    key = $1 "\t" $2 "\t" substr($3, 1, index($3, ":") - 1)
    n = split($3, w, /[ ,]+/)
    for (i = 1; i <= n; i++) {
      if (w[i] == "dropped") dropped = w[i - 1]
      if (w[i] == "median") median = w[i + 1]
      if (w[i] == "p95") p95 = w[i + 1]
      if (w[i] == "worst") worst = w[i + 1]
    }
    if (!(key in seen)) { order[++keys] = key; seen[key] = 1
      lo_m[key] = hi_m[key] = median; lo_p[key] = hi_p[key] = p95; hi_w[key] = worst; lo_d[key] = hi_d[key] = dropped }
    if (median < lo_m[key]) lo_m[key] = median; if (median > hi_m[key]) hi_m[key] = median
    if (p95 < lo_p[key]) lo_p[key] = p95; if (p95 > hi_p[key]) hi_p[key] = p95
    if (worst > hi_w[key]) hi_w[key] = worst
    if (dropped < lo_d[key]) lo_d[key] = dropped; if (dropped > hi_d[key]) hi_d[key] = dropped
    runs[key]++
  }
  function range(a, b) { return a == b ? a : a "-" b }
  END {
    print "| scale | design | stretch | runs | median ms | p95 ms | worst ms | dropped |"
    print "| --- | --- | --- | --- | --- | --- | --- | --- |"
    for (i = 1; i <= keys; i++) { k = order[i]; split(k, p, "\t")
      print "| " p[1] " | " p[2] " | " p[3] " | " runs[k] " | " range(lo_m[k], hi_m[k]) " | " range(lo_p[k], hi_p[k]) " | " hi_w[k] " | " range(lo_d[k], hi_d[k]) " |" }
  }' "$run/frames.tsv" | tee "$run/table.md"
echo "CPU seconds of each design's openings (scale, design, seconds):" | tee -a "$run/table.md"
tee -a "$run/table.md" <"$run/cpu.txt"
