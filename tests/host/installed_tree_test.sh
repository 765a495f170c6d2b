#!/bin/bash
# Installs the build into a temporary folder (DESTDIR, so nothing outside it is touched) and
# checks that everything lies under the prefix and that the installed wqprint finds the
# platform library and its pane bundles there.
# Usage: installed_tree_test.sh BUILD_DIR PPD
set -euo pipefail
build=$1 ppd=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=/opt/wqseries
DESTDIR="$work/root" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
program="$work/root$prefix/bin/wqprint"
plugins="$work/root$prefix/lib/wqseries/PlugIns"
[ -x "$program" ] || { echo "wqprint is not installed"; exit 1; }
[ -d "$plugins" ] || { echo "no plug-in folder $plugins"; exit 1; }
# Everything lies under the prefix, the CUPS folders in the installed CUPS's shape.
outside=$(cd "$work/root" && find . ! -type d ! -path ".$prefix/*")
[ -z "$outside" ] || { echo "installed outside the prefix $prefix:"; echo "$outside"; exit 1; }
for file in "lib/cups/filter/QVBrellinFilter" "share/cups/model/WQSeries.ppd"; do
  [ -f "$work/root$prefix/$file" ] || { echo "$prefix/$file is not installed"; exit 1; }
done
# Nothing installed searches the build tree for libraries.
build_abs=$(cd "$build" && pwd)
while IFS= read -r -d '' file; do
  if readelf -d "$file" 2>/dev/null | grep -E 'R(UN)?PATH' | grep -qF "$build_abs"; then
    echo "${file#"$work/root"} searches the build tree for libraries"; exit 1
  fi
done < <(find "$work/root" -type f -print0)
# No WQ_PLUGIN_PATH, no --plugins: the program must find the installed bundles by itself.
out=$(env -u WQ_PLUGIN_PATH HOME="$work" XDG_CONFIG_HOME="$work/config" \
  "$program" --ppd "$ppd" --json)
for pane in SetupPane FinishingPane ImageLayoutPane; do
  if [ -d "$plugins/$pane.bundle" ]; then
    grep -q "\"bundle\": \"$plugins/$pane.bundle\"" <<<"$out" ||
      { echo "the installed wqprint did not load $plugins/$pane.bundle"; exit 1; }
  fi
done
echo "installed wqprint loads its bundles from $plugins"
# Without the window module (its own package), --gui names the installed module and the package,
# never a folder of the build.
if [ -f "$work/root$prefix/lib/wqseries/wqprint-window.so" ]; then
  echo "checking --gui without the window module"
  rm "$work/root$prefix/lib/wqseries/wqprint-window.so"
  said=$(DISPLAY=:987 HOME="$work" XDG_CONFIG_HOME="$work/config" \
    "$program" --gui --ppd "$ppd" 2>&1 >/dev/null || true)
  grep -qF "cannot load the window module \"$work/root$prefix/lib/wqseries/wqprint-window.so\"" \
    <<<"$said" || { echo "--gui without the module says: $said"; exit 1; }
  grep -qF "(it comes with the package wqseries-print-window)" <<<"$said" ||
    { echo "--gui without the module names no package: $said"; exit 1; }
fi
