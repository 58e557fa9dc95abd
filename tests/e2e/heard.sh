#!/usr/bin/env bash
# heard.sh PROGRAM HEARD_MATCH report|check
# What the learner hears at every junction, recorded from the sound server's own output.
# A course of three short lessons on one voice whose every 20 ms is unique (a chirp with
# seeded noise, 44.1 kHz) plays into a private float32 sink of its own that writes all
# it plays into a pipe, recorded from a second before the program starts; the real program is driven by clicks through Repeat, an
# A-B loop, Pause/Play, the next lesson, "Datum Setting" and its start "At". heard_match
# then finds every stretch of the voice in the recording, sample by sample.
# report: prints the figures. check: fails unless every wrap, stop and start is exact: no
# sample past an end mark or B, the first sample heard is the target (a start mark, or
# A), no step larger than the voice's own, no sound that is not the voice beyond a fade.
# The clicks only have to come roughly in time: what is checked is what was heard.
source "$(dirname "$0")/lib.sh"

program=$1 matcher=$2 mode=$3
case $mode in report | check) ;; *) fail "unknown mode $mode" ;; esac
[ -x "$matcher" ] || fail "no matcher at $matcher"
[ -n "${PULSE_SERVER:-}" ] ||
  fail "PULSE_SERVER is not set: run the end-to-end tests from a shell that did 'source scripts/test-env'"
# PipeWire's graph runs at its own rate and resamples a 44.1 kHz sink: no recording of it
# is the voice sample for sample.
server=$(pactl info 2>/dev/null | sed -n 's/^Server Name: //p')
[ "$server" = pulseaudio ] || fail "this test needs PulseAudio itself; the server at $PULSE_SERVER is '${server:-none}'"

rate=44100
# Lessons of book 2 (start and end marks, ms), apart from each other in the voice. The
# second is long enough that "Set" is surely clicked while it plays.
s1=1000 e1=2000 s2=3000 e2=5000 s3=5500 e3=6500

course=$e2e_tmp/course
mkdir -p "$course/qvl2/english" "$course/qvl2/chinese"
python3 - "$e2e_tmp/voice.wav" "$rate" <<'EOF'
import math, struct, sys, wave
path, rate = sys.argv[1], int(sys.argv[2])
seconds = 7
state = 2024
frames = []
for n in range(rate * seconds):
    t = n / rate
    # 120 Hz rising to 900 Hz: never the same phase and frequency twice.
    phase = 2 * math.pi * (120 * t + (900 - 120) / (2 * seconds) * t * t)
    state = (state * 1103515245 + 12345) & 0x7FFFFFFF
    noise = (state / 0x7FFFFFFF * 2 - 1) * 0.02
    frames.append(int(max(-1, min(1, 0.45 * math.sin(phase) + noise)) * 32767))
with wave.open(path, "wb") as w:
    w.setnchannels(1)
    w.setsampwidth(2)
    w.setframerate(rate)
    w.writeframes(struct.pack("<%dh" % len(frames), *frames))
EOF
lame --quiet -b 192 -m m "$e2e_tmp/voice.wav" "$course/voice.mp3" || fail "lame could not encode the voice"
for n in 1 2 3; do
  printf 'Lesson %s\r\n' "$n" >"$course/qvl2/english/0$n.txt"
done
printf '1,0,voice.mp3,%s,%s,Lesson 1\r\n1,1,voice.mp3,%s,%s,Lesson 2\r\n1,2,voice.mp3,%s,%s,Lesson 3\r\n' \
  $s1 $e1 $s2 $e2 $s3 $e3 >"$course/prjqvl.ini"

# A sink of this test's own, in the voice's format so that nothing is converted, that
# writes all it plays, silence included, into a pipe at the pace of the clock.
sink=qvl_heard_$$
module=$(pactl load-module module-pipe-sink sink_name=$sink file="$e2e_tmp/sink.fifo" \
  format=float32le rate=$rate channels=1 use_system_clock_for_timing=yes) ||
  fail "the sound server refused a pipe sink"
