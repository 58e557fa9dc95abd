#!/usr/bin/env bash
# marks.sh PRJQVL_MARKS MAKE_DEMO_COURSE
# prjqvl-marks on a freshly made demo course: every lesson the demo marked is proposed
# with the same voice file and title, each mark within 100 ms of the demo's exact one,
# lines as prjqvl.ini has them; the lessons it left unmarked within 100 ms of their
# speech too; the program's cache used and filled; a lesson without a readable text
# left out without moving the others; and the usual answers to --help, bad arguments,
# files that are not voice files and an output that cannot be written.
set -euo pipefail
marks=$1 maker=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$marks" ] || fail "no program at $marks"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvl-marks.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME=$tmp/cache
course=$tmp/course
"$maker" "$course" >/dev/null

for book in 1 2; do
  "$marks" --course "$course" --book $book "$course/book$book.mp3" >"$tmp/out$book" 2>"$tmp/err$book" ||
    fail "book $book: exit status $? ($(cat "$tmp/err$book"))"
  [ "$(wc -l <"$tmp/err$book")" -eq 1 ] || fail "book $book: the summary is not one line: $(cat "$tmp/err$book")"
  [ -s "$tmp/out$book" ] || fail "book $book: nothing proposed"
  if grep -qv $'\r$' "$tmp/out$book"; then fail "book $book: a line does not end in CR LF"; fi
  # Book order: the slots ascend.
  tr -d '\r' <"$tmp/out$book" | cut -d, -f2 | sort -c -n 2>/dev/null || fail "book $book: lines out of slot order"
  tr -d '\r' <"$tmp/out$book" | awk -F, -v b=$((book - 1)) '$1 != b { exit 1 }' ||
    fail "book $book: a line of another book"
done

