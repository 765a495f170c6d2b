// The preview's widgets and its drawing on the worker thread.
#include "preview_view.h"

#include <unistd.h>

#include "application_printer.h"
#include "cups_access.h"
#include "window_texts.h"

namespace wqgui {

namespace {

constexpr int kSheetPixels = 320;  // the longer side of the sheet as shown
constexpr double kPointsPerInch = 72;

// Every part of a request that changes the picture, as one text.
std::string keyOf(const wqclient::PreviewRequest& request, const std::string& queue) {
  std::string key = queue + '\n' + request.ppdPath + '\n' + request.document + '\n' +
                    std::to_string(request.sheet) + '\n' + std::to_string(request.resolution);
  for (const auto& [name, value] : request.options) key += '\n' + name + '=' + value;
  return key;
}

}  // namespace

PreviewView::PreviewView(std::string server)
    : server_(std::move(server)),
      box_(gtk_box_new(GTK_ORIENTATION_VERTICAL, 6)),
      picture_(gtk_picture_new()),
      spinner_(gtk_spinner_new()),
      caption_(gtk_label_new("")),
      previous_(gtk_button_new_with_label(tr("Previous Sheet"))),
      next_(gtk_button_new_with_label(tr("Next Sheet"))),
      fetchedPPDs_(std::make_shared<std::map<std::string, std::string>>()),
      work_(std::make_unique<BackgroundWork>()) {
  g_object_ref_sink(box_);
  gtk_picture_set_can_shrink(GTK_PICTURE(picture_), FALSE);
  gtk_widget_add_css_class(picture_, "frame");
  // Shown at its own size, centred: a fixed holder gives it its natural size, where a box
  // would scale it to the room it has (a picture keeps its shape for any width).
  GtkWidget* holder = gtk_fixed_new();
  gtk_fixed_put(GTK_FIXED(holder), picture_, 0, 0);
  gtk_widget_set_halign(holder, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(holder, GTK_ALIGN_CENTER);
  gtk_accessible_update_property(GTK_ACCESSIBLE(picture_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 tr("Preview"), -1);
  GtkWidget* overlay = gtk_overlay_new();
  gtk_overlay_set_child(GTK_OVERLAY(overlay), holder);
  gtk_widget_set_halign(spinner_, GTK_ALIGN_CENTER);
  gtk_widget_set_valign(spinner_, GTK_ALIGN_CENTER);
  gtk_widget_set_size_request(spinner_, 32, 32);
  gtk_overlay_add_overlay(GTK_OVERLAY(overlay), spinner_);
  gtk_widget_set_size_request(overlay, kSheetPixels, kSheetPixels);
  gtk_box_append(GTK_BOX(box_), overlay);

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  gtk_widget_set_halign(row, GTK_ALIGN_CENTER);
  gtk_box_append(GTK_BOX(row), previous_);
  gtk_box_append(GTK_BOX(row), caption_);
  gtk_box_append(GTK_BOX(row), next_);
  gtk_box_append(GTK_BOX(box_), row);
  gtk_widget_set_sensitive(previous_, FALSE);
  gtk_widget_set_sensitive(next_, FALSE);
  g_signal_connect(previous_, "clicked", G_CALLBACK(turn), this);
  g_signal_connect(next_, "clicked", G_CALLBACK(turn), this);
}

PreviewView::~PreviewView() {
  work_.reset();
  for (const auto& [queue, path] : *fetchedPPDs_) unlink(path.c_str());
  g_signal_handlers_disconnect_by_data(previous_, this);
  g_signal_handlers_disconnect_by_data(next_, this);
  g_object_unref(box_);
}

void PreviewView::show(const wqclient::PreviewRequest& request, const std::string& queue) {
  const int sheet = request_.sheet;
  const bool sameJob = queue == queue_ && request.document == request_.document;
  request_ = request;
  request_.sheet = sameJob ? sheet : 1;
  queue_ = queue;
  draw();
}

void PreviewView::draw() {
  const std::string key = keyOf(request_, queue_);
  if (key == drawnKey_) return;
  drawnKey_ = key;
  gtk_spinner_start(GTK_SPINNER(spinner_));
  gtk_widget_set_visible(spinner_, TRUE);
  work_->post([this, request = request_, queue = queue_, server = server_,
               fetched = fetchedPPDs_]() mutable -> std::function<void()> {
    std::string error;
    wqclient::PreviewResult result;
    if (!queue.empty()) {
      // The filters read the PPD from a file: the queue's is fetched once for the preview.
      // libcups keeps its server per thread, so this thread names it too.
      std::string& path = (*fetched)[queue];
      wqclient::selectServer(server);
      // A printer of the Printer Application (by its URI) serves its own.
      wqclient::ApplicationPrinter application;
      if (path.empty() && wqclient::isPrinterURI(queue)) {
        if (wqclient::askApplicationPrinter(queue, &application, &error))
          path = application.ppdPath;
      } else if (path.empty() && !wqclient::fetchQueuePPD(queue, &path, &error)) {
        path.clear();
      }
      request.ppdPath = path;
    }
    if (error.empty()) wqclient::renderPreview(request, &result, &error);
    return [this, result = std::move(result), error, sheet = request.sheet] {
      drawn(result, error, sheet);
    };
  });
}

void PreviewView::drawn(const wqclient::PreviewResult& result, const std::string& error,
                        int sheet) {
  if (!work_->busy()) {
    gtk_spinner_stop(GTK_SPINNER(spinner_));
    gtk_widget_set_visible(spinner_, FALSE);
  }
  if (!error.empty() && result.sheets > 0 && sheet > result.sheets && sheet == request_.sheet) {
    // A sheet past the end after a change (more pages per sheet): the last one instead.
    request_.sheet = result.sheets;
    draw();
    return;
  }
  if (!error.empty()) {
    gtk_picture_set_paintable(GTK_PICTURE(picture_), nullptr);
    gtk_label_set_text(GTK_LABEL(caption_), error.c_str());
    gtk_widget_set_sensitive(previous_, FALSE);
    gtk_widget_set_sensitive(next_, FALSE);
    return;
  }
  GBytes* bytes = g_bytes_new(result.png.data(), result.png.size());
  GdkTexture* texture = gdk_texture_new_from_bytes(bytes, nullptr);
  g_bytes_unref(bytes);
  gtk_picture_set_paintable(GTK_PICTURE(picture_), GDK_PAINTABLE(texture));
  if (texture != nullptr) g_object_unref(texture);
  sheets_ = result.sheets;
  const std::string caption = std::string(tr("Sheet")) + " " + std::to_string(sheet) + " " +
                              tr("of") + " " + std::to_string(sheets_);
  gtk_label_set_text(GTK_LABEL(caption_), caption.c_str());
  gtk_accessible_update_property(GTK_ACCESSIBLE(picture_), GTK_ACCESSIBLE_PROPERTY_LABEL,
                                 (std::string(tr("Preview")) + ": " + caption).c_str(), -1);
  gtk_widget_set_sensitive(previous_, sheet > 1);
  gtk_widget_set_sensitive(next_, sheet < sheets_);
}

double PreviewView::resolutionFor(double longerSide) {
  return longerSide > 0 ? kSheetPixels * kPointsPerInch / longerSide : kPointsPerInch / 2;
}

void PreviewView::turn(GtkButton* button, gpointer self) {
  auto* view = static_cast<PreviewView*>(self);
  const int step = GTK_WIDGET(button) == view->next_ ? 1 : -1;
  const int sheet = view->request_.sheet + step;
  if (sheet < 1 || (view->sheets_ > 0 && sheet > view->sheets_)) return;
  view->request_.sheet = sheet;
  view->draw();
}

}  // namespace wqgui
