#!/usr/bin/env bash
# unplayable-voice.sh PROGRAM DEMO_COURSE CASE SIGNAL
# The lesson the program opens on names a voice file that cannot be played. The box
# that says so must come, every time; and a signal while it is open ends the program,
# having saved, as a signal does at any other time.
source "$(dirname "$0")/lib.sh"

program=$1 demo=$2 case=$3 signal=$4
course=$e2e_tmp/course
# A copy of the demo course made once for all these tests.
cp -a "$demo" "$course" || fail "no demo course at $demo"
voice=$course/book2.mp3
[ -s "$voice" ] || fail "the demo course has no book2.mp3"
case $case in
  random) head -c 200000 /dev/urandom >"$voice" ;;
  # The first frame alone: the encoder's tag, no sound at all.
  info-frame) head -c 182 "$voice" >"$voice.new" && mv "$voice.new" "$voice" ;;
  tag-only) printf 'ID3\x04\x00\x00\x00\x00\x00\x10' >"$voice" && head -c 16 /dev/zero >>"$voice" ;;
  tag-past-end) printf 'ID3\x04\x00\x00\x7f\x7f\x7f\x7f' >"$voice" && head -c 64 /dev/zero >>"$voice" ;;
  passwd) rm "$voice" && ln -s /etc/passwd "$voice" ;;
  devzero) rm "$voice" && ln -s /dev/zero "$voice" ;;
  deleted) rm "$voice" ;;
  *) fail "unknown case $case" ;;
esac

"$program" "$course" >"$e2e_tmp/program.log" 2>&1 &
prog_pid=$!
box=
for _ in $(seq 1 100); do
  kill -0 "$prog_pid" 2>/dev/null || fail "the program ended before any box showed"
  # xdotool matches names without regard to case: the box is the one named exactly so.
  for w in $(xdotool search --onlyvisible --pid "$prog_pid" --name '^PrjQVL$' 2>/dev/null); do
    [ "$(xdotool getwindowname "$w" 2>/dev/null)" = PrjQVL ] && box=$w
  done
  [ -n "$box" ] && break
  sleep 0.2
done
[ -n "$box" ] || fail "no box said that the voice file cannot be played, within 20 s"

kill -s "$signal" "$prog_pid"
rc=0
timeout 10 tail --pid="$prog_pid" -f /dev/null || fail "the program still runs 10 s after SIG$signal"
wait "$prog_pid" || rc=$?
prog_pid=
[ "$rc" -eq 0 ] || fail "the program ended with status $rc after SIG$signal"
echo "ok"
