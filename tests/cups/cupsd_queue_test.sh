#!/bin/bash
# Starts a private CUPS scheduler (own configuration and spool under a temporary folder, on
# 127.0.0.1 at a free port), makes queues from the family PPD with file devices, prints a
# four-up job through the real chain and checks the device output and the job states:
# - "wq": the family PPD; borders inset, every other byte as pstops wrote it, job completed;
# - "wqref": the same PPD whose filter line names a stage that copies the job unchanged, for
#   pstops' own output of the same job in the same chain;
# - "wqbroken": the family PPD removed after the queue was made; the job must fail.
# Usage: cupsd_queue_test.sh FILTER PPD TEST_DIR
set -euo pipefail
filter=$1 ppd=$2 here=$3
work=$(mktemp -d)
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
chmod 0755 "$work"
. "$here/private_serverbin.sh"
make_serverbin "$work/serverbin" "$filter"
mkdir -p "$work/conf/ppd" "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/out"
chmod 0755 "$work/conf" "$work/out" "$work/log"
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')

cat >"$work/conf/cups-files.conf" <<CONF
ServerRoot $work/conf
ServerBin $work/serverbin
DataDir $(cups-config --datadir)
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
Listen 127.0.0.1:$port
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
export CUPS_SERVER=127.0.0.1:$port

# Polls a command until it succeeds; gives up after $1 tenths of a second.
wait_for() {
  local tenths=$1
  shift
  for _ in $(seq "$tenths"); do
    if "$@" >/dev/null 2>&1; then return 0; fi
    kill -0 "$cupsd_pid" 2>/dev/null || { echo "cupsd died"; tail -20 "$work/log/error_log"; exit 1; }
    sleep 0.1
  done
  return 1
}
wait_for 100 lpstat -r || { echo "cupsd did not start"; cat "$work/log/error_log" || true; exit 1; }

printf '#!/bin/sh\n# Copies the job unchanged.\nif [ $# -ge 6 ]; then exec cat "$6"; fi\nexec cat\n' \
  >"$work/serverbin/filter/wqpassthrough"
chmod 0755 "$work/serverbin/filter/wqpassthrough"
sed 's/ QVBrellinFilter"$/ wqpassthrough"/' "$ppd" >"$work/reference.ppd"
grep -q ' wqpassthrough"$' "$work/reference.ppd" || { echo "no filter line in $ppd"; exit 1; }
# lpadmin warns that PPD drivers are deprecated on every call; other messages are kept.
make_queue() {
  lpadmin "$@" 2> >(grep -v 'drivers are deprecated' >&2)
}
make_queue -p wq -E -v "file://$work/out/wq.ps" -P "$ppd"
make_queue -p wqref -E -v "file://$work/out/wqref.ps" -P "$work/reference.ppd"
make_queue -p wqbroken -E -v "file://$work/out/wqbroken.ps" -P "$ppd" \
  -o printer-error-policy=abort-job
rm -f "$work/conf/ppd/wqbroken.ppd"

job_state() {  # queue job-id
  ipptool -c -d job_id="$2" -d user=root "ipp://127.0.0.1:$port/printers/$1" \
    "$here/job_state.test" 2>/dev/null | tail -1
}
# Waits until the job has ended (completed, aborted, canceled) or the queue stopped it.
wait_job() {  # queue job-id
  local state
  for _ in $(seq 400); do
    state=$(job_state "$1" "$2")
    case "$state" in
      completed | aborted | canceled) echo "$state"; return ;;
      processing-stopped | pending-held) echo "$state"; return ;;
    esac
    sleep 0.1
  done
  echo "timeout($state)"
}
submit() {  # queue -> job id
  lp -d "$1" -U root -t four-up -o number-up=4 -o page-border=single "$here/four_pages.ps" |
    sed -n 's/.*request id is [^-]*-\([0-9]*\).*/\1/p'
}

status=0
ref_job=$(submit wqref)
job=$(submit wq)
broken_job=$(submit wqbroken)

state=$(wait_job wqref "$ref_job")
[ "$state" = completed ] || { echo "reference job: $state"; status=1; }
state=$(wait_job wq "$job")
[ "$state" = completed ] || { echo "filtered job: $state"; status=1; }
if [ "$status" -eq 0 ]; then
  python3 "$here/compare_borders.py" "$work/out/wqref.ps" "$work/out/wq.ps" 4 || status=1
fi
state=$(wait_job wqbroken "$broken_job")
case "$state" in
  aborted | processing-stopped) echo "job on the queue with the broken PPD: $state" ;;
  *) echo "job on the queue with the broken PPD ended as '$state', expected aborted"; status=1 ;;
esac
if ! grep -q 'ppeOpenFile' "$work/log/error_log"; then
  echo "the filter's PPD error did not reach the scheduler's log"
  status=1
fi
if [ "$status" -ne 0 ]; then
  grep -E 'E \[|ERROR|QVBrellin' "$work/log/error_log" | tail -30 || true
fi
exit "$status"
