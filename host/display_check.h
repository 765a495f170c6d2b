// The check that `wqprint --gui` makes of the X display before GTK opens it: GTK waits without
// limit for a display that accepts the connection and never answers, so the display's own
// connection handshake is tried first, bounded in time.
#pragma once

#include <string>

namespace wqhost {

enum class DisplayCheck {
  kAnswered,     // the display answered the handshake (whatever it said), or was not checked
  kUnreachable,  // the connection failed at once: GTK says so as it always has
  kSilent,       // it did not accept the connection, or did not answer, within the time
};

// Connects to the X display that `display` names (DISPLAY's value: "[HOST]:N[.S]", HOST empty
// or "unix" for the local socket /tmp/.X11-unix/XN, else TCP port 6000 + N) and sends the
// connection setup, waiting `timeoutSeconds` in all for the first byte of the answer. A
// display it cannot parse is not checked (kAnswered).
// With `held`, a connection that was answered is left open and its descriptor stored there
// (else -1), for the caller to close once its own connection is made: an X server with no
// other client resets when this one leaves, and drops a client that connects meanwhile.
DisplayCheck checkDisplay(const std::string& display, int timeoutSeconds, int* held = nullptr);

}  // namespace wqhost
