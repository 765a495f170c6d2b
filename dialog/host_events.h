// Changes the printing system itself makes to the print settings, each followed by the
// notification that makes the panes refresh: the duplex mode and the destination paper.
#pragma once

#include <string>

#include "dialog_session.h"

namespace wqdialog {

// Stores the duplex mode (1 simplex, 2 long edge, 3 short edge) as a number under
// "com.apple.print.PrintSettings.PMDuplexing" and posts "NSPrintInfoDidChange".
void setDuplexMode(DialogSession& session, int mode);

// Makes `paper` (a PageSize choice of the PPD) the destination paper: its name in the print
// settings, the page format's paper, the PPD's PageSize mark, then "PMPrintDestinationPaperDidChangeNotification". False
// with *error (listing the PPD's sizes) when the PPD has no such size.
bool setDestinationPaper(DialogSession& session, const std::string& paper, std::string* error);

}  // namespace wqdialog
