#!/usr/bin/env bash
# The manual page and the bash completion travel with wqprint: every option --help lists is
# documented in the manual page, the page formats without warnings, and the completion script
# parses. Usage: manual_page_test.sh WQPRINT MANUAL_PAGE COMPLETION
set -euo pipefail
wqprint=$1 page=$2 completion=$3
status=0
documented=$(sed 's/\\-/-/g' "$page")
for option in $("$wqprint" --help | grep -o -- '--\?-[A-Za-z][A-Za-z-]*' | sort -u); do
  if ! grep -q -- "$option" <<<"$documented"; then
    echo "the manual page does not document $option"
    status=1
  fi
done
warnings=$(LC_ALL=C MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null || true)
if [ -n "$warnings" ]; then
  echo "the manual page formats with warnings: $warnings"
  status=1
fi
version=$("$wqprint" --version | awk '{print $2}')
grep -q "^\.TH WQPRINT 1 .* \"WQSeries $version\"" "$page" ||
  { echo "the manual page does not say wqprint's version $version"; status=1; }
bash -n "$completion" || status=1
# The completion offers the options when asked for a word starting with a dash. Its words are
# read whole before they are searched: `grep -q` ends at the first match, and a word printed
# after that would end the printing shell on SIGPIPE, which pipefail counts as a failure.
offered=$(PATH="$(dirname "$wqprint"):$PATH" bash -c '
  source "$1"
  COMP_WORDS=(wqprint --pre); COMP_CWORD=1; _wqprint
  printf "%s\n" "${COMPREPLY[@]}"' - "$completion") || true
grep -qx -- '--presets' <<<"$offered" ||
  { echo "the completion does not offer --presets: $offered"; status=1; }
exit $status
