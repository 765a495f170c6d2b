#!/bin/bash
# Stopping wqseries-printer-app while printers have stopped taking data, on one state folder:
# - a file: printer on a FIFO nobody opens and a socket:// printer that accepts and never reads
#   (a paused printer with a full TCP window) each get a job larger than the pipes and buffers
#   hold, a second job waits behind the FIFO's, and a third printer's device reads slowly, for
#   longer than a stalled device is waited for;
# - `shutdown` ends the server (allowed 60 s; PAPPL alone waited a minute and more);
# - at the next start the two stalled jobs are aborted as stopped while printing, the slow job
#   has completed whole, and the waiting job prints once the FIFO is read, without the stalled
#   job's data;
# - SIGTERM ends the server the same way while a new job is stuck on the paused printer and a PWG
#   raster job, which PAPPL prints as it comes in, on the FIFO; both are aborted at the next
#   start as stopped while printing.
# Usage: stalled_shutdown_test.sh APP TEST_DIR CUPS_TEST_DIR
set -euo pipefail
app=$1 here=$2 cups_tests=$3
. "$here/printer_app_server.sh"

start_test_app "$app"
status=0
fail() {
  echo "FAIL: $*"
  status=1
}
helpers=()
# At exit every helper is stopped by its pid, and so is the server (as finish_test_app does).
# shellcheck disable=SC2317  # run by the EXIT trap
finish() {
  local rc=$?
  kill "${helpers[@]}" 2>/dev/null || true
  stop_printer_app || rc=1
  rm -rf "$work"
  exit "$rc"
}
trap finish EXIT

# PostScript of PAGES pages, about 3.7 KB each, in FILE.
make_document() {
  python3 - "$1" "$2" <<'PY'
import sys
pages, path = int(sys.argv[1]), sys.argv[2]
with open(path, "w") as out:
    out.write("%%!PS-Adobe-3.0\n%%%%Pages: %d\n%%%%EndComments\n" % pages)
    for page in range(1, pages + 1):
        out.write("%%%%Page: %d %d\nnewpath 0 0 moveto\n%sstroke\nshowpage\n"
                  % (page, page, "1 1 rlineto\n" * 300))
    out.write("%%EOF\n")
PY
}
make_document 3000 "$work/large.ps"  # 11 MB: beyond a FIFO's and the sockets' buffers
make_document 500 "$work/slow.ps"

# A printer that accepts its connection and never reads; its port in paused.port.
python3 -c '
import socket, sys
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
listener.bind(("127.0.0.1", 0))
listener.listen(4)
print(listener.getsockname()[1], flush=True)
held = []
while True:
    held.append(listener.accept()[0])
' >"$work/paused.port" &
helpers+=($!)
# A device that takes 16 KB every eighth of a second (about 16 s for the slow job).
mkfifo "$work/stalled.fifo" "$work/slow.fifo"
python3 -c '
import sys, time
with open(sys.argv[1], "rb") as device, open(sys.argv[2], "wb") as out:
    while data := device.read(16384):
        out.write(data)
        time.sleep(0.125)
' "$work/slow.fifo" "$work/slow.out" &
slow_reader=$!
helpers+=("$slow_reader")
for _ in $(seq 100); do [ -s "$work/paused.port" ] && break; sleep 0.1; done

"$app" add -d stalled -m wqseries -v "file://$work/stalled.fifo" >/dev/null
"$app" add -d paused -m wqseries -v "socket://127.0.0.1:$(cat "$work/paused.port")" >/dev/null
"$app" add -d slow -m wqseries -v "file://$work/slow.fifo" >/dev/null

