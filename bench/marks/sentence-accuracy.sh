#!/usr/bin/env bash
# sentence-accuracy.sh PRJQVL_MARKS MAKE_DEMO_COURSE [COURSE OPTIONS]...
# How many sentences of demo courses made with other voices, speeds, pauses and noise
# the program finds right: for each set of make-demo-course options (one argument each,
# in quotes; none: the default course), every lesson's sentences are found between its
# marks with its English text (prjqvl-marks --sentences --text) and from the pauses
# alone, and compared with where the course's script put them (sentences.csv). A
# sentence is right when both its boundaries lie in the pauses around its speech: at
# most 20 ms of its speech cut, at most 250 ms of silence kept. Not a test: figures for
# a note.
set -euo pipefail
marks=$1 maker=$2
shift 2
[ $# -gt 0 ] || set -- ""
tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvl-sentence-accuracy.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME=$tmp/cache # the levels of each course's files, once

# score TRUTH FOUND: how many sentences of TRUTH (startms,endms lines) one of FOUND's
# has right.
score() {
  awk -F, 'NR == FNR { ts[n] = $1; te[n] = $2; n++; next }
    { fs[m] = $1; fe[m] = $2; m++ }
    END { for (i = 0; i < n; i++) for (j = 0; j < m; j++)
            if (fs[j] <= ts[i] + 20 && fs[j] >= ts[i] - 250 &&
                fe[j] >= te[i] - 20 && fe[j] <= te[i] + 250) { right++; break }
          print right + 0 }' "$1" "$2"
}

all=0 all_text=0 all_pauses=0
for options in "$@"; do
  course=$tmp/course
  rm -rf "$course"
  # shellcheck disable=SC2086
  "$maker" $options "$course" >/dev/null
  tail -n +2 "$course/sentences.csv" | tr -d '\r' | cut -d, -f1-6 >"$tmp/truth.csv"
  total=0 text_right=0 pauses_right=0 took=0
  for key in $(cut -d, -f1,2 "$tmp/truth.csv" | uniq); do
    book=${key%,*} slot=${key#*,}
    awk -F, -v k="$key" '$1 "," $2 == k { print $5 "," $6 }' "$tmp/truth.csv" >"$tmp/lesson"
    voice=$(awk -F, -v k="$key" '$1 "," $2 == k { print $3; exit }' "$tmp/truth.csv")
    from=$(head -n 1 "$tmp/lesson" | cut -d, -f1) to=$(tail -n 1 "$tmp/lesson" | cut -d, -f2)
    if [ "$book" -eq 0 ]; then
      text=$course/qvl1/english/$(printf '%03d' $((slot * 2 + 1))).txt
    else
      text=$course/qvl$((book + 1))/english/$(printf '%02d' $((slot + 1))).txt
    fi
    started=$(date +%s%N)
    "$marks" --sentences "$from" "$to" --text "$text" "$course/$voice" 2>/dev/null >"$tmp/with-text"
    took=$((took + $(date +%s%N) - started))
    "$marks" --sentences "$from" "$to" "$course/$voice" 2>/dev/null >"$tmp/pauses"
    total=$((total + $(wc -l <"$tmp/lesson")))
    text_right=$((text_right + $(score "$tmp/lesson" "$tmp/with-text")))
    pauses_right=$((pauses_right + $(score "$tmp/lesson" "$tmp/pauses")))
  done
  lessons=$(cut -d, -f1,2 "$tmp/truth.csv" | uniq | wc -l)
  printf '%-52s %3d sentences: %5.1f %% right with the text, %5.1f %% from the pauses alone (%d ms a lesson, whole process)\n' \
    "${options:-default}" "$total" "$(echo "100 * $text_right / $total" | bc -l)" \
    "$(echo "100 * $pauses_right / $total" | bc -l)" $((took / lessons / 1000000))
  all=$((all + total)) all_text=$((all_text + text_right)) all_pauses=$((all_pauses + pauses_right))
done
printf '%-52s %3d sentences: %5.1f %% right with the text, %5.1f %% from the pauses alone\n' "all" "$all" \
  "$(echo "100 * $all_text / $all" | bc -l)" "$(echo "100 * $all_pauses / $all" | bc -l)"
