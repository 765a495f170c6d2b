// Cairo drawing of labels, check boxes, pop-ups, matrices and other controls.
#include <cairo.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "picture_module.h"
#include "view_walk.h"

namespace wqhost {

using wqdialog::classify;
using wqdialog::ControlClass;
using wqdialog::WalkedView;
using wqdialog::walkViewTree;

namespace {

// Draws a pane's view tree into an in-memory cairo image and writes it out as a PNG. drawPanePNG
// walks the tree, drawControl turns a shown view's frame into picture coordinates and picks the
// drawing by control class, and the finished image goes through a temporary file renamed over the
// target. drawnTextOverflow measures with the same font and insets as the drawing, so a change to
// one must be made to the other. The exported function at the end hands out the entry points as a
// table.
constexpr double kFontSize = 12;
constexpr double kBoxSide = 12;  // check box and radio button size
constexpr double kPadding = 4;
constexpr double kArrowWidth = 14;  // pop-up arrow area
// Where text starts in its control: labels, text after a box or a circle, a pop-up's item.
constexpr double kLabelInset = 2;
// Comes to 18: the box's 12, then a gap of 6.
constexpr double kBoxTextInset = kBoxSide + kPadding + 2;
constexpr double kPopUpTextInset = kPadding + 2;
constexpr double kPopUpTextEnd = kArrowWidth + 2;  // the room kept right of a pop-up's text

struct Ink {
  double r, g, b;
};
constexpr Ink kText{0, 0, 0};
constexpr Ink kGreyText{0.55, 0.55, 0.55};
constexpr Ink kBorder{0.35, 0.35, 0.35};
constexpr Ink kGreyBorder{0.72, 0.72, 0.72};
constexpr Ink kFill{0.94, 0.94, 0.94};

void use(cairo_t* cr, Ink ink) {
  cairo_set_source_rgb(cr, ink.r, ink.g, ink.b);
}

// The frame in picture coordinates: y flipped so that the top of the view is row 0.
struct Box {
  double x, y, w, h;
};
// A frame 20 high at y 30 in a view 100 high lands at row 100 - 30 - 20 = 50, its top edge.
Box toPicture(NSRect frame, double viewHeight) {
  return Box{frame.origin.x, viewHeight - frame.origin.y - frame.size.height, frame.size.width,
             frame.size.height};
}

// Text left-aligned at x, centred vertically in the box, clipped to it.
void drawText(cairo_t* cr, const std::string& text, double x, const Box& box, Ink ink) {
  if (text.empty()) return;
  // The clip lasts until the matching restore; without the pair it would cut off every control
  // drawn later.
  cairo_save(cr);
  cairo_rectangle(cr, box.x, box.y, box.w, box.h);
  cairo_clip(cr);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  use(cr, ink);
  // cairo places text by its baseline. With ascent 11 and descent 3 the baseline is 4 below the
  // middle, so the text reaches 7 above it and 7 below.
  cairo_move_to(cr, x, box.y + box.h / 2 + (font.ascent - font.descent) / 2);
  cairo_show_text(cr, text.c_str());
  cairo_restore(cr);
}

void drawCheckBox(cairo_t* cr, NSButton* box, const Box& at, bool enabled) {
  const double top = at.y + (at.h - kBoxSide) / 2;
  // The half-pixel shift centres a 1-wide line on a pixel row or column; on whole coordinates it
  // would blur over two.
  cairo_rectangle(cr, at.x + 0.5, top + 0.5, kBoxSide, kBoxSide);
  use(cr, kFill);
  // Keeps the rectangle as the current path, so that the stroke below outlines the same shape.
  cairo_fill_preserve(cr);
  use(cr, enabled ? kBorder : kGreyBorder);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  if (box->state() != 0) {
    use(cr, enabled ? kText : kGreyText);
    cairo_set_line_width(cr, 2);
    // State 1 gets a tick; any other non-zero state gets the dash.
    if (box->state() == 1) {
      cairo_move_to(cr, at.x + 3, top + kBoxSide / 2);
      cairo_line_to(cr, at.x + kBoxSide / 2, top + kBoxSide - 3);
      cairo_line_to(cr, at.x + kBoxSide - 2, top + 3);
    } else {  // mixed
      cairo_move_to(cr, at.x + 3, top + kBoxSide / 2);
      cairo_line_to(cr, at.x + kBoxSide - 2, top + kBoxSide / 2);
    }
    cairo_stroke(cr);
  }
  drawText(cr, WQStringToUTF8(box->title()), at.x + kBoxTextInset, at, enabled ? kText : kGreyText);
}

void drawPopUp(cairo_t* cr, NSPopUpButton* popUp, const Box& at, bool enabled) {
  cairo_rectangle(cr, at.x + 0.5, at.y + 0.5, at.w - 1, at.h - 1);
  use(cr, kFill);
  cairo_fill_preserve(cr);
  use(cr, enabled ? kBorder : kGreyBorder);
  cairo_set_line_width(cr, 1);
  cairo_stroke(cr);
  // The arrow.
  const double cx = at.x + at.w - kArrowWidth / 2 - 2;
  const double cy = at.y + at.h / 2;
  cairo_move_to(cr, cx - 4, cy - 2);
  cairo_line_to(cr, cx + 4, cy - 2);
  cairo_line_to(cr, cx, cy + 3);
  cairo_close_path(cr);
  use(cr, enabled ? kText : kGreyText);
  cairo_fill(cr);
  CFStringRef title = popUp->titleOfSelectedItem();
  // Ends the clip before the arrow: in a pop-up 100 wide the text starts at 6 and is cut at 84,
  // the same room of 78 that drawnTextOverflow reckons with.
  Box textBox{at.x, at.y, at.w - kPopUpTextEnd, at.h};
  if (title != nullptr)
    drawText(cr, WQStringToUTF8(title), at.x + kPopUpTextInset, textBox,
             enabled ? kText : kGreyText);
}

void drawMatrix(cairo_t* cr, NSMatrix* matrix, const Box& at, bool enabled) {
  const NSInteger rows = matrix->numberOfRows();
  const NSInteger columns = matrix->numberOfColumns();
  // Keeps the divisions below from dividing by zero.
  if (rows <= 0 || columns <= 0) return;
  const double cellW = at.w / static_cast<double>(columns);
  const double cellH = at.h / static_cast<double>(rows);
  for (NSInteger r = 0; r < rows; ++r)
    for (NSInteger c = 0; c < columns; ++c) {
      NSCell* cell = matrix->cellAtRow(r, c);
      // A place without a cell stays blank; the other cells keep their positions, which depend
      // only on row and column.
      if (cell == nullptr) continue;
      const bool on = r == matrix->selectedRow() && c == matrix->selectedColumn();
      const bool cellEnabled = enabled && cell->isEnabled();
      Box box{at.x + cellW * static_cast<double>(c), at.y + cellH * static_cast<double>(r), cellW,
              cellH};
      const double cy = box.y + box.h / 2;
      // Drawing text leaves a current point behind, and cairo_arc would join it to the circle with
      // a line.
      cairo_new_sub_path(cr);
      cairo_arc(cr, box.x + kBoxSide / 2 + 0.5, cy, kBoxSide / 2, 0, 2 * M_PI);
      use(cr, cellEnabled ? kBorder : kGreyBorder);
      cairo_set_line_width(cr, 1);
      cairo_stroke(cr);
      if (on) {
        cairo_arc(cr, box.x + kBoxSide / 2 + 0.5, cy, kBoxSide / 4, 0, 2 * M_PI);
        use(cr, cellEnabled ? kText : kGreyText);
        cairo_fill(cr);
      }
      drawText(cr, WQStringToUTF8(cell->title()), box.x + kBoxTextInset, box,
               cellEnabled ? kText : kGreyText);
    }
}

void drawControl(cairo_t* cr, const WalkedView& entry, double viewHeight) {
  const Box at = toPicture(entry.frame, viewHeight);
  auto* control = dynamic_cast<NSControl*>(entry.view);
  // A view that is not a control has no enabled state and is drawn as enabled.
  const bool enabled = control == nullptr || control->isEnabled();
  // The static casts below are unchecked: they rely on classify's answer matching the view's real
  // type.
  switch (classify(entry.view)) {
    case ControlClass::kCheckBox:
      drawCheckBox(cr, static_cast<NSButton*>(entry.view), at, enabled);
      break;
    case ControlClass::kPopUp:
      drawPopUp(cr, static_cast<NSPopUpButton*>(entry.view), at, enabled);
      break;
    case ControlClass::kLabel:
    case ControlClass::kTextField: {
      auto* field = static_cast<NSTextField*>(entry.view);
      const bool grey = !enabled || field->textColor() == NSColor::grayColor();
      // Only an editable field gets a border, so plain labels show as bare text.
      if (field->isEditable()) {
        cairo_rectangle(cr, at.x + 0.5, at.y + 0.5, at.w - 1, at.h - 1);
        use(cr, grey ? kGreyBorder : kBorder);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
      }
      drawText(cr, WQStringToUTF8(field->stringValue()), at.x + kLabelInset, at,
               grey ? kGreyText : kText);
      break;
    }
    case ControlClass::kMatrix:
      drawMatrix(cr, static_cast<NSMatrix*>(entry.view), at, enabled);
      break;
    case ControlClass::kControl:
      drawText(cr, WQStringToUTF8(control->stringValue()), at.x + kLabelInset, at,
               enabled ? kText : kGreyText);
      break;
    // An image view appears as a grey outline; its content is not drawn.
    case ControlClass::kImage:
      cairo_rectangle(cr, at.x + 0.5, at.y + 0.5, at.w - 1, at.h - 1);
      use(cr, kGreyBorder);
      cairo_stroke(cr);
      break;
    case ControlClass::kView:
      break;
  }
}

// Shared by drawing and measuring, so that measured widths are those of the drawn text.
void selectFont(cairo_t* cr) {
  cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, kFontSize);
}

// The picture's bytes on their way to a file descriptor; the first failed write's reason stays.
struct PNGSink {
  int fd;
  int problem = 0;
};

// cairo hands over the PNG in pieces, and write may take only part of one, so the loop goes on
// until the piece is used up.
cairo_status_t writeToSink(void* closure, const unsigned char* data, unsigned int length) {
  auto* sink = static_cast<PNGSink*>(closure);
  while (length > 0) {
    const ssize_t written = write(sink->fd, data, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) {
      // cairo's status cannot carry the reason, so errno is kept here for the message. A write of
      // 0 bytes sets no errno and counts as EIO.
      sink->problem = written < 0 ? errno : EIO;
      return CAIRO_STATUS_WRITE_ERROR;
    }
    data += written;
    length -= static_cast<unsigned int>(written);
  }
  return CAIRO_STATUS_SUCCESS;
}

// Writes the picture to a new file of its own beside `path` (a temporary name, created
// exclusively) and renames it into place: a link planted at `path` is replaced, never written
// through, and a failed write (a full disk) leaves no truncated picture behind.
bool writePNGInPlaceOf(cairo_surface_t* surface, const std::string& path, std::string* error) {
  const std::filesystem::path target(path);
  // A bare "a.png" has no parent and uses ".". The temporary must share the target's folder, since
  // a rename cannot cross file systems.
  const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
  std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  // Replaces the X's in place, so from here on `temporary` holds the real name that the rename and
  // unlink need.
  const int fd = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "cannot write \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  // Readable as a picture written by any other program would be (the temporary is private).
  const mode_t mask = umask(0);
  // The mask can only be read by setting it, so the old one is put back at once.
  umask(mask);
  PNGSink sink{fd};
  // With a mask of 022 the file gets 0666 & ~022 = 0644.
  int problem = fchmod(fd, 0666 & ~mask) != 0 ? errno : 0;
  if (problem == 0) {
    const cairo_status_t status = cairo_surface_write_to_png_stream(surface, writeToSink, &sink);
    // The sink has no reason when cairo failed by itself, for example on a surface in an error
    // state; EIO stands in.
    if (status != CAIRO_STATUS_SUCCESS) problem = sink.problem != 0 ? sink.problem : EIO;
  }
  // Closing can report a delayed write error, so it comes before the rename. The descriptor is
  // closed in every case, but an earlier problem keeps its place as the reason.
  if (close(fd) != 0 && problem == 0) problem = errno;
  if (problem == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) problem = errno;
  if (problem != 0) {
    unlink(temporary.c_str());
    *error = "cannot write \"" + path + "\": " + std::strerror(problem);
    return false;
  }
  return true;
}

}  // namespace

