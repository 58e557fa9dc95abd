#!/usr/bin/env bash
# accuracy.sh PRJQVL_MARKS MAKE_DEMO_COURSE [-- COURSE OPTIONS]...
# How near prjqvl-marks proposes the marks of demo courses made with other voices,
# speeds and pauses: for each set of make-demo-course options (one argument each, in
# quotes; none: the default course), every lesson of both books is proposed and its two
# marks compared with where the lesson's speech starts and ends (sentences.csv: the first
# sentence's start and the last one's end; prjqvl.ini's marks when the course has no
# sentences.csv). Prints, per course and in all, the share of marks within 150 ms and
# within 100 ms, the worst, and how long proposing took. Not a test: figures for a note.
set -euo pipefail
marks=$1 maker=$2
shift 2
[ $# -gt 0 ] || set -- ""
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvl-accuracy.XXXXXX")
trap 'rm -rf "$tmp"' EXIT

total=0 near150=0 near100=0
for options in "$@"; do
  course=$tmp/course
  rm -rf "$course"
  # shellcheck disable=SC2086
  "$maker" $options "$course" >/dev/null
  if [ -f "$course/sentences.csv" ]; then
    tail -n +2 "$course/sentences.csv" | tr -d '\r' | awk -F, '
      { key = $1 "," $2; if (!(key in start)) { start[key] = $5; order[n++] = key } end_[key] = $6 }
      END { for (i = 0; i < n; i++) print order[i] "," start[order[i]] "," end_[order[i]] }' >"$tmp/truth"
  else
    tr -d '\r' <"$course/prjqvl.ini" | awk -F, '$5 > 0 { print $1 "," $2 "," $4 "," $5 }' >"$tmp/truth"
  fi
  : >"$tmp/proposed"
  started=$(date +%s%N)
  for book in 1 2; do
    "$marks" --course "$course" --book $book "$course/book$book.mp3" 2>/dev/null | tr -d '\r' >>"$tmp/proposed"
  done
  took=$((($(date +%s%N) - started) / 1000000))
  read -r n a b worst < <(awk -F, '
    NR == FNR { truth[$1 "," $2] = $3 " " $4; next }
    { key = $1 "," $2; if (!(key in truth)) next
      split(truth[key], t, " ")
      for (k = 0; k < 2; k++) {
        d = (k == 0 ? $4 - t[1] : $5 - t[2]); if (d < 0) d = -d
        n++; if (d <= 150) a++; if (d <= 100) b++; if (d > w) w = d
        seen[key] = 1 } }
    END { for (key in truth) if (!(key in seen)) { n += 2; w = 999999 }
          print n + 0, a + 0, b + 0, w + 0 }' "$tmp/truth" "$tmp/proposed")
  printf '%-40s %3d marks: %5.1f %% within 150 ms, %5.1f %% within 100 ms, worst %d ms (%d ms for both books, analysis included)\n' \
    "${options:-default}" "$n" "$(echo "100 * $a / $n" | bc -l)" "$(echo "100 * $b / $n" | bc -l)" "$worst" "$took"
  total=$((total + n)) near150=$((near150 + a)) near100=$((near100 + b))
done
printf '%-40s %3d marks: %5.1f %% within 150 ms, %5.1f %% within 100 ms\n' "all" "$total" \
  "$(echo "100 * $near150 / $total" | bc -l)" "$(echo "100 * $near100 / $total" | bc -l)"