# Prints DOCUMENT as TITLE on PRINTER; prints the job's id.
submit() {
  ipptool -tv -d title="$2" -d format=application/postscript -d document="$3" \
    "$(printer_uri "$1")" "$here/print.test" >"$work/submit.out" 2>&1 || true
  sed -n 's/.*job-id (integer) = //p' "$work/submit.out"
}
job_value() {  # PRINTER JOB ATTRIBUTE
  ipptool -tv -d jobid="$2" "$(printer_uri "$1")" "$app_work/job-state.test" 2>/dev/null |
    sed -n "s/.*$3 ([^)]*) = //p"
}
wait_processing() {  # PRINTER JOB
  for _ in $(seq 300); do
    [ "$(job_value "$1" "$2" job-state)" = processing ] && return 0
    sleep 0.1
  done
  fail "job $2 of $1 did not start: $(job_value "$1" "$2" job-state)"
}
# Waits up to 60 s for the server to end after being stopped HOW; fails unless it ends with 0.
wait_stopped() {
  local how=$1 rc=0 deadline=$((SECONDS + 60))
  while kill -0 "$app_pid" 2>/dev/null && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.1; done
  if kill -0 "$app_pid" 2>/dev/null; then
    fail "the server did not end within 60 s of $how"
    kill -9 "$app_pid"
  fi
  wait "$app_pid" || rc=$?
  app_pid=
  [ "$rc" -eq 0 ] || fail "the server ended with status $rc after $how"
}
# Checks that job JOB of PRINTER ended aborted as stopped while printing.
check_stopped_while_printing() {
  local state message
  state=$(job_value "$1" "$2" job-state)
  message=$(job_value "$1" "$2" job-state-message)
  if [ "$state" != aborted ] ||
    [[ "$message" != "The printer application stopped while this job was printing: "* ]]; then
    fail "job $2 of $1 after the restart: $state, \"$message\""
  fi
}

stalled=$(submit stalled stalled-job "$work/large.ps")
behind=$(submit stalled behind-job "$cups_tests/four_pages.ps")
paused=$(submit paused paused-job "$work/large.ps")
slow=$(submit slow slow-job "$work/slow.ps")
for printer_job in "stalled $stalled" "paused $paused" "slow $slow"; do
  # shellcheck disable=SC2086  # a printer and a job
  wait_processing $printer_job
done
"$app" shutdown || fail "the shutdown sub-command failed"
wait_stopped shutdown
# (PAPPL moves a log that grows past a megabyte to LOG.O.)
stopping=$(grep -hs "Shutting down without waiting for" "$app_log.O" "$app_log" || true)
[[ "$stopping" == *"job $stalled on stalled"* && "$stopping" == *"job $paused on paused"* ]] ||
  fail "the log does not name the stalled jobs: $stopping"

start_printer_app "$app" "$work"
check_stopped_while_printing stalled "$stalled"
check_stopped_while_printing paused "$paused"
[ "$(job_value slow "$slow" job-state)" = completed ] ||
  fail "the slow job was cut short: $(job_value slow "$slow" job-state)"
wait "$slow_reader" || true  # it ends when the device is closed
tail -n 2 "$work/slow.out" | grep -aq '^%%EOF$' || fail "the slow job's output is not whole"
# The waiting job prints once the FIFO is read, and nothing of the stalled one is printed again.
cat "$work/stalled.fifo" >"$work/stalled.out" &
fifo_reader=$!
helpers+=("$fifo_reader")
for _ in $(seq 300); do
  case "$(job_value stalled "$behind" job-state)" in completed | aborted | canceled) break ;; esac
  sleep 0.1
done
[ "$(job_value stalled "$behind" job-state)" = completed ] ||
  fail "the job behind the stalled one: $(job_value stalled "$behind" job-state)"
wait "$fifo_reader" || true
titles=$(grep -a '^%%Title:' "$work/stalled.out" | tr '\n' ' ')
[ "$titles" = "%%Title: (behind-job) " ] || fail "the FIFO got: $titles"

# SIGTERM while the paused printer holds a new job and a PWG raster job waits on the FIFO, which
# nobody opens again. PAPPL prints raster as it comes in, on the client's connection, and keeps
# no file of it; alone it never ended then.
paused=$(submit paused paused-again "$work/large.ps")
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pwgraster -r600 -sPAPERSIZE=a4 \
  -sOutputFile="$work/pages.pwg" "$cups_tests/four_pages.ps" >"$work/gs.out" 2>&1 ||
  { cat "$work/gs.out"; fail "no PWG raster document"; }
ipptool -tv -d title=raster-job -d format=image/pwg-raster -d document="$work/pages.pwg" \
  "$(printer_uri stalled)" "$here/print.test" >"$work/raster.out" 2>&1 &
helpers+=($!)
raster=$((behind + 1))  # the printer's next job
wait_processing paused "$paused"
wait_processing stalled "$raster"
kill -TERM "$app_pid"
wait_stopped SIGTERM
start_printer_app "$app" "$work"
check_stopped_while_printing paused "$paused"
check_stopped_while_printing stalled "$raster"
exit "$status"
