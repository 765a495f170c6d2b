# Sourced by the tests that talk IPP to a server they started: one-request ipptool files, the
# wait until a server answers, and the check that it listens on loopback only.

# write_ipp_test FILE OPERATION TARGET [LINE...]: an ipptool file of one OPERATION request to
# $uri, named by the operation attribute TARGET (printer-uri, system-uri), with each LINE (an
# "ATTR ..." line) added to its operation attributes, that expects successful-ok.
write_ipp_test() {
  local file=$1 operation=$2 target=$3 line
  shift 3
  {
    echo "{"
    echo "  OPERATION $operation"
    echo "  GROUP operation-attributes-tag"
    echo "  ATTR charset attributes-charset utf-8"
    echo "  ATTR naturalLanguage attributes-natural-language en"
    echo "  ATTR uri $target \$uri"
    for line in "$@"; do echo "  $line"; done
    echo "  STATUS successful-ok"
    echo "}"
  } >"$file"
}

# wait_for_ipp URI FILE PID: waits up to 10 s until the request in FILE to URI succeeds; fails
# when it does not, or as soon as the server of process PID has ended.
wait_for_ipp() {
  local uri=$1 file=$2 pid=$3
  for _ in $(seq 100); do
    ipptool -q "$uri" "$file" 2>/dev/null && return 0
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

# check_loopback_only PID: fails unless every TCP socket process PID listens on is a loopback
# address.
check_loopback_only() {
  local listening
  listening=$(ss -ltnpH | grep "pid=$1," | awk '{print $4}')
  [ -n "$listening" ] || { echo "the server listens on no TCP socket"; return 1; }
  if echo "$listening" | grep -vqE '^(127\.0\.0\.1|\[::1\]):'; then
    echo "the server listens beyond loopback: $listening"
    return 1
  fi
}
