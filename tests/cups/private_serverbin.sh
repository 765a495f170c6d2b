# Sourced by the CUPS tests: makes a private, root-owned ServerBin whose filter folder holds the
# system's filters and the QVBrellinFilter under test (cupsd and cupsfilter refuse filters that
# are world-writable or not owned by root, and cupsd runs them as user lp).
# make_serverbin DIR FILTER
make_serverbin() {
  local dir=$1 filter=$2 entry
  mkdir -p "$dir"
  local system_bin
  system_bin=$(cups-config --serverbin)
  for entry in "$system_bin"/*; do
    [ "$(basename "$entry")" = filter ] || ln -s "$entry" "$dir/"
  done
  mkdir -p "$dir/filter"
  for entry in "$system_bin"/filter/*; do ln -s "$entry" "$dir/filter/"; done
  rm -f "$dir/filter/QVBrellinFilter"
  install -m 0755 "$filter" "$dir/filter/QVBrellinFilter"
  chmod 0755 "$dir" "$dir/filter"
}
