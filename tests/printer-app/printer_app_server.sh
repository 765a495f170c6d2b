# Sourced by the printer application's tests: starts wqseries-printer-app with everything it
# keeps under a temporary folder (HOME, XDG_*, its state, spool, log and domain socket), on
# 127.0.0.1 at a free port only, and the helpers to reach it.
#
# start_test_app APP   makes the test's temporary folder $work and starts APP in it; at exit the
#                      application is stopped by its pid (a server that ended badly fails the
#                      test) and the folder removed
# start_printer_app APP WORK   sets app_pid, app_port, app_log; exports what the sub-commands need
. "$(dirname "${BASH_SOURCE[0]}")/../support/ipp_test.sh"

start_test_app() {
  work=$(mktemp -d)
  trap finish_test_app EXIT
  trap 'exit 1' INT TERM
  start_printer_app "$1" "$work"
}

finish_test_app() {
  local status=$?
  stop_printer_app || status=1
  rm -rf "$work"
  exit "$status"
}

start_printer_app() {
  app=$1 app_work=$2
  mkdir -p "$app_work/home" "$app_work/state" "$app_work/config" "$app_work/tmp"
  export HOME=$app_work/home XDG_STATE_HOME=$app_work/state XDG_CONFIG_HOME=$app_work/config
  export XDG_RUNTIME_DIR=$app_work/tmp XDG_CACHE_HOME=$app_work/tmp XDG_DATA_HOME=$app_work/tmp
  export TMPDIR=$app_work/tmp
  # PAPPL's main loop puts the sub-commands' domain socket under SNAP_COMMON when it is set
  # (for root it is otherwise the system's /run/wqseries-printer-app.sock).
  export SNAP_COMMON=$app_work/tmp
  unset CUPS_SERVER
  # Under the sanitizers: PAPPL and libcups have no frame pointers, so leak reports walk their
  # frames the slow way, which the suppressions of their own leaks need.
  if [ -n "${ASAN_OPTIONS:-}" ]; then export ASAN_OPTIONS=$ASAN_OPTIONS:fast_unwind_on_malloc=0; fi
  write_ipp_test "$app_work/get-system.test" Get-System-Attributes system-uri
  # shellcheck disable=SC2016  # $jobid is ipptool's variable
  write_ipp_test "$app_work/job-state.test" Get-Job-Attributes printer-uri \
    'ATTR integer job-id $jobid' \
    'ATTR keyword requested-attributes job-state,job-state-message,job-state-reasons'
  app_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  app_log=$app_work/app.log
  "$app" server -o server-port="$app_port" -o log-level=debug -o log-file="$app_log" \
    >"$app_work/server.out" 2>&1 &
  app_pid=$!
  wait_for_ipp "ipp://127.0.0.1:$app_port/ipp/system" "$app_work/get-system.test" "$app_pid" &&
    return 0
  echo "wqseries-printer-app did not start"
  cat "$app_work/server.out" "$app_log" 2>/dev/null | tail -20
  exit 1
}

stop_printer_app() {
  if [ -n "${app_pid:-}" ] && ! kill -0 "$app_pid" 2>/dev/null; then
    echo "wqseries-printer-app ended by itself:"
    tail -40 "$app_work/server.out" 2>/dev/null || true
  fi
  if [ -n "${app_pid:-}" ]; then
    kill "$app_pid" 2>/dev/null || true
    local rc=0
    for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$app_pid" 2>/dev/null; then
      kill -9 "$app_pid" 2>/dev/null || true
      echo "wqseries-printer-app did not end on SIGTERM"
      rc=1
    fi
    wait "$app_pid" 2>/dev/null || rc=$?
    app_pid=
    # A server that ends badly (a sanitizer's report among others) fails the test.
    if [ "$rc" -ne 0 ]; then
      echo "wqseries-printer-app ended with status $rc:"
      tail -40 "$app_work/server.out" 2>/dev/null || true
      return 1
    fi
  fi
}

# The printer URI of printer NAME.
printer_uri() {
  echo "ipp://127.0.0.1:$app_port/ipp/print/$1"
}

# Waits until job ID of printer NAME has ended; prints its job-state keyword.
wait_app_job() {
  local name=$1 id=$2 state=
  for _ in $(seq 600); do
    state=$(ipptool -d jobid="$id" -t -v "$(printer_uri "$name")" "$app_work/job-state.test" 2>/dev/null |
      sed -n 's/.*job-state (enum) = //p')
    case "$state" in completed | aborted | canceled) break ;; esac
    sleep 0.1
  done
  echo "$state"
}
