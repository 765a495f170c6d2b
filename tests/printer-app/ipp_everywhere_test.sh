#!/bin/bash
# CUPS's ipp-everywhere.test (with the IPP/2.0 and 1.1 tests it includes) against
# wqseries-printer-app on a loopback port, with a printer of the family PPD on a file device.
# The PWG raster samples it prints are made here with Ghostscript's pwgraster device for every
# resolution and type the printer advertises; the entries the test file names for other
# resolutions and types are left empty (ipptool reads every FILE it names, and skips those
# tests as not advertised). A run fails on any FAIL other than the ones named below, on any
# print of an advertised sample that does not pass (a sample skipped as missing included), and
# when a printed job does not complete.
#
# Failures that are PAPPL 1.3.1's and not the driver's, allowed by name:
# - "PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes": overrides-supported
#   (page overrides): PAPPL has no page overrides, and the filters no way to apply them;
# - "Print-Job with job-hold-until": PAPPL leaves job-state-reasons out of the Print-Job
#   response of a held job.
# Usage: ipp_everywhere_test.sh APP TEST_DIR
set -euo pipefail
app=$1 here=$2
. "$here/printer_app_server.sh"
. "$here/make_pwg_samples.sh"

start_test_app "$app"
mkdir -p "$work/out"
"$app" add -d office -m wqseries -v "file://$work/out/" >/dev/null
check_loopback_only "$app_pid"
grep -q 'No DNS-SD daemon answers' "$app_log" || ! [ -S /run/avahi-daemon/socket ] ||
  { echo "no word in the log about DNS-SD"; exit 1; }

suite=$work/suite
mkdir -p "$suite"
cp /usr/share/cups/ipptool/*.test "$suite/"
attrs=$(ipptool -tv "$(printer_uri office)" "$suite/get-printer-attributes.test")
resolutions=$(echo "$attrs" | sed -n 's/.*pwg-raster-document-resolution-supported ([^)]*) = //p' |
  tr ',' ' ' | sed 's/dpi//g')
types=$(echo "$attrs" | sed -n 's/.*pwg-raster-document-type-supported ([^)]*) = //p' |
  tr ',_' ' -')
[ -n "$resolutions" ] && [ -n "$types" ] || { echo "no PWG raster resolutions or types"; exit 1; }
tested=()
for res in $resolutions; do
  grep -q "pwg-raster-samples-${res}dpi/" "$suite/ipp-everywhere.test" || continue
  # shellcheck disable=SC2086
  make_pwg_samples "$suite" "$res" $types
  tested+=("$res")
done
[ ${#tested[@]} -gt 0 ] || { echo "no advertised resolution is one the test prints"; exit 1; }
make_ipptool_documents "$suite"
for file in $(grep -o 'FILE pwg-raster-samples[^ ]*' "$suite/ipp-everywhere.test" | sed 's/FILE //' | sort -u); do
  if [ ! -e "$suite/$file" ]; then
    mkdir -p "$suite/$(dirname "$file")"
    : >"$suite/$file"
  fi
done

# The printer's up time is counted in whole seconds.
sleep 1
status=0
(cd "$suite" && ipptool -tI -T 60 -f document-a4.pdf "$(printer_uri office)" ipp-everywhere.test) \
  >"$work/result.txt" 2>&1 || true
allowed='PWG 5100.14 section 5.1/5.2 - Required Operations and Attributes|Print-Job with job-hold-until'
failed=$(grep '\[FAIL\]' "$work/result.txt" | grep -vE "$allowed" || true)
if [ -n "$failed" ]; then
  echo "failed tests:"
  echo "$failed"
  status=1
fi
for name in $(grep -E '\[FAIL\]' "$work/result.txt" | grep -E "$allowed" | sed 's/ *\[FAIL\]//;s/^ *//' | tr ' ' '_'); do
  echo "allowed failure: ${name//_/ }"
done
if grep -A12 '5.1/5.2 - Required Operations and Attributes *\[FAIL\]' "$work/result.txt" |
  grep EXPECTED | grep -v 'overrides-supported'; then
  echo "5.1/5.2 failed for more than page overrides"
  status=1
fi
if grep -q 'cannot be read' "$work/result.txt"; then
  grep 'cannot be read' "$work/result.txt"
  status=1
fi
for res in "${tested[@]}"; do
  for type in $types; do
    for name in color.jpg-4x6 gray.jpg-4x6 document-a4 document-letter onepage-a4 onepage-letter; do
      grep -q "NAME \"Print $name @ ${res}dpi, $type\"" "$suite/ipp-everywhere.test" || continue
      # Lines ending in a count ("[0001]") say ipptool repeats a request the printer was busy for.
      lines=$(grep -F "Print $name @ ${res}dpi, $type" "$work/result.txt" | grep -vE '\[[0-9]+\]$' || true)
      if [ -z "$lines" ] || grep -qv '\[PASS\]' <<<"$lines"; then
        echo "the advertised sample $name at ${res}dpi, $type did not print:"
        echo "$lines"
        status=1
      fi
    done
  done
done
passed=$(grep -c '\[PASS\]' "$work/result.txt" || true)
echo "$passed tests passed"

# Every job the suite printed completes (the ones it cancels aside).
for _ in $(seq 1200); do
  active=$("$app" jobs -d office | awk '$2 != "completed" && $2 != "canceled" && $2 != "aborted"' | wc -l)
  [ "$active" -eq 0 ] && break
  sleep 0.5
done
"$app" jobs -d office >"$work/jobs.txt"
bad=$(awk '$2 != "completed" && $2 != "canceled"' "$work/jobs.txt")
# A raster Print-Job that finds the printer busy is ended by PAPPL and sent again by ipptool
# (its result line counts the tries): those jobs end aborted.
retries=$(grep -cE '\[[0-9]+\]$' "$work/result.txt" || true)
# PAPPL 1.3.1 may start a job the suite has just canceled while it waited: the cancel removed its
# document, and the job ends aborted with "The job has no document." (every job the suite prints
# sends one, so no other way leads there).
canceled_started=$(grep -c '\] The job has no document\.$' "$app_log" || true)
if [ "$canceled_started" -gt 0 ]; then
  echo "$canceled_started canceled job(s) started by PAPPL after the cancel, ended aborted"
  retries=$((retries + canceled_started))
fi
if [ -n "$bad" ] && [ "$(echo "$bad" | grep -c aborted)" -le "$retries" ] &&
  ! grep -qv aborted <<<"$bad"; then
  echo "$(echo "$bad" | wc -l) job(s) ended when the printer was busy, sent again: $retries"
  bad=
fi
if [ -n "$bad" ]; then
  echo "jobs that did not complete:"
  echo "$bad"
  grep -E '^E ' "$app_log" | grep -v DNS-SD | tail -20 || true
  for id in $(echo "$bad" | awk '{print $1}'); do
    grep "\[Job $id\]" "$app_log" | grep -vE '^D ' | tail -5 || true
  done
  status=1
fi
echo "$(grep -c completed "$work/jobs.txt") jobs completed"
[ "$status" -eq 0 ] || tail -60 "$work/result.txt"
exit "$status"
