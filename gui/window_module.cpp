// The window module's one exported symbol: wqprint finds it with dlsym for --gui.
#include "print_window.h"
#include "window_request.h"

extern "C" __attribute__((visibility("default"))) int wqprintWindowMain(
    const wqclient::WindowRequest* request) {
  return wqgui::runPrintWindow(*request);
}
