# Sourced by the printer application's tests: starts wqseries-printer-app with everything it
# keeps under a temporary folder (HOME, XDG_*, its state, spool, log and domain socket), on
# 127.0.0.1 at a free port only, and the helpers to reach it. The caller stops it with
# stop_printer_app (in its EXIT trap), which ends it by its pid.
#
# start_printer_app APP WORK   sets app_pid, app_port, app_log; exports what the sub-commands need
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
  write_get_system_test "$app_work"
  write_job_state_test "$app_work"
  app_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  app_log=$app_work/app.log
  "$app" server -o server-port="$app_port" -o log-level=debug -o log-file="$app_log" \
    >"$app_work/server.out" 2>&1 &
  app_pid=$!
  for _ in $(seq 100); do
    if ipptool -q "ipp://127.0.0.1:$app_port/ipp/system" "$app_work/get-system.test" 2>/dev/null; then
      return 0
    fi
    kill -0 "$app_pid" 2>/dev/null || break
    sleep 0.1
  done
  echo "wqseries-printer-app did not start"
  cat "$app_work/server.out" "$app_log" 2>/dev/null | tail -20
  exit 1
}

# The request start_printer_app waits with.
write_get_system_test() {
  cat >"$1/get-system.test" <<'TEST'
{
  OPERATION Get-System-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri system-uri $uri
  STATUS successful-ok
}
TEST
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

# Fails unless every TCP socket the server listens on is a loopback address.
check_loopback_only() {
  local listening
  listening=$(ss -ltnpH | grep "pid=$app_pid," | awk '{print $4}')
  [ -n "$listening" ] || { echo "the server listens on no TCP socket"; return 1; }
  if echo "$listening" | grep -vqE '^(127\.0\.0\.1|\[::1\]):'; then
    echo "the server listens beyond loopback: $listening"
    return 1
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

write_job_state_test() {
  cat >"$1/job-state.test" <<'TEST'
{
  OPERATION Get-Job-Attributes
  GROUP operation-attributes-tag
  ATTR charset attributes-charset utf-8
  ATTR naturalLanguage attributes-natural-language en
  ATTR uri printer-uri $uri
  ATTR integer job-id $jobid
  ATTR keyword requested-attributes job-state,job-state-message,job-state-reasons
  STATUS successful-ok
}
TEST
}
