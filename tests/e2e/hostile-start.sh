#!/usr/bin/env bash
# hostile-start.sh PROGRAM DEMO_COURSE CASE [nobus]: the program started on a
# course whose "prjqvl.ini" is missing, broken or not a file at all, so that the lesson
# it opens on has no voice file. It shows a window, keeps running while the desktop's
# media panel asks it for everything it publishes (inside a private session bus, from
# dbus-run-session; "nobus" runs without one), and "Exit" ends it, each question
# answered as Enter answers it.
source "$(dirname "$0")/lib.sh"

program=$1 demo=$2 case=$3 bus=${4:-bus}
set -E
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR
if [ "$bus" = nobus ]; then
  unset DBUS_SESSION_BUS_ADDRESS
else
  [ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run this inside dbus-run-session"
  command -v playerctl >/dev/null || fail "playerctl is not installed (scripts/install-deps)"
fi

course=$e2e_tmp/course
# A copy of the demo course made once for all these tests.
cp -a "$demo" "$course" || fail "no demo course at $demo"
ini=$course/prjqvl.ini
[ -s "$ini" ] || fail "the demo course has no prjqvl.ini"
case $case in
  missing) rm "$ini" ;;
  empty) : >"$ini" ;;
  unreadable) chmod 000 "$ini" ;;
  fifo) rm "$ini" && mkfifo "$ini" ;;
  folder) rm "$ini" && mkdir "$ini" ;;
  dangling) rm "$ini" && ln -s "$course/nothing-here.ini" "$ini" ;;
  oversized) truncate -s 20M "$ini" ;;
  devzero) rm "$ini" && ln -s /dev/zero "$ini" ;;
  book1-only) awk -F, '$1 == 0' "$ini" >"$ini.new" && mv "$ini.new" "$ini" ;;
  bad-lines) printf 'x,y,z\n1,two,3,4,5,\n' >"$ini" ;;
  newline-voice)
    # The first lesson of book 2 names a voice file with a line break inside.
    awk -F, -v OFS=, '$1 == 1 && $2 == 0 { $3 = "bo\nok2.mp3" } { print }' "$ini" >"$ini.new"
    mv "$ini.new" "$ini" ;;
  *) fail "unknown case $case" ;;
esac

"$program" "$course" >"$e2e_tmp/program.log" 2>&1 &
prog_pid=$!
# box_open: the id of a box of the program's that is showing, if any.
box_open() {
  local w
  # xdotool matches names without regard to case: the box is the one named exactly so.
  for w in $(xdotool search --onlyvisible --pid "$prog_pid" --name '^PrjQVL$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = PrjQVL ] && { echo "$w"; return 0; }
  done
  return 0
}
answer() { { xdotool windowfocus --sync "$1" && xdotool key Return; } 2>/dev/null || true; }

# Any box that reports the options file is answered; then the player shows on the bus
# (it registers once the study window is up).
on_bus=
for _ in $(seq 1 100); do
  kill -0 "$prog_pid" 2>/dev/null || break
  box=$(box_open)
  if [ -n "$box" ]; then
    answer "$box"
  elif { [ "$bus" = nobus ] && xdotool search --onlyvisible --pid "$prog_pid" \
      --name '^Quorvel English Learning' >/dev/null 2>&1; } ||
    { [ "$bus" != nobus ] && [ "$(playerctl --list-all 2>/dev/null)" = prjqvl ]; }; then
    on_bus=1
    break
  fi
  sleep 0.2
done
[ -n "$on_bus" ] ||
  fail "no study window, or not on the bus, within 20 s ($(kill -0 "$prog_pid" 2>/dev/null && echo running || echo ended))"
xdotool search --onlyvisible --pid "$prog_pid" --name '^Quorvel English Learning' >/dev/null ||
  fail "no study window"
# What a media panel reads as soon as a player appears on the bus.
if [ "$bus" != nobus ]; then
  for _ in 1 2 3; do
    playerctl --player=prjqvl status >/dev/null 2>&1 || true
    playerctl --player=prjqvl metadata >/dev/null 2>&1 || true
    playerctl --player=prjqvl position >/dev/null 2>&1 || true
    sleep 0.3
  done
fi
kill -0 "$prog_pid" 2>/dev/null || { wait "$prog_pid" || rc=$?; fail "the program ended with status ${rc:-0}"; }
grep -q "terminate called" "$e2e_tmp/program.log" && fail "an exception left the program"
if [ "$bus" != nobus ]; then
  [ "$(playerctl --list-all 2>/dev/null)" = prjqvl ] || fail "the player left the bus"
fi

# "Exit", and Enter for every question it asks: the program ends. On a loaded machine a
# click or a key can come before the window takes it, so "Exit" is clicked again while no
# box is open; a program that stays open after its questions stays open however often.
main_window=$(xdotool search --onlyvisible --pid "$prog_pid" --name '^Quorvel English Learning' | head -1)
for i in $(seq 1 150); do
  kill -0 "$prog_pid" 2>/dev/null || break
  box=$(box_open)
  if [ -n "$box" ]; then
    answer "$box"
  elif [ $((i % 15)) -eq 1 ]; then
    click_exit 2>/dev/null || true
  fi
  sleep 0.2
done
expect_clean_exit
echo "ok"