# Every lesson the demo marked, against its exact marks.
tr -d '\r' <"$course/prjqvl.ini" | while IFS=, read -r b slot voice start end title; do
  [ "$end" -gt 0 ] || continue
  line=$(tr -d '\r' <"$tmp/out$((b + 1))" | awk -F, -v s="$slot" '$2 == s')
  [ -n "$line" ] || fail "book $((b + 1)) slot $slot was not proposed"
  IFS=, read -r _ _ pvoice pstart pend ptitle <<<"$line"
  [ "$pvoice" = "$voice" ] || fail "slot $slot: voice file $pvoice, not $voice"
  [ "$ptitle" = "$title" ] || fail "slot $slot: title '$ptitle', not '$title'"
  for pair in "start $pstart $start" "end $pend $end"; do
    set -- $pair
    d=$(($2 - $3)); d=${d#-}
    [ "$d" -le 100 ] || fail "book $((b + 1)) slot $slot: $1 mark $2 is $d ms from the speech at $3"
  done
done

# The lessons the demo left unmarked are proposed too, each mark within 100 ms of where
# its speech starts and ends (sentences.csv: its first sentence's start, its last one's
# end), and so is every other lesson.
[ -f "$course/sentences.csv" ] || fail "the demo course has no sentences.csv"
tail -n +2 "$course/sentences.csv" | tr -d '\r' | awk -F, '
  { key = $1 "," $2; if (!(key in start)) { start[key] = $5; order[n++] = key } end_[key] = $6 }
  END { for (i = 0; i < n; i++) print order[i] "," start[order[i]] "," end_[order[i]] }' >"$tmp/truth"
[ "$(wc -l <"$tmp/truth")" -eq 10 ] || fail "sentences.csv holds $(wc -l <"$tmp/truth") lessons, not the demo's 10"
cat "$tmp/out1" "$tmp/out2" | tr -d '\r' >"$tmp/all"
while IFS=, read -r b slot start end; do
  line=$(awk -F, -v b="$b" -v s="$slot" '$1 == b && $2 == s' "$tmp/all")
  [ -n "$line" ] || fail "book $((b + 1)) slot $slot was not proposed"
  IFS=, read -r _ _ _ pstart pend _ <<<"$line"
  for pair in "start $pstart $start" "end $pend $end"; do
    set -- $pair
    d=$(($2 - $3)); d=${d#-}
    [ "$d" -le 100 ] || fail "book $((b + 1)) slot $slot: $1 mark $2 is $d ms from the speech at $3"
  done
done <"$tmp/truth"

# What the runs analysed is in the program's cache, levels and frame index; a second run
# reads it and analyses nothing (an entry written again would be a new file).
for kind in levels index; do
  [ "$(find "$XDG_CACHE_HOME/PrjQVL" -name "$kind-*.bin" | wc -l)" -eq 2 ] ||
    fail "the cache holds no $kind entry for each book: $(ls "$XDG_CACHE_HOME/PrjQVL" 2>&1)"
done
before=$(stat -c '%i %Y' "$XDG_CACHE_HOME"/PrjQVL/levels-*.bin)
"$marks" --course "$course" --book 2 "$course/book2.mp3" >"$tmp/again" 2>/dev/null || fail "second run: exit status $?"
cmp -s "$tmp/again" "$tmp/out2" || fail "the second run, from the cache, proposed other lines"
[ "$(stat -c '%i %Y' "$XDG_CACHE_HOME"/PrjQVL/levels-*.bin)" = "$before" ] ||
  fail "the second run analysed the file again instead of reading the cache"

# A lesson whose English text cannot be read: left out and named, its speech left to no
# lesson, every other lesson on its own speech.
gap=$tmp/gap
cp -r "$course" "$gap"
text=$gap/qvl2/english/02.txt
for kind in missing empty fifo folder dangling; do
  rm -rf "$text"
  case $kind in
    empty) : >"$text" ;;
    fifo) mkfifo "$text" ;;
    folder) mkdir "$text" ;;
    dangling) ln -s nowhere.txt "$text" ;;
  esac
  "$marks" --course "$gap" --book 2 book2.mp3 >"$tmp/gapout" 2>"$tmp/gaperr" ||
    fail "text $kind: exit status $? ($(cat "$tmp/gaperr"))"
  grep -q 'book 2 lesson 2 left out' "$tmp/gaperr" || fail "text $kind: not said what was left out: $(cat "$tmp/gaperr")"
  tr -d '\r' <"$tmp/gapout" >"$tmp/gaplines"
  [ "$(cut -d, -f2 "$tmp/gaplines" | tr '\n' ' ')" = "0 2 3 4 " ] ||
    fail "text $kind: proposed slots $(cut -d, -f2 "$tmp/gaplines" | tr '\n' ' '), not 0 2 3 4"
  while IFS=, read -r b slot start end; do
    [ "$b" -eq 1 ] && [ "$slot" -ne 1 ] || continue
    IFS=, read -r _ _ _ pstart pend _ < <(awk -F, -v s="$slot" '$2 == s' "$tmp/gaplines")
    for pair in "start $pstart $start" "end $pend $end"; do
      set -- $pair
      d=$(($2 - $3)); d=${d#-}
      [ "$d" -le 100 ] || fail "text $kind: slot $slot: $1 mark $2 is $d ms from its speech at $3"
    done
  done <"$tmp/truth"
done

# A title holding a byte that breaks a line of prjqvl.ini is written as the program
# stores titles.
titled=$tmp/titled
cp -r "$course" "$titled"
grep -av '^1,1,' "$course/prjqvl.ini" >"$titled/prjqvl.ini"
printf '1,1,book2.mp3,0,0,Lesson 2\0 Lost\r\n' >>"$titled/prjqvl.ini"
"$marks" --course "$titled" --book 2 --count 2 book2.mp3 >"$tmp/titledout" 2>/dev/null || fail "NUL title: exit status $?"
[ "$(tr -cd '\000' <"$tmp/titledout" | wc -c)" -eq 0 ] ||
  fail "a NUL byte in a title went into the output: $(cat -v "$tmp/titledout")"
[ "$(tr -d '\r' <"$tmp/titledout" | awk -F, '$2 == 1 { print $6 }')" = "Lesson 2 Lost" ] ||
  fail "the title lost more than its NUL byte: $(cat -v "$tmp/titledout")"

# An output that cannot be written is an error, not a run that proposed nothing.
for out in /dev/full closed; do
  rc=0
  if [ $out = closed ]; then
    "$marks" --course "$course" --book 2 book2.mp3 >&- 2>"$tmp/outerr" || rc=$?
  else
    "$marks" --course "$course" --book 2 book2.mp3 >"$out" 2>"$tmp/outerr" || rc=$?
  fi
  [ $rc -eq 1 ] || fail "output $out: exit status $rc, not 1"
  grep -q 'prjqvl-marks: .*\(cannot write\|closed\)' "$tmp/outerr" || fail "output $out: no message: $(cat "$tmp/outerr")"
  if grep -q 'proposed' "$tmp/outerr"; then fail "output $out: the summary claims a proposal"; fi
done

# A part of a book: from lesson 3, two lessons.
"$marks" --course "$course" --book 2 --first 3 --count 2 book2.mp3 >"$tmp/part" 2>/dev/null ||
  fail "--first 3 --count 2: exit status $?"
[ "$(tr -d '\r' <"$tmp/part" | cut -d, -f2 | tr '\n' ' ')" = "2 3 " ] ||
  fail "--first 3 --count 2 proposed slots $(cut -d, -f2 "$tmp/part" | tr '\n' ' ')"

# Sentences of the first lesson of book 2, inside its marks.
IFS=, read -r _ _ _ s2 e2 _ < <(tr -d '\r' <"$course/prjqvl.ini" | grep '^1,0,')
"$marks" --sentences "$s2" "$e2" "$course/book2.mp3" >"$tmp/sentences" 2>/dev/null ||
  fail "--sentences: exit status $?"
[ "$(wc -l <"$tmp/sentences")" -ge 3 ] || fail "--sentences found $(wc -l <"$tmp/sentences") sentences in a lesson of several"
awk -F, -v s="$s2" -v e="$e2" '$1 < s || $2 > e || $1 >= $2 { exit 1 }' "$tmp/sentences" ||
  fail "--sentences: a sentence outside the span: $(cat "$tmp/sentences")"
# An end past the recording's: up to its end, and said so.
"$marks" --sentences 90000 999999 "$course/book2.mp3" >"$tmp/sentences" 2>"$tmp/senterr" ||
  fail "--sentences past the end: exit status $?"
grep -q 'past the end' "$tmp/senterr" || fail "--sentences past the end: not said: $(cat "$tmp/senterr")"
if grep -q '16:39' "$tmp/senterr"; then fail "--sentences reports the end it was given: $(cat "$tmp/senterr")"; fi

# The usual answers.
"$marks" --help | grep -q -- '--book' || fail "--help does not describe --book"
"$marks" --version | grep -q 'prjqvl-marks' || fail "--version does not name the program"
# expect_usage [-m MESSAGE] ARGS...: exit status 2 and one line saying so.
expect_usage() {
  local rc=0 message='prjqvl-marks: '
  if [ "$1" = -m ]; then message=$2; shift 2; fi
  "$marks" "$@" >/dev/null 2>"$tmp/usage" || rc=$?
  [ $rc -eq 2 ] || fail "'$*' exited with $rc, not 2"
  grep -q -- "$message" "$tmp/usage" || fail "'$*' did not say '$message': $(cat "$tmp/usage")"
  [ "$(wc -l <"$tmp/usage")" -eq 1 ] || fail "'$*' said more than one line: $(cat "$tmp/usage")"
}
expect_usage --course "$course" --book 2
expect_usage --course "$course" --book x book2.mp3
expect_usage --course "$course" --book 1 --first 2 book1.mp3
expect_usage --course "$course" --bogus book2.mp3
expect_usage --course "$course" --book 2 missing.mp3
expect_usage --course "$course" --book 2 prjqvl.ini
expect_usage --course "$tmp/nowhere" --book 2 book2.mp3
expect_usage --sentences 5000 1000 "$course/book2.mp3"
expect_usage -m 'START_MS 9223372036854775807 is out of range' \
  --sentences 9223372036854775807 -9223372036854775808 "$course/book2.mp3"
expect_usage -m 'END_MS -5 is out of range' --sentences 0 -5 "$course/book2.mp3"
expect_usage -m 'START_MS 200000 lies past the end' --sentences 200000 300000 "$course/book2.mp3"
expect_usage -m '--book 5 is out of range (1 to 4)' --course "$course" --book 5 book2.mp3
# Files that are not voice files, each named for what it is, in one message.
mkfifo "$tmp/fifo.mp3"
mkdir "$tmp/folder.mp3"
sox "$course/book2.mp3" -t wav "$tmp/wave.mp3"
expect_usage -m 'fifo.mp3": it is a named pipe' --course "$course" --book 2 "$tmp/fifo.mp3"
expect_usage -m 'folder.mp3": it is a folder' --course "$course" --book 2 "$tmp/folder.mp3"
expect_usage -m '/dev/zero": it is a device' --course "$course" --book 2 /dev/zero
expect_usage -m 'wave.mp3": not an MP3 file' --course "$course" --book 2 "$tmp/wave.mp3"
expect_usage -m '^prjqvl-marks: Cannot open voice file "[^"]*prjqvl.ini": not an MP3 file$' \
  --course "$course" --book 2 prjqvl.ini
# A course folder with no English texts proposes nothing, and says so.
mkdir -p "$tmp/textless"
expect_usage -m 'no English text' --course "$tmp/textless" --book 2 "$course/book2.mp3"
echo "ok"