bool drawPanePNG(const LoadedPane& pane, const std::string& path, std::string* error) {
  if (pane.view == nullptr) {
    *error = "pane \"" + pane.title + "\" has no view to draw";
    return false;
  }
  const NSRect frame = pane.view->frame();
  const int width = static_cast<int>(std::lround(frame.size.width));
  const int height = static_cast<int>(std::lround(frame.size.height));
  // Checked after rounding: a view 0.4 wide rounds to 0 and is refused too.
  if (width <= 0 || height <= 0) {
    *error = "pane \"" + pane.title + "\" has an empty view";
    return false;
  }
  // cairo answers an error surface rather than null on failure; drawing on it does nothing, and
  // the PNG write then reports the failure.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  cairo_t* cr = cairo_create(surface);
  // A new RGB24 image starts out black, so it is painted white first.
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  selectFont(cr);
  // Controls are drawn in walk order, so a later one covers an earlier one where they overlap.
  for (const WalkedView& entry : walkViewTree(pane.view))
    if (entry.shown) drawControl(cr, entry, frame.size.height);
  // Drops only the context; the surface lives on until its own destroy, after the write.
  cairo_destroy(cr);
  const bool written = writePNGInPlaceOf(surface, path, error);
  cairo_surface_destroy(surface);
  return written;
}

