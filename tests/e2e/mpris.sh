#!/usr/bin/env bash
# mpris.sh PROGRAM MAKE_DEMO_COURSE, inside a private session bus (dbus-run-session):
# drives the program on a demo course as a desktop's media keys and media panel do,
# through playerctl, and watches the signals it sends.
source "$(dirname "$0")/lib.sh"

program=$1 maker=$2
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || fail "no session bus: run this inside dbus-run-session"
command -v playerctl >/dev/null || fail "playerctl is not installed (scripts/install-deps)"

course=$e2e_tmp/course
"$maker" "$course" >/dev/null

dbus-monitor "type='signal',path='/org/mpris/MediaPlayer2'" >"$e2e_tmp/signals.log" 2>/dev/null &
monitor_pid=$!
trap 'kill $monitor_pid 2>/dev/null || true; e2e_cleanup' EXIT

start_program "$program" "$course"

pc() { playerctl --player=prjqvl "$@" 2>/dev/null; }
# wait_for WHAT COMMAND... : until the command's output is WHAT, 10 s at most.
wait_for() {
  local want=$1 got=
  shift
  for _ in $(seq 1 100); do
    got=$("$@") && [ "$got" = "$want" ] && return 0
    sleep 0.1
  done
  fail "'$*' gave '$got', not '$want'"
}
# position_between LOW HIGH: the position within the lesson, in seconds, lies between.
position_between() {
  local p
  p=$(pc position) || fail "no position"
  awk -v p="$p" -v lo="$1" -v hi="$2" 'BEGIN { exit !(p >= lo && p <= hi) }' ||
    fail "position $p is not between $1 and $2"
}

playerctl --list-all | grep -qx prjqvl || fail "no player named prjqvl on the bus: $(playerctl --list-all 2>&1)"
wait_for Playing pc status
wait_for "Quorvel English Book 2 Lesson 01" pc metadata xesam:title
wait_for "Quorvel英语2" pc metadata xesam:album
# The length of book 2's first lesson, from its marks, in microseconds.
lesson_us=$(awk -F, '$1 == 1 && $2 == 0 { print ($5 - $4) * 1000 }' "$course/prjqvl.ini")
[ -n "$lesson_us" ] || fail "the demo course's prjqvl.ini has no marks for book 2 lesson 1"
wait_for "$lesson_us" pc metadata mpris:length
wait_for "'/org/prjqvl/PrjQVL/Book2/Lesson1'" pc metadata mpris:trackid

pc pause
wait_for Paused pc status
pc play
wait_for Playing pc status

pc next
wait_for "Quorvel English Book 2 Lesson 02" pc metadata xesam:title
pc previous
wait_for "Quorvel English Book 2 Lesson 01" pc metadata xesam:title
# The farthest offsets a bus can carry: past the end asks for the next lesson, before the
# start seeks to it; neither overflows.
seek() {
  dbus-send --session --type=method_call --dest=org.mpris.MediaPlayer2.prjqvl \
    /org/mpris/MediaPlayer2 org.mpris.MediaPlayer2.Player.Seek "int64:$1"
}
seek 9223372036854775807
wait_for "Quorvel English Book 2 Lesson 02" pc metadata xesam:title
seek -9223372036854775808
position_between 0 2
pc previous
wait_for "Quorvel English Book 2 Lesson 01" pc metadata xesam:title

pc position 10
position_between 10 12
pc position 4-
position_between 6 8
pc stop
wait_for Stopped pc status
pc play
wait_for Playing pc status

# What the desktop was told, unasked.
sleep 0.3
grep -q 'string "Paused"' "$e2e_tmp/signals.log" || fail "no PropertiesChanged for Paused"
grep -q 'string "Stopped"' "$e2e_tmp/signals.log" || fail "no PropertiesChanged for Stopped"
grep -q 'string "Quorvel English Book 2 Lesson 02"' "$e2e_tmp/signals.log" ||
  fail "no PropertiesChanged for the next lesson's metadata"
seeks=$(grep -c 'member=Seeked' "$e2e_tmp/signals.log" || true)
[ "$seeks" -ge 2 ] || fail "$seeks Seeked signals for two seeks"

click_exit
expect_clean_exit
echo "ok"
