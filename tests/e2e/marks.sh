#!/usr/bin/env bash
# marks.sh PRJQVL_MARKS MAKE_DEMO_COURSE
# prjqvl-marks on a freshly made demo course: every lesson the demo marked is proposed
# with the same voice file and title, each mark within 100 ms of the demo's exact one,
# lines as prjqvl.ini has them; the lessons it left unmarked within 100 ms of their
# speech too; and the usual answers to --help, bad arguments and an unreadable file.
set -euo pipefail
marks=$1 maker=$2
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -x "$marks" ] || fail "no program at $marks"
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvl-marks.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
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

# The usual answers.
"$marks" --help | grep -q -- '--book' || fail "--help does not describe --book"
"$marks" --version | grep -q 'prjqvl-marks' || fail "--version does not name the program"
expect_usage() {
  local rc=0
  "$marks" "$@" >/dev/null 2>"$tmp/usage" || rc=$?
  [ $rc -eq 2 ] || fail "'$*' exited with $rc, not 2"
  grep -q 'prjqvl-marks: ' "$tmp/usage" || fail "'$*' printed no message"
}
expect_usage --course "$course" --book 2
expect_usage --course "$course" --book 5 book2.mp3
expect_usage --course "$course" --book x book2.mp3
expect_usage --course "$course" --book 1 --first 2 book1.mp3
expect_usage --course "$course" --bogus book2.mp3
expect_usage --course "$course" --book 2 missing.mp3
expect_usage --course "$course" --book 2 prjqvl.ini
expect_usage --course "$tmp/nowhere" --book 2 book2.mp3
expect_usage --sentences 5000 1000 "$course/book2.mp3"
echo "ok"
