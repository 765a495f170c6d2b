#!/bin/bash
# Builds the Debian packages from a copy of the source tree in a scratch folder (without their
# checks), lets lintian judge them, unpacks them into a scratch root and shows, through a private
# scheduler that runs the unpacked filter and lists the unpacked PPD: `lpinfo -m` lists the
# family PPD; a queue made from it with `lpadmin -m` prints a four-up job through the installed
# filter; the job completes with its borders inset (against a queue without the filter). Then the
# printer application's package: its unit's command, with a private state and spool folder in
# place of the system's, serves on loopback only and prints one job to a file.
# Usage: debian_package_test.sh SOURCE_DIR
set -euo pipefail
src=$1
cups_tests=$src/tests/cups
work=$(mktemp -d)
app_pid=
cleanup() {
  if [ -n "$app_pid" ]; then
    kill "$app_pid" 2>/dev/null || true
    wait "$app_pid" 2>/dev/null || true
  fi
  stop_private_cupsd
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
chmod 0755 "$work"
. "$cups_tests/private_serverbin.sh"
. "$cups_tests/private_cupsd.sh"
. "$src/tests/support/ipp_test.sh"

# The tree as it stands, without build folders.
mkdir "$work/src"
if git -C "$src" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$src" && git ls-files -co --exclude-standard -z | tar --null -cf - -T -) | tar -xf - -C "$work/src"
else
  tar -C "$src" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$work/src"
fi
(cd "$work/src" && DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" \
  dpkg-buildpackage -us -uc -b >"$work/build.log" 2>&1) ||
  { tail -40 "$work/build.log"; echo "dpkg-buildpackage failed"; exit 1; }
changes=$(ls "$work"/*.changes)
lintian "$changes" >"$work/lintian.log" 2>&1 || true
if grep -q '^E:' "$work/lintian.log"; then
  cat "$work/lintian.log"; echo "lintian reports errors"; exit 1
fi
grep '^W:' "$work/lintian.log" || true
if grep -q '^W: wqseries-printer-app' "$work/lintian.log"; then
  echo "lintian warns about wqseries-printer-app"; exit 1
fi

# The window ships apart: its package holds the module, and the print dialog's needs no GTK.
dpkg-deb -c "$work"/wqseries-print-window_*.deb | grep '/wqseries/wqprint-window.so$' >/dev/null ||
  { echo "no window module in wqseries-print-window"; exit 1; }
if dpkg-deb -c "$work"/wqseries-print-dialog_*.deb | grep 'wqprint-window.so$' >/dev/null ||
  dpkg-deb -f "$work"/wqseries-print-dialog_*.deb Depends | grep -q libgtk; then
  echo "wqseries-print-dialog carries the window or depends on GTK"; exit 1
fi

# The print dialog recommends its window; the packages and wqprint --version say one version.
dpkg-deb -f "$work"/wqseries-print-dialog_*.deb Recommends | grep -q 'wqseries-print-window' ||
  { echo "wqseries-print-dialog does not recommend wqseries-print-window"; exit 1; }
version=$(cd "$work/src" && dpkg-parsechangelog -S Version)
for deb in "$work"/*.deb; do
  [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "$deb is not version $version"; exit 1; }
done

root=$work/root
for deb in "$work"/printer-driver-wqseries_*.deb "$work"/wqseries-print-dialog_*.deb \
  "$work"/wqseries-printer-app_*.deb; do
  dpkg-deb -x "$deb" "$root"
done
filter_dir=$root$(cups-config --serverbin)/filter
model_dir=$root$(cups-config --datadir)/model
[ -x "$filter_dir/QVBrellinFilter" ] || { echo "no filter in the package"; exit 1; }
[ -f "$model_dir/WQSeries.ppd" ] || { echo "no PPD in the package"; exit 1; }
[ -x "$root/usr/bin/wqprint" ] || { echo "no wqprint in the package"; exit 1; }
[ "$("$root/usr/bin/wqprint" --version)" = "wqprint $version" ] ||
  { echo "wqprint --version says $("$root/usr/bin/wqprint" --version), the packages $version"; exit 1; }
grep -q "\"WQSeries $version\"" <<<"$(zcat "$root/usr/share/man/man1/wqprint.1.gz")" ||
  { echo "the manual page does not say version $version"; exit 1; }
# Unpacked without the window package, --gui names the installed module and that package.
said=$(DISPLAY=:987 HOME=$work XDG_CONFIG_HOME=$work/config "$root/usr/bin/wqprint" --gui \
  --ppd "$model_dir/WQSeries.ppd" 2>&1 >/dev/null || true)
grep -qF "cannot load the window module \"$root/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)/wqseries/wqprint-window.so\"" <<<"$said" &&
  grep -qF "(it comes with the package wqseries-print-window)" <<<"$said" ||
  { echo "--gui without the window package says: $said"; exit 1; }
shown=$(HOME=$work XDG_CONFIG_HOME=$work/config "$root/usr/bin/wqprint" --ppd "$model_dir/WQSeries.ppd" \
  --json) || true
grep -q '"bundle": "'"$root"'/usr/lib/.*/wqseries/PlugIns/SetupPane.bundle"' <<<"$shown" ||
  { echo "the unpacked wqprint does not load its unpacked bundles"; exit 1; }

# The scheduler runs the unpacked filters beside the system's, and its driver listing reads
# the unpacked model folder in place of the system's.
make_serverbin "$work/serverbin"
ln -s "$filter_dir"/* "$work/serverbin/filter/"
mkdir "$work/data"
for entry in "$(cups-config --datadir)"/*; do
  [ "$(basename "$entry")" = model ] || ln -s "$entry" "$work/data/"
done
ln -s "$model_dir" "$work/data/model"
start_private_cupsd "$work" "$work/serverbin" "$work/data"

# awk reads the whole list: leaving at the first match would end lpinfo on SIGPIPE, which
# pipefail counts as a failure.
model=$(lpinfo -m 2>/dev/null | awk '$1 ~ /WQSeries\.ppd$/ && !found {print $1; found = 1}')
[ -n "$model" ] || { lpinfo -m | head; echo "lpinfo -m does not list the WQSeries PPD"; exit 1; }
echo "lpinfo -m lists $model"
make_queue -p wq -E -v "file://$work/out/wq.ps" -m "$model"
make_reference_ppd "$work/serverbin" "$model_dir/WQSeries.ppd" "$work/reference.ppd"
make_queue -p wqref -E -v "file://$work/out/wqref.ps" -P "$work/reference.ppd"

nup=(-o number-up=4 -o page-border=single)
ref_job=$(submit wqref "$cups_tests/four_pages.ps" "${nup[@]}")
job=$(submit wq "$cups_tests/four_pages.ps" "${nup[@]}")
status=0
for queue_job in "wqref $ref_job" "wq $job"; do
  set -- $queue_job
  state=$(wait_job "$1" "$2")
  [ "$state" = completed ] || { echo "job $2 on $1: $state"; status=1; }
done
if [ "$status" -eq 0 ]; then
  python3 "$cups_tests/compare_borders.py" "$work/out/wqref.ps" "$work/out/wq.ps" 4 || status=1
fi
if [ "$status" -ne 0 ]; then
  grep -E 'E \[|ERROR|QVBrellin' "$cupsd_log" | tail -30 || true
fi
[ "$status" -eq 0 ] || exit "$status"

# The printer application as its unit starts it, on a private state and spool folder, a free
# loopback port and a private domain socket (PAPPL's main loop puts it under SNAP_COMMON).
unit=$root/lib/systemd/system/wqseries-printer-app.service
[ -f "$unit" ] || { echo "no systemd unit in wqseries-printer-app"; exit 1; }
command=$(sed -n 's/^ExecStart=//p' "$unit")
grep -q -- '-o spool-directory=/var/spool/wqseries-printer-app' <<<"$command" ||
  { echo "the unit keeps no spool in /var/spool: $command"; exit 1; }
command=${command//\/var\/lib\/wqseries-printer-app/$work/app/state}
command=${command//\/var\/spool\/wqseries-printer-app/$work/app/spool}
command=${command/\/usr\/bin\/wqseries-printer-app/$root/usr/bin/wqseries-printer-app}
app=$root/usr/bin/wqseries-printer-app
mkdir -p "$work/app/tmp" "$work/app/out"
export SNAP_COMMON=$work/app/tmp HOME=$work/app/tmp TMPDIR=$work/app/tmp
port=$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# shellcheck disable=SC2086
$command -o server-port="$port" >"$work/app/server.log" 2>&1 &
app_pid=$!
# Waited for over IPP: a sub-command that finds no server yet would start a private one of its
# own, which would outlive the test.
write_ipp_test "$work/app/get-system.test" Get-System-Attributes system-uri
wait_for_ipp "ipp://127.0.0.1:$port/ipp/system" "$work/app/get-system.test" "$app_pid" ||
  { cat "$work/app/server.log"; echo "the unit's command does not serve"; exit 1; }
check_loopback_only "$app_pid" || exit 1
"$app" add -d office -m wqseries -v "file://$work/app/out/" >/dev/null
"$app" submit -d office "$cups_tests/four_pages.ps" >/dev/null
for _ in $(seq 300); do
  done_jobs=$("$app" jobs -d office 2>/dev/null | awk '$2 == "completed"' | wc -l)
  [ "$done_jobs" -ge 1 ] && break
  sleep 0.2
done
printed=$(ls "$work/app/out")
if [ -z "$printed" ] || ! head -c 2 "$work/app/out/$printed" | grep -q '%!'; then
  "$app" jobs -d office || true
  tail -20 "$work/app/server.log"
  echo "the packaged printer application printed nothing"; exit 1
fi
[ -d "$work/app/spool" ] || { echo "no spool folder where the unit keeps it"; exit 1; }
echo "the packaged printer application printed $printed"
