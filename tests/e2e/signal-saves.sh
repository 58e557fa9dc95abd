#!/usr/bin/env bash
# signal-saves.sh PROGRAM VOICE_FIXTURE SIGNAL auto|manual
# Stores new marks with the editor's "Ok", edits the English text, then ends the program
# with SIGNAL. It must save what a close would, without a question: the lesson table,
# and the edited text only when "Auto" is ticked; then end with status 0.
source "$(dirname "$0")/lib.sh"

program=$1 fixture=$2 signal=$3 mode=$4
[ -f "$fixture" ] || fail "missing fixture $fixture"
case $mode in auto | manual) ;; *) fail "unknown mode $mode" ;; esac
export XDG_CONFIG_HOME=$e2e_tmp/config XDG_CACHE_HOME=$e2e_tmp/cache

course=$e2e_tmp/course
mkdir -p "$course/qvl2/english" "$course/qvl2/chinese"
cp "$fixture" "$course/voice.mp3"
printf 'Lesson 1\r\n' >"$course/qvl2/english/01.txt"
printf '1,0,voice.mp3,1000,2500,Lesson 1\r\n' >"$course/prjqvl.ini"

start_program "$program" "$course"

# The editor: "1 second >>" of the "Start" group (at 96, 24 in the group at 8, 80),
# then "Ok" (276, 120), and "Auto" (at 92, 16 in "Save Text" at 208, 144), ticked
# and, for "manual", cleared again.
xdotool mousemove --window "$main_window" 400 100 click 1
xdotool key ctrl+Home
xdotool type --delay 20 'Edited '
eval "$(xdotool getwindowgeometry --shell "$main_window")"
xdotool mousemove --window "$main_window" $((WIDTH - 93 + 8 + 16)) $((HEIGHT - 30 + 7 + 8)) click 1
found=$(timeout 10 xdotool search --sync --onlyvisible --pid "$prog_pid" --name '^Datum Setting$') ||
  fail "the editor did not show"
# The search may list the study window too; take the window that carries the name.
editor=
for id in $found; do
  [ "$(xdotool getwindowname "$id")" = 'Datum Setting' ] && editor=$id
done
[ -n "$editor" ] || fail "no window is captioned Datum Setting"
# The "Auto" box, whose look tells when the program has handled the clicks before it.
auto_box() { import -window "$editor" -crop 48x17+300+160 +repage rgb:- | md5sum; }
click_auto() {
  local before
  before=$(auto_box)
  xdotool mousemove --window "$editor" $((300 + 8)) $((160 + 8)) click 1
  for _ in $(seq 1 100); do
    [ "$(auto_box)" != "$before" ] && return 0
    sleep 0.1
  done
  fail "\"Auto\" did not change within 10 s of a click"
}
xdotool mousemove --window "$editor" $((8 + 96 + 44)) $((80 + 24 + 8)) click 1
xdotool mousemove --window "$editor" $((276 + 12)) $((120 + 8)) click 1
click_auto
[ "$mode" = auto ] || click_auto

kill -s "$signal" "$prog_pid"
rc=0
timeout 10 tail --pid="$prog_pid" -f /dev/null || fail "the program still runs 10 s after SIG$signal"
wait "$prog_pid" || rc=$?
prog_pid=
[ "$rc" -eq 0 ] || fail "the program ended with status $rc after SIG$signal"

printf '1,0,voice.mp3,2000,2500,Lesson 1\r\n' >"$e2e_tmp/expected.ini"
cmp -s "$course/prjqvl.ini" "$e2e_tmp/expected.ini" ||
  fail "prjqvl.ini does not hold the stored marks; it holds: $(od -c "$course/prjqvl.ini")"
if [ "$mode" = auto ]; then
  expected_text='Edited Lesson 1\r\n'
else
  expected_text='Lesson 1\r\n'
fi
printf "$expected_text" >"$e2e_tmp/expected.txt"
cmp -s "$course/qvl2/english/01.txt" "$e2e_tmp/expected.txt" ||
  fail "the English text holds: $(od -c "$course/qvl2/english/01.txt")"
[ -z "$(ls -A "$course/qvl2/chinese")" ] || fail "a Chinese text was written"
echo "ok: SIG$signal $mode"
