// The preview beside the Layout and Paper parts: a sheet of the job as the driver prints it,
// drawn by the chain a job takes (sheet_preview.h) on a worker thread, so the window never
// waits for it. A new request replaces one not yet started, a spinner turns while it draws, and
// two buttons page through the sheets.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <string>

#include "background_work.h"
#include "sheet_preview.h"

namespace wqgui {

class PreviewView {
 public:
  // `server` is the scheduler the queues' PPDs are fetched from (empty: cupsServer()).
  explicit PreviewView(std::string server);
  // Waits for a drawing under way; removes the PPD copies fetched for it.
  ~PreviewView();
  PreviewView(const PreviewView&) = delete;
  PreviewView& operator=(const PreviewView&) = delete;

  // The preview's widget (this object holds a reference), to be put where it is seen.
  GtkWidget* widget() const { return box_; }
  // Shows the job `request` describes (its sheet is this view's own); `queue` names the
  // scheduler's queue whose PPD the filters read (or a printer of the Printer Application by its
  // URI, which serves its own), or is empty for the request's PPD file.
  // Draws anew only when the request differs from the one drawn last.
  void show(const wqclient::PreviewRequest& request, const std::string& queue);
  // The resolution that shows a sheet whose longer side is `longerSide` points at the
  // preview's size.
  static double resolutionFor(double longerSide);

 private:
  void draw();
  void drawn(const wqclient::PreviewResult& result, const std::string& error, int sheet);
  static void turn(GtkButton* button, gpointer self);

  std::string server_;
  GtkWidget* box_;
  GtkWidget* picture_;
  GtkWidget* spinner_;
  GtkWidget* caption_;
  GtkWidget* previous_;
  GtkWidget* next_;
  wqclient::PreviewRequest request_;  // the job shown, with the sheet asked for
  std::string queue_;
  std::string drawnKey_;  // what was asked for last, so that the same is not drawn twice
  int sheets_ = 0;
  // The queues' PPDs fetched for the filters: queue -> temporary file. Only the worker thread
  // touches it while the view lives.
  std::shared_ptr<std::map<std::string, std::string>> fetchedPPDs_;
  std::unique_ptr<BackgroundWork> work_;  // ends first in the destructor
};

}  // namespace wqgui
