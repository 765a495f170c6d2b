# Sourced by the CUPS tests: makes a private, root-owned ServerBin whose filter folder holds the
# system's filters and the filters under test (cupsd and cupsfilter refuse filters that are
# world-writable or not owned by root, and cupsd runs them as user lp).
# make_serverbin DIR [FILTER...]   each FILTER is copied in under its own name, and the programs
# a filter runs from its own folder with it (QVBrellinPDFBorders runs QVBrellinPDFInset)
make_serverbin() {
  local dir=$1 entry
  shift
  mkdir -p "$dir"
  local system_bin
  system_bin=$(cups-config --serverbin)
  for entry in "$system_bin"/*; do
    [ "$(basename "$entry")" = filter ] || ln -s "$entry" "$dir/"
  done
  mkdir -p "$dir/filter"
  for entry in "$system_bin"/filter/*; do ln -s "$entry" "$dir/filter/"; done
  local helper
  for entry in "$@"; do
    helper=
    [ "$(basename "$entry")" = QVBrellinPDFBorders ] && helper=$(dirname "$entry")/QVBrellinPDFInset
    for entry in "$entry" $helper; do
      rm -f "$dir/filter/$(basename "$entry")"
      install -m 0755 "$entry" "$dir/filter/$(basename "$entry")"
    done
  done
  chmod 0755 "$dir" "$dir/filter"
}

# The reference queue's PPD: PPD with the family filter's chain entry naming "wqpassthrough",
# a stage that copies the job unchanged, added to the ServerBin DIR, and without the PDF border
# stage; so the reference queue prints the same job through the same chain without the filters.
# make_reference_ppd DIR PPD OUT
make_reference_ppd() {
  local dir=$1 ppd=$2 out=$3
  printf '#!/bin/sh\n# Copies the job unchanged.\nif [ $# -ge 6 ]; then exec cat "$6"; fi\nexec cat\n' \
    >"$dir/filter/wqpassthrough"
  chmod 0755 "$dir/filter/wqpassthrough"
  sed -e 's/ QVBrellinFilter"$/ wqpassthrough"/' -e '/^\*cupsPreFilter:.* QVBrellinPDFBorders"$/d' \
    "$ppd" >"$out"
  grep -q ' wqpassthrough"$' "$out" || { echo "no filter line in $ppd"; exit 1; }
}
