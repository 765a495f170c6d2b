// Takes a screenshot from the X server: the root window, or the part of it that one window
// covers (so that its open pop-overs show too), written as a PNG. Usage:
//   x_screenshot OUT.png [WINDOW-ID]
#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>

// The root window is always the source, even for a single window: its picture is painted, shifted,
// into an image of the wanted size, and that image is written out. Without a window id the offset
// is 0,0 and the size is the root's. The exit status is 2 for wrong usage, 1 for a failure
// reported here and 0 once the PNG is written.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::fprintf(stderr, "usage: x_screenshot OUT.png [WINDOW-ID]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "x_screenshot: cannot open the display\n");
    return 1;
  }
  const int screen = DefaultScreen(display);
  const Window root = RootWindow(display, screen);
  XWindowAttributes rootAttributes;
  XGetWindowAttributes(display, root, &rootAttributes);
  int x = 0, y = 0, width = rootAttributes.width, height = rootAttributes.height;
  if (argc == 3) {
    // Base 0 accepts both 0x-prefixed hexadecimal ids and decimal ones.
    const Window window = std::strtoul(argv[2], nullptr, 0);
    XWindowAttributes attributes;
    Window child;
    if (XGetWindowAttributes(display, window, &attributes) == 0 ||
        !XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child)) {
      std::fprintf(stderr, "x_screenshot: no window %s\n", argv[2]);
      XCloseDisplay(display);
      return 1;
    }
    width = attributes.width;
    height = attributes.height;
  }
  cairo_surface_t* source = cairo_xlib_surface_create(display, root, DefaultVisual(display, screen),
                                                      rootAttributes.width, rootAttributes.height);
  cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(image);
  // For a window at 300,200 the root is placed at -300,-200, so root pixel 300,200 lands on image
  // pixel 0,0.
  cairo_set_source_surface(cr, source, -x, -y);
  cairo_paint(cr);
  cairo_destroy(cr);
  const cairo_status_t written = cairo_surface_write_to_png(image, argv[1]);
  cairo_surface_destroy(image);
  // This surface draws through the display connection, so it goes before the connection is closed.
  cairo_surface_destroy(source);
  XCloseDisplay(display);
  if (written != CAIRO_STATUS_SUCCESS) {
    std::fprintf(stderr, "x_screenshot: cannot write %s: %s\n", argv[1],
                 cairo_status_to_string(written));
    return 1;
  }
  return 0;
}
