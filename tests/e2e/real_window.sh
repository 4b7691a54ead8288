# What the real-window tests share, sourced by them: a scratch folder and an
# Xvfb of the test's own, and the waits for the program's window and for its
# end. Each wait is bounded by the clock, not by a count of tries: on a
# loaded machine each try (a process start) may itself take long. fail
# MESSAGE, which does not return, shows the program's output
# ($scratch/output); a test that keeps it elsewhere defines its own.

fail() {
  echo "FAIL: $*"
  echo "--- program output:"
  cat "$scratch/output" 2>/dev/null
  exit 1
}

# Makes scratch and the Xvfb; both go when the test ends, and the program
# ($pid, once started) with them, sent SIGNAL (TERM when not given).
#   open_real_window [SIGNAL]
open_real_window() {
  scratch=$(mktemp -d)
  program_signal=${1:-TERM}
  trap close_real_window EXIT
  start_display "$scratch"
}

close_real_window() {
  [[ -n ${pid:-} ]] && kill "-$program_signal" "$pid" 2>/dev/null
  [[ -n ${server:-} ]] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$scratch"
}

# Starts an Xvfb and exports DISPLAY for it; server is its pid, and FOLDER
# keeps its output for a failure to show. Xvfb picks a free display number
# itself and writes it to the descriptor, so that tests running side by side
# never share or race for a server.
#   start_display FOLDER
start_display() {
  local display_fd deadline=$((SECONDS + 30))
  exec {display_fd}>"$1/display"
  Xvfb -displayfd "$display_fd" -screen 0 1280x1024x24 -nolisten tcp >"$1/xvfb.txt" 2>&1 &
  server=$!
  exec {display_fd}>&-
  until [[ -s $1/display ]]; do
    kill -0 "$server" 2>/dev/null || fail "Xvfb did not start: $(cat "$1/xvfb.txt")"
    ((SECONDS < deadline)) || fail "Xvfb gave no display within 30 seconds"
    sleep 0.1
  done
  export DISPLAY=":$(cat "$1/display")"
}

# Milliseconds of the clock, for bounds below a second.
now_ms() { date +%s%3N; }

# Starts openbox on the display and waits until it manages it; it goes
# when the display does.
start_window_manager() {
  local deadline=$((SECONDS + 30))
  openbox --sm-disable >"$scratch/openbox.txt" 2>&1 &
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < deadline)) || fail "openbox did not start: $(cat "$scratch/openbox.txt")"
    sleep 0.1
  done
}

# Waits until the window manager has taken WINDOW into a frame of its own:
# its parent is no longer the root window.
#   wait_for_frame WINDOW SECONDS
wait_for_frame() {
  local deadline=$((SECONDS + $2)) root
  root=$(xwininfo -root | awk '/Window id:/ {print $4}')
  until xwininfo -id "$1" -tree 2>/dev/null | grep -q 'Parent window id:' &&
    ! xwininfo -id "$1" -tree | grep -q "Parent window id: $root"; do
    ((SECONDS < deadline)) || fail "the window manager did not take the window within $2 seconds"
    sleep 0.1
  done
}

# Waits until FILE holds the line LINE; false after SECONDS.
#   wait_for_line FILE LINE SECONDS
wait_for_line() {
  local deadline=$((SECONDS + $3))
  until grep -qxF "$2" "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Sets window to the first window that the process shows.
#   wait_for_window PID SECONDS
wait_for_window() {
  local deadline=$((SECONDS + $2))
  window=""
  while [[ -z $window ]]; do
    window=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -n 1)
    [[ -n $window ]] && return
    kill -0 "$1" 2>/dev/null || fail "the program ended before its window was shown"
    ((SECONDS < deadline)) || fail "no window was shown within $2 seconds"
    sleep 0.1
  done
}

# Sets status to what the process returned, once it has ended by itself.
#   wait_for_end PID SECONDS WHAT   (WHAT: what it should have ended on)
wait_for_end() {
  local deadline=$((SECONDS + $2))
  while kill -0 "$1" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end within $2 seconds of $3"
    sleep 0.1
  done
  wait "$1"
  status=$?
}