// Subtracts the room for text from its drawn length: a 90-wide title in a pop-up 100 wide gives 90
// - 78 = 12. Class names not listed here give 0.
double drawnTextOverflow(const std::string& controlClass, double width, const std::string& text) {
  double room = 0;
  if (controlClass == "label" || controlClass == "textfield" || controlClass == "control")
    room = width - kLabelInset;
  else if (controlClass == "checkbox")
    room = width - kBoxTextInset;
  else if (controlClass == "popup")
    room = width - kPopUpTextEnd - kPopUpTextInset;
  else
    return 0;
  // Measuring needs a context with a font, not space to draw on, so one pixel is enough.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
  cairo_t* cr = cairo_create(surface);
  selectFont(cr);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, text.c_str(), &extents);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
  // The advance, unlike the inked width, also counts trailing spaces.
  return extents.x_advance - room;
}

// cairo's font caches hold fontconfig objects, so they must be freed before FcFini.
void releaseDrawingCaches() {
  cairo_debug_reset_static_data();
  FcFini();
}

}  // namespace wqhost

// C linkage keeps the name unmangled, so that dlsym can find it by its plain text.
extern "C" __attribute__((visibility("default"))) const wqhost::PictureFunctions*
wqprint_picture_functions() {
  // Static, so the returned pointer stays valid while the module is loaded. The entries are
  // matched by position and must follow the order of the struct's fields.
  static const wqhost::PictureFunctions functions = {wqhost::drawPanePNG, wqhost::drawnTextOverflow,
                                                     wqhost::releaseDrawingCaches};
  return &functions;
}
