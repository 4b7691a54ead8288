# The waits of the real-window tests, sourced by them. Each is bounded by
# the clock, not by a count of tries: on a loaded machine each try (a
# process start) may itself take long. The test defines fail MESSAGE, which
# does not return.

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
