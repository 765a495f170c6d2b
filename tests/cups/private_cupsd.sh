# Sourced by the CUPS tests: starts a private CUPS scheduler with its own configuration, spool
# and logs under a folder, listening on 127.0.0.1 at a free port only, and the helpers to wait
# for it and for jobs. The caller stops it with stop_private_cupsd (in its EXIT trap).
#
# start_private_cupsd WORK SERVERBIN [DATADIR]   exports CUPS_SERVER; sets cupsd_pid, cupsd_port
# start_test_cupsd FILTER PDF_FILTER   makes the test's temporary folder $work, a filter folder
#   in it with the family's filters (make_serverbin, private_serverbin.sh) and the scheduler on
#   it; at exit the scheduler is stopped and the folder removed
start_test_cupsd() {
  work=$(mktemp -d)
  trap 'stop_private_cupsd; rm -rf "$work"' EXIT
  trap 'exit 1' INT TERM
  chmod 0755 "$work"
  make_serverbin "$work/serverbin" "$1" "$2"
  start_private_cupsd "$work" "$work/serverbin"
}

start_private_cupsd() {
  local work=$1 serverbin=$2 datadir=${3:-$(cups-config --datadir)}
  mkdir -p "$work/conf/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/out"
  chmod 0755 "$work/conf" "$work/out" "$work/log"
  cupsd_port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
ServerBin $serverbin
DataDir $datadir
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
  cat >"$work/conf/cupsd.conf" <<CONF
LogLevel debug
Listen 127.0.0.1:$cupsd_port
Browsing No
BrowseLocalProtocols none
DefaultAuthType None
WebInterface No
JobRetryLimit 0
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  chmod 0644 "$work/conf/cups-files.conf" "$work/conf/cupsd.conf"
  cupsd -f -c "$work/conf/cupsd.conf" -s "$work/conf/cups-files.conf" &
  cupsd_pid=$!
  cupsd_log=$work/log/error_log
  export CUPS_SERVER=127.0.0.1:$cupsd_port
  wait_for 100 lpstat -r || { echo "cupsd did not start"; cat "$cupsd_log" || true; exit 1; }
}

stop_private_cupsd() {
  if [ -n "${cupsd_pid:-}" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null || true
  fi
}

# Polls a command until it succeeds; gives up after $1 tenths of a second.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    if [ -n "${cupsd_pid:-}" ] && ! kill -0 "$cupsd_pid" 2>/dev/null; then
      echo "cupsd died"; tail -20 "$cupsd_log"; exit 1
    fi
    sleep 0.1
  done
  return 1
}

# lpadmin warns that PPD drivers are deprecated on every call; other messages are kept.
make_queue() {
  lpadmin "$@" 2> >(grep -v 'drivers are deprecated' >&2)
}

job_state() {  # queue job-id
  ipptool -c -d job_id="$2" -d user=root "ipp://127.0.0.1:$cupsd_port/printers/$1" \
    "$(dirname "${BASH_SOURCE[0]}")/job_state.test" 2>/dev/null | tail -1
}

# Waits until the job has ended (completed, aborted, canceled) or the queue stopped it. The
# bound is generous: on a loaded machine a filter chain with Ghostscript can take a minute.
wait_job() {  # queue job-id
  local state deadline=$((SECONDS + 180))
  while [ "$SECONDS" -lt "$deadline" ]; do
    state=$(job_state "$1" "$2")
    case "$state" in
      completed | aborted | canceled) echo "$state"; return ;;
      processing-stopped | pending-held) echo "$state"; return ;;
    esac
    sleep 0.1
  done
  echo "timeout($state)"
}

# submit QUEUE FILE [lp options...] -> the job id
submit() {
  local queue=$1 file=$2
  shift 2
  lp -d "$queue" -U root -t four-up "$@" "$file" |
    sed -n 's/.*request id is [^-]*-\([0-9]*\).*/\1/p'
}
