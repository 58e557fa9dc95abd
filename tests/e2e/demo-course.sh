#!/usr/bin/env bash
# demo-course.sh PROGRAM MAKE_DEMO_COURSE
# Starts the program on a freshly made demo course: it must come up playing book 2,
# with its first lesson selected, and close cleanly with "Exit", leaving the course's
# options file as it was.
source "$(dirname "$0")/lib.sh"

program=$1 maker=$2
[ -n "${PULSE_SERVER:-}" ] ||
  fail "PULSE_SERVER is not set: run the end-to-end tests from a shell that did 'source scripts/test-env'"
pactl info >/dev/null 2>&1 || fail "the sound server at $PULSE_SERVER does not answer"

course=$e2e_tmp/course
"$maker" "$course" >/dev/null
cp -p "$course/prjqvl.ini" "$e2e_tmp/before.ini"

start_program "$program" "$course"

# playing_stream: the program's streams on the sound server that are not paused,
# each as "index rate channels".
playing_stream() {
  pactl list sink-inputs | awk -v pid="$prog_pid" '
    /^Sink Input #/ { index_ = substr($3, 2); corked = ""; format = "" }
    /^[ \t]*Corked:/ { corked = $2 }
    /^[ \t]*Sample [A-Za-z]*:/ { format = $4 " " $5 }
    /application.process.id = / { gsub(/"/, "", $3); if ($3 == pid && corked == "no") print index_, format }'
}

stream=
for _ in $(seq 1 100); do
  stream=$(playing_stream)
  [ -n "$stream" ] && break
  sleep 0.1
done
[ -n "$stream" ] || fail "no playing stream of the program on the sound server"
stream=${stream%%$'\n'*}
# The demo recordings are mono at 22050 Hz.
[ "${stream#* }" = "1ch 22050Hz" ] || fail "the program plays a stream of ${stream#* }, not the demo's 1ch 22050Hz"

# Book 2's recording is the one open.
refs=$(ls -l "/proc/$prog_pid/fd" 2>/dev/null; cat "/proc/$prog_pid/maps" 2>/dev/null)
grep -q '/book2\.mp3' <<<"$refs" || fail "book2.mp3 is not open"
if grep -q '/book1\.mp3' <<<"$refs"; then fail "book1.mp3 is open"; fi

# The first entry of the lesson list is the selected one: its row (13 px high, the list
# starting below the 33-px chooser panel) has the selection colour, the second row not.
# The point lies right of the labels' text.
pixel_at() {
  import -window "$main_window" "$e2e_tmp/window.png" &&
    convert "$e2e_tmp/window.png" -format "%[fx:int(255*p{$1,$2}.r)] %[fx:int(255*p{$1,$2}.b)]" info:
}
is_selection_colour() { local r=${1% *} b=${1#* }; [ $((b - r)) -ge 60 ]; }
first=$(pixel_at 110 41) || fail "cannot read the study window's pixels"
second=$(pixel_at 110 54) || fail "cannot read the study window's pixels"
is_selection_colour "$first" || fail "the first lesson is not the selected one (its row reads red/blue $first)"
if is_selection_colour "$second"; then fail "the second lesson is selected too"; fi

# The first lesson lasts over 15 s: half a second on, it still plays.
sleep 0.5
[ -n "$(playing_stream)" ] || fail "the program stopped playing within half a second"

click_exit
expect_clean_exit
cmp -s "$course/prjqvl.ini" "$e2e_tmp/before.ini" ||
  fail "prjqvl.ini of the demo course was rewritten: its titles differ from the texts' first lines"
echo "ok"
