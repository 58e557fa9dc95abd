#!/usr/bin/env bash
# options-on-close.sh PROGRAM VOICE_FIXTURE same|changed
# Starts the program on a one-lesson course and closes it with "Exit". The options
# file must stay untouched when the stored title already is the English text's first
# line, and be rewritten with that line as the title when it is not.
source "$(dirname "$0")/lib.sh"

program=$1 fixture=$2 mode=$3
[ -f "$fixture" ] || fail "missing fixture $fixture"

heading='Lesson 1  Hello again'
case $mode in
  same) stored=$heading ;;
  changed) stored='An old title' ;;
  *) fail "unknown mode $mode" ;;
esac

course=$e2e_tmp/course
mkdir -p "$course/qvl2/english" "$course/qvl2/chinese"
cp "$fixture" "$course/voice.mp3"
printf '%s\r\n\r\nAnna meets Ben at\r\nthe station.\r\n' "$heading" >"$course/qvl2/english/01.txt"
printf '第一课  又见面了\r\n\r\n安娜在车站遇见本。\r\n' | iconv -f UTF-8 -t GBK >"$course/qvl2/chinese/01.txt"
# A record of another book, which a rewrite must keep as it is.
printf '0,3,voice.mp3,20,40,Elsewhere\r\n1,0,voice.mp3,0,300,%s\r\n' "$stored" >"$course/prjqvl.ini"
touch -d '2001-02-03 04:05:06' "$course/prjqvl.ini"
cp -p "$course/prjqvl.ini" "$e2e_tmp/before.ini"

start_program "$program" "$course"
click_exit
expect_clean_exit

ini=$course/prjqvl.ini
[ -f "$ini" ] || fail "prjqvl.ini is gone"
case $mode in
  same)
    cmp -s "$ini" "$e2e_tmp/before.ini" || fail "prjqvl.ini was changed though no title changed"
    [ "$(stat -c %Y "$ini")" = "$(stat -c %Y "$e2e_tmp/before.ini")" ] ||
      fail "prjqvl.ini was written again though no title changed"
    ;;
  changed)
    printf '0,3,voice.mp3,20,40,Elsewhere\r\n1,0,voice.mp3,0,300,%s\r\n' "$heading" >"$e2e_tmp/expected.ini"
    cmp -s "$ini" "$e2e_tmp/expected.ini" ||
      fail "prjqvl.ini does not hold the new title; it holds: $(od -c "$ini")"
    ;;
esac
echo "ok: $mode"