recorder=
heard_cleanup() {
  [ -n "$module" ] && pactl unload-module "$module" 2>/dev/null
  [ -n "$recorder" ] && wait "$recorder" 2>/dev/null
  e2e_cleanup
}
trap heard_cleanup EXIT
cat "$e2e_tmp/sink.fifo" >"$e2e_tmp/heard.f32" &
recorder=$!
sleep 1

# play_for MS: lets the program play on for a while.
play_for() { sleep "$(printf '0.%03d' "$1")"; }
click_at() { xdotool mousemove --window "$1" "$2" "$3" click 1; }
bottom_click() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  click_at "$main_window" "$1" $((HEIGHT - 30 + 8 + 8))
}
click_repeat() { bottom_click $((448 + 8)); }
# The main slider's groove (246 px from x = 2) at its middle: a seek to the middle of the
# lesson (a whole slider step of 50 ms; the lesson is 20 steps long).
click_slider_middle() { bottom_click $((2 + 123)); }
click_start() { bottom_click $((248 + 18)); }
click_select() { bottom_click $((320 + 18)); }
click_pause() { bottom_click $((504 + 16)); }
click_set() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  click_at "$main_window" $((WIDTH - 93 + 8 + 16)) $((HEIGHT - 30 + 7 + 8))
}

PULSE_SINK=$sink start_program "$program" "$course"
# From the moment the program's stream plays.
for _ in $(seq 1 100); do
  pactl list sink-inputs | grep -q "application.process.id = \"$prog_pid\"" && break
  sleep 0.05
done
# Lesson 1 plays from its start: Repeat, a pass or two.
click_repeat
sleep 1.5
# A seek to the middle of the lesson; a pause there, A taken where it held, and Play:
# an A-B loop from A to the lesson's end.
click_slider_middle
play_for 100
click_pause
play_for 300
click_start
click_pause
sleep 1.6
click_select # clears the loop
# Repeat off: lesson 1 runs out into lesson 2, which "Datum Setting" stops at its end
# mark; its start "At" plays it again to the end mark.
click_repeat
sleep 1.5
click_set
editor=$(timeout 10 xdotool search --sync --all --onlyvisible --pid "$prog_pid" --name '^Datum Setting$') ||
  fail "\"Datum Setting\" did not show"
editor=${editor%%$'\n'*}
sleep 1.5
click_at "$editor" $((8 + 8 + 12)) $((80 + 48 + 8))
sleep 2.3
pactl unload-module "$module"
module=
wait "$recorder" 2>/dev/null || true
recorder=
kill "$prog_pid" 2>/dev/null
wait "$prog_pid" 2>/dev/null || true
prog_pid=

[ -n "${QVL_HEARD_KEEP:-}" ] && cp "$e2e_tmp/heard.f32" "$course/voice.mp3" "$QVL_HEARD_KEEP/"
"$matcher" "$course/voice.mp3" "$e2e_tmp/heard.f32" >"$e2e_tmp/stretches" || fail "heard_match failed"

