#!/usr/bin/env bash
# course-folder.sh PROGRAM MAKE_DEMO_COURSE
# Started as the menu entry does (in a folder without a course, no argument), the
# program opens the course opened last time; a folder on the command line wins.
source "$(dirname "$0")/lib.sh"

program=$1 maker=$2
course=$e2e_tmp/course empty=$e2e_tmp/home
"$maker" "$course" >/dev/null
mkdir -p "$empty"

# voice_open NAME [TRIES]: the program has that voice file open. The study window shows
# after its first lesson was opened, so a file not open by then will not be.
voice_open() {
  local refs
  for _ in $(seq 1 "${2:-50}"); do
    refs=$(ls -l "/proc/$prog_pid/fd" 2>/dev/null; cat "/proc/$prog_pid/maps" 2>/dev/null)
    grep -q "/$1" <<<"$refs" && return 0
    sleep 0.1
  done
  return 1
}

cd "$empty"
start_program "$program"
if voice_open book2.mp3 1; then fail "a folder without a course opened a voice file"; fi
click_exit
expect_clean_exit

start_program "$program" "$course"
voice_open book2.mp3 || fail "the course given on the command line did not open"
click_exit
expect_clean_exit

start_program "$program"
voice_open book2.mp3 || fail "a start without argument did not open the course opened last"
click_exit
expect_clean_exit

start_program "$program" "$empty"
if voice_open book2.mp3 1; then fail "the folder on the command line did not win"; fi
click_exit
expect_clean_exit
echo "ok"
