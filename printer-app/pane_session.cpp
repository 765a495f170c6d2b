// The dialog session on a printer's panes.
#include "pane_session.h"

#include "host_events.h"
#include "pane_actions.h"
#include "platform/bundle.h"
#include "platform/plugin.h"
#include "ppd_loading.h"
#include "user_actions.h"

namespace wqapp {

namespace {

// The duplex modes the printing system hands the panes (host_events.h).
int duplexMode(const std::string& choice) {
  // Any other choice, an unknown keyword included, counts as one-sided and gives 1.
  if (choice == "DuplexNoTumble") return 2;
  if (choice == "DuplexTumble") return 3;
  return 1;
}

}  // namespace

// The order matters: the marks go on the PPD while this function still owns it, then the session
// adopts it, and the panes load last, on marks already in place. A false return can leave the
// session holding the PPD, since the queue and the bundles are tried after the adoption.
bool openPaneSession(const std::vector<NSBundle*>& bundles, const SessionSetup& setup,
                     wqdialog::DialogSession* session, std::string* error) {
  wqdialog::OwnedPPD owned = wqdialog::openMarkedPPD(setup.ppdPath, error);
  if (!owned) return false;
  ppd_file_t* ppd = owned.get();
  for (const Mark& mark : setup.installed)
    ppdMarkOption(ppd, mark.first.c_str(), mark.second.c_str());
  wqdialog::layDefaults(ppd, {setup.defaults.begin(), setup.defaults.end()});
  session->adoptPPD(std::move(owned));
  if (!session->setQueue(setup.queue, error)) return false;
  session->setDefaultPaper();
  std::vector<std::string> warnings;
  size_t panes = 0;
  // A bundle that makes no pane is tolerated as long as another makes one; only a total of zero
  // fails.
  for (NSBundle* bundle : bundles) panes += session->loadBundle(bundle, &warnings);
  if (panes == 0) {
    *error = "the pane bundles made no pane for " + setup.ppdPath;
    return false;
  }
  // Posted after the loading, because a notification reaches only observers that already exist.
  if (!setup.installed.empty()) session->post(kNSPrintInfoDidChangeNotification);
  return true;
}

std::vector<NSView*> paneViews(const wqdialog::DialogSession& session) {
  std::vector<NSView*> views;
  for (const wqdialog::LoadedPane& pane : session.panes()) views.push_back(pane.view);
  return views;
}

// An option with no marked choice reads as "", the same as an option the PPD lacks.
std::string markedChoice(ppd_file_t* ppd, const std::string& key) {
  ppd_choice_t* choice = ppdFindMarkedChoice(ppd, key.c_str());
  return choice != nullptr ? choice->choice : "";
}

PickOutcome pickChoice(wqdialog::DialogSession& session, const std::vector<NSView*>& views,
                       const Mark& mark, std::string* reason) {
  const auto& [key, choice] = mark;
  ppd_file_t* ppd = session.ppd();
  // What is already chosen needs no pick (and a control left with one choice is disabled).
  if (markedChoice(ppd, key) == choice) return PickOutcome::kPicked;
  if (key == "Duplex") {
    ppdMarkOption(ppd, key.c_str(), choice.c_str());
    wqdialog::setDuplexMode(session, duplexMode(choice));
    return PickOutcome::kPicked;
  }
  // The session is asked first and the PPD marked only once it accepts, so a refused paper does
  // not get marked here.
  if (key == "PageSize") {
    if (!wqdialog::setDestinationPaper(session, choice, reason)) return PickOutcome::kRefused;
    ppdMarkOption(ppd, key.c_str(), choice.c_str());
    return PickOutcome::kPicked;
  }
  if (wqdialog::findBoundControl(views, key).control == nullptr)
    // No pane shows it: the printing system marks it, where the panes' rules see it.
    return wqdialog::changeOption(session, key, choice, reason) == wqdialog::ChangeOutcome::kRefused
               ? PickOutcome::kRefused
               : PickOutcome::kPicked;
  // A refusal by a pane's own control is reported as kRuledOut, unlike the kRefused of the
  // branches above.
  return wqdialog::setOption(session, key, choice, reason) ? PickOutcome::kPicked
                                                           : PickOutcome::kRuledOut;
}

}  // namespace wqapp