# One line per junction: what, frames past the end mark or B (negative: stopped before
# it), first frame heard against the target (or, after a pause, against the first frame
# not heard before it), the largest step there as a multiple of the voice's own.
awk -v rate=$rate -v marks="$s1 $e1 $s2 $e2 $s3 $e3" -v seekTo=$(((s1 + (e1 - s1) / 2) * rate / 1000)) '
  function frame(ms) { return int(ms * rate / 1000) }
  function lesson(v,   k) { for (k = 1; k <= 3; ++k) if (v >= S[k] && v < E[k] + rate / 10) return k; return 0 }
  function max(a, b) { return a > b ? a : b }
  BEGIN { split(marks, m, " "); for (k = 1; k <= 3; ++k) { S[k] = frame(m[2 * k - 1]); E[k] = frame(m[2 * k]) } }
  $1 == "voice" { natural = $4 }
  $1 == "other" { print "other", $2, $3 - $2 + 1; next }
  $1 == "heard" {
    n++; rf[n] = $2; rl[n] = $3; vf[n] = $4; vl[n] = $5; fo[n] = $7; sb[n] = $8; sa[n] = $9
  }
  END {
    if (n == 0) { print "nothing heard"; exit 1 }
    k = lesson(vf[1]); printf "start %s %d %.1f\n", "-", vf[1] - S[k], sb[1] / natural
    for (i = 2; i <= n; ++i) {
      kp = lesson(vf[i - 1]); ki = lesson(vf[i]); past = vl[i - 1] - (E[kp] - 1)
      gap = rf[i] - rl[i - 1] - 1; step = max(sa[i - 1], sb[i]) / natural
      if (ki == kp && past < -rate / 20 && vf[i] - vl[i - 1] < rate / 20 && vl[i - 1] - vf[i] < rate / 20)
        # A pause that fades out plays its fade from the frame it holds, and Play starts there.
        printf "resume %s %d %.1f\n", "-", vf[i] - (vl[i - 1] + 1 - fo[i - 1]), step
      else if (vf[i] == seekTo || (ki == kp && past < -rate / 100))
        printf "seek %s %d %.1f\n", "-", vf[i], step
      else if (ki != kp)
        printf "next-lesson %d %d %.1f\n", past, vf[i] - S[ki], step
      else if (gap > rate / 20)
        printf "stop-then-at %d %d %.1f\n", past, vf[i] - S[ki], step
      else if (vf[i] == S[ki])
        printf "repeat %d %d %.1f\n", past, vf[i] - S[ki], step
      else
        printf "loop %d A=%d %.1f\n", past, vf[i], step
    }
    k = lesson(vf[n]); printf "last-stop %d %s %.1f\n", vl[n] - (E[k] - 1), "-", sa[n] / natural
  }' "$e2e_tmp/stretches" >"$e2e_tmp/junctions" || fail "nothing of the voice was heard"

if [ "$mode" = report ]; then
  cat "$e2e_tmp/stretches" "$e2e_tmp/junctions"
  exit 0
fi

cat "$e2e_tmp/junctions"
awk -v fade=$((rate * 5 / 1000 + 1)) '
  function bad(why) { print "FAIL: " why ": " $0; failed = 1 }
  # The whole millisecond whose first frame this is, or -1.
  function msOf(f,   ms) {
    for (ms = int(f * 1000 / 44100) - 1; ms <= int(f * 1000 / 44100) + 1; ++ms)
      if (int(ms * 44100 / 1000) == f) return ms
    return -1
  }
  $1 == "other" { if ($3 > fade) bad("a sound that is not the voice, longer than a fade"); next }
  { count[$1]++; if ($4 > 1.0) bad("a step larger than the voice'"'"'s own") }
  $1 != "start" && $1 != "resume" && $2 > 0 { bad("sound past the boundary") }
  ($1 == "repeat" || $1 == "loop") && $2 < 0 { bad("the wrap came before the boundary") }
  ($1 == "start" || $1 == "repeat" || $1 == "next-lesson" || $1 == "stop-then-at") && $3 != 0 {
    bad("the first sample heard is not the target")
  }

  $1 == "loop" {
    a = substr($3, 3) + 0
    # A is a whole millisecond: its frame is the one that millisecond truncates to.
    if (msOf(a) < 0) bad("the loop did not start at A")
    if (loopStart != "" && a != loopStart) bad("the loop started at another frame")
    loopStart = a
  }
  END {
    if (count["repeat"] < 1 || count["seek"] < 1 || count["loop"] < 2 || count["resume"] < 1 || count["next-lesson"] < 1 ||
        count["stop-then-at"] < 1) {
      print "FAIL: the program did not go through every junction (the clicks came too late?)"; failed = 1
    }
    exit failed
  }' "$e2e_tmp/junctions" || fail "the junctions heard are not exact"
echo "ok"
