# Shared by the end-to-end tests: runs the real program on the private display and
# drives it as a user does, by clicking.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  if [ -s "${e2e_tmp:-}/program.log" ]; then
    echo "--- program output" >&2
    cat "$e2e_tmp/program.log" >&2
  fi
  exit 1
}

unset WAYLAND_DISPLAY
export QT_QPA_PLATFORM=xcb

e2e_tmp=$(mktemp -d "${TMPDIR:-/tmp}/qvl-e2e.XXXXXX")
# The program's settings and caches are this test's own.
export XDG_CONFIG_HOME=$e2e_tmp/config XDG_CACHE_HOME=$e2e_tmp/cache
prog_pid= xvfb_pid=
e2e_cleanup() {
  if [ -n "$prog_pid" ] && kill -0 "$prog_pid" 2>/dev/null; then
    kill "$prog_pid" 2>/dev/null || true
    wait "$prog_pid" 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$e2e_tmp"
}
trap e2e_cleanup EXIT

# A display of this test's own. The clicks land at screen positions, and on a shared
# display another test's window (of this run or of a second run in the same shell) may
# lie on top there and take the click, or the keys, meant for this test's window.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset \
  3>"$e2e_tmp/display" >"$e2e_tmp/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 200); do
  [ -s "$e2e_tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$e2e_tmp/display" ] || fail "no display of its own: $(cat "$e2e_tmp/xvfb.log")"
export DISPLAY=":$(tr -d '[:space:]' <"$e2e_tmp/display")"
xdpyinfo >/dev/null 2>&1 || fail "cannot open the display $DISPLAY"

# start_program BINARY [COURSE_DIR]: starts the program (on a course, when given) and
# waits for its study window; sets prog_pid and main_window.
start_program() {
  local bin=$1 dir=${2:-} found
  [ -x "$bin" ] || fail "no program at $bin"
  "$bin" ${dir:+"$dir"} >"$e2e_tmp/program.log" 2>&1 &
  prog_pid=$!
  # The caption gains a note when no sound server answers, so match its start only.
  found=$(timeout 20 xdotool search --sync --all --onlyvisible --pid "$prog_pid" \
    --name '^Quorvel English Learning') || fail "the study window did not show within 20 s"
  main_window=${found%%$'\n'*}
}

# click_exit: clicks "Exit", which sits 48 px into the 93-px panel at the right end of
# the 30-px bottom strip, 33 px wide.
click_exit() {
  local WIDTH HEIGHT X Y SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$main_window")"
  xdotool mousemove --window "$main_window" $((WIDTH - 93 + 48 + 16)) $((HEIGHT - 30 + 7 + 8)) click 1
}

# expect_clean_exit: the program must end by itself, with status 0.
expect_clean_exit() {
  local rc=0
  timeout 10 tail --pid="$prog_pid" -f /dev/null || fail "the program still runs 10 s after Exit"
  wait "$prog_pid" || rc=$?
  prog_pid=
  [ "$rc" -eq 0 ] || fail "the program exited with status $rc"
}
