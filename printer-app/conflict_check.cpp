// The conflict check through the dialog library.
#include "conflict_check.h"

#include <algorithm>

#include "dialog_session.h"
#include "host_events.h"
#include "pane_actions.h"
#include "platform/bundle.h"
#include "platform/plugin.h"
#include "ppd_loading.h"
#include "ruled_out.h"
#include "user_actions.h"

namespace wqapp {

namespace {

// The duplex modes the printing system hands the panes (host_events.h).
int duplexMode(const std::string& choice) {
  if (choice == "DuplexNoTumble") return 2;
  if (choice == "DuplexTumble") return 3;
  return 1;
}

std::string markedChoice(ppd_file_t* ppd, const std::string& key) {
  ppd_choice_t* choice = ppdFindMarkedChoice(ppd, key.c_str());
  return choice != nullptr ? choice->choice : "";
}

Conflict conflictOf(ppd_file_t* ppd, const Mark& refused, const std::vector<Mark>& causes) {
  Conflict conflict{refused, causes, ""};
  std::string against;
  for (const Mark& cause : causes)
    against += (against.empty() ? "" : " and ") + choiceInWords(ppd, cause);
  conflict.message =
      against.empty()
          ? choiceInWords(ppd, refused) + " cannot be combined with the job's other choices"
          : against + " cannot be combined with " + choiceInWords(ppd, refused);
  return conflict;
}

}  // namespace

std::string choiceInWords(ppd_file_t* ppd, const Mark& mark) {
  ppd_option_t* option = ppdFindOption(ppd, mark.first.c_str());
  const std::string optionText =
      option != nullptr && option->text[0] != '\0' ? option->text : mark.first;
  return wqdialog::choiceTitle(ppd, mark.first, mark.second) + " (" + optionText + ")";
}

ConflictChecker::ConflictChecker(std::vector<std::string> bundlePaths)
    : bundlePaths_(std::move(bundlePaths)) {}

bool ConflictChecker::loadBundles(std::string* error) {
  if (loaded_) return true;
  for (const std::string& path : bundlePaths_) {
    NSBundle* bundle = NSBundle::bundleWithPath(path);
    if (bundle == nullptr) {
      *error = "the pane bundle " + path + " cannot be loaded";
      return false;
    }
    bundles_.push_back(bundle);
  }
  if (bundles_.empty()) {
    *error = "no pane bundles were found";
    return false;
  }
  loaded_ = true;
  return true;
}

bool ConflictChecker::withBundles(const std::function<void(const std::vector<NSBundle*>&)>& work,
                                  std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!loadBundles(error)) return false;
  work(bundles_);
  return true;
}

CheckResult ConflictChecker::check(const std::string& ppdPath, const std::string& queue,
                                   const std::vector<Mark>& installed,
                                   const std::vector<Mark>& marks) {
  std::lock_guard<std::mutex> lock(mutex_);
  CheckResult result;
  if (!loadBundles(&result.error)) return result;
  wqdialog::OwnedPPD owned = wqdialog::openMarkedPPD(ppdPath, &result.error);
  if (!owned) return result;
  ppd_file_t* ppd = owned.get();
  for (const Mark& mark : installed) ppdMarkOption(ppd, mark.first.c_str(), mark.second.c_str());

  wqdialog::DialogSession session;
  session.adoptPPD(std::move(owned));
  if (!session.setQueue(queue, &result.error)) return result;
  session.setDefaultPaper();
  std::vector<std::string> warnings;
  size_t panes = 0;
  for (NSBundle* bundle : bundles_) panes += session.loadBundle(bundle, &warnings);
  if (panes == 0) {
    result.error = "the pane bundles made no pane for " + ppdPath;
    return result;
  }
  if (!installed.empty()) session.post(kNSPrintInfoDidChangeNotification);

  std::vector<NSView*> views;
  for (const wqdialog::LoadedPane& pane : session.panes()) views.push_back(pane.view);
  for (const Mark& mark : marks) {
    const auto& [key, choice] = mark;
    std::string reason;
    // What is already chosen needs no pick (and a control left with one choice is disabled).
    if (markedChoice(ppd, key) == choice) continue;
    // The duplex setting and the paper are the printing system's, set as it sets them; the
    // job carries them as marks too.
    if (key == "Duplex") {
      ppdMarkOption(ppd, key.c_str(), choice.c_str());
      wqdialog::setDuplexMode(session, duplexMode(choice));
      continue;
    }
    if (key == "PageSize") {
      if (!wqdialog::setDestinationPaper(session, choice, &reason)) {
        result.error = reason;
        return result;
      }
      ppdMarkOption(ppd, key.c_str(), choice.c_str());
      continue;
    }
    if (wqdialog::findBoundControl(views, key).control == nullptr) {
      // No pane shows it: the printing system marks it, where the panes' rules see it.
      if (wqdialog::changeOption(session, key, choice, &reason) ==
          wqdialog::ChangeOutcome::kRefused) {
        result.error = reason;
        return result;
      }
      continue;
    }
    if (wqdialog::setOption(session, key, choice, &reason)) continue;
    std::vector<wqdialog::Cause> causes = wqdialog::causesAgainst(session, key, choice);
    if (causes.empty()) causes = wqdialog::causesOf(session, key, nullptr);
    std::vector<Mark> against;
    for (const wqdialog::Cause& cause : causes) against.emplace_back(cause.key, cause.choice);
    result.conflict = conflictOf(ppd, mark, against);
    return result;
  }
  // A pick may have moved an earlier choice that it rules out: that choice is the conflict.
  for (const Mark& mark : marks) {
    if (markedChoice(ppd, mark.first) == mark.second) continue;
    result.conflict = conflictOf(ppd, mark, {});
    return result;
  }
  return result;
}

}  // namespace wqapp
