#!/bin/bash
# Runs a command in an X server of its own (Xvfb on a free display) and a session bus of its
# own (which starts the accessibility bus on demand), with GTK on X11, and HOME and
# XDG_CONFIG_HOME pointed at a temporary folder. Usage: run_in_x_session.sh COMMAND [ARGS...]
set -euo pipefail
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM
# -displayfd picks a free display and writes its number once the server accepts clients.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
  if [ -s "$work/display" ]; then break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb did not answer"; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
# Clients must get in before the test starts (a busy machine runs other servers too).
for _ in $(seq 100); do
  if xwininfo -root >/dev/null 2>&1; then break; fi
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb ended:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
unset WAYLAND_DISPLAY
# Cairo rendering, and no probing for GL: the virtual server has none.
export GDK_BACKEND=x11 GSK_RENDERER=cairo GDK_DEBUG=gl-disable
# Settings from memory: no desktop settings daemon here, and none of the user's are read.
export GSETTINGS_BACKEND=memory
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
status=0
dbus-run-session -- "$@" || status=$?
if [ "$status" -ne 0 ]; then
  kill -0 "$xvfb_pid" 2>/dev/null && echo "run_in_x_session: Xvfb on $DISPLAY still runs" ||
    echo "run_in_x_session: Xvfb on $DISPLAY had ended"
  cat "$work/xvfb.log"
fi
exit "$status"
