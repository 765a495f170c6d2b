// The conflict check through the dialog library.
#include "conflict_check.h"

#include "app_words.h"
#include "page_language.h"
#include "pane_session.h"
#include "platform/bundle.h"
#include "ruled_out.h"

namespace wqapp {

namespace {

// "Transparency (Paper Type) cannot be combined with Top Left, 1 Staple (Staple)", in
// `language` (the PPD read for it).
Conflict conflictOf(ppd_file_t* ppd, const Mark& refused, const std::vector<Mark>& causes,
                    const std::string& language) {
  // The message starts empty and is filled below, once the causes have been put into words.
  Conflict conflict{refused, causes, ""};
  std::vector<std::string> against;
  for (const Mark& cause : causes) against.push_back(choiceInWords(ppd, cause));
  // With known causes, they take the place of "%1" and the refused choice that of "%2", so the
  // sentence begins with what was picked earlier. Without any, the refused choice becomes "%1" and
  // the sentence speaks of the job's other choices.
  conflict.message =
      against.empty() ? appSentence(language, "%1 cannot be combined with the job's other choices",
                                    choiceInWords(ppd, refused))
                      : appSentence(language, "%1 cannot be combined with %2",
                                    appJoined(language, against), choiceInWords(ppd, refused));
  return conflict;
}

// Holds references only, so it must not outlive the arguments and the setup in check() that it is
// built from.
struct CheckRequest {
  const SessionSetup& setup;
  const std::vector<Mark>& marks;
  const std::string& language;
};

// Picks the marks one after another in a fresh session and stops at the first that fails. If
// result comes back with neither error nor conflict, every pick succeeded and still holds at the
// end.
void checkMarks(const std::vector<NSBundle*>& bundles, const CheckRequest& request,
                CheckResult* result) {
  // Must come before the session: the language has to be in force when the PPD is opened, and,
  // being declared first, it is given up only after the session is gone.
  ScopedLanguage scoped(request.language);
  wqdialog::DialogSession session;
  if (!openPaneSession(bundles, request.setup, &session, &result->error)) return;
  ppd_file_t* ppd = session.ppd();
  const std::vector<NSView*> views = paneViews(session);
  for (const Mark& mark : request.marks) {
    std::string reason;
    const PickOutcome outcome = pickChoice(session, views, mark, &reason);
    if (outcome == PickOutcome::kPicked) continue;
    // This outcome is a failure of the check, with its reason, and not a verdict on the choices,
    // so it goes to error and leaves conflict empty.
    if (outcome == PickOutcome::kRefused) {
      result->error = reason;
      return;
    }
    // First asks what stands against this very choice; only if that names nothing is the whole
    // option asked about. When both come back empty, conflictOf uses its general sentence.
    std::vector<wqdialog::Cause> causes = wqdialog::causesAgainst(session, mark.first, mark.second);
    if (causes.empty()) causes = wqdialog::causesOf(session, mark.first, nullptr);
    std::vector<Mark> against;
    for (const wqdialog::Cause& cause : causes) against.emplace_back(cause.key, cause.choice);
    result->conflict = conflictOf(ppd, mark, against, request.language);
    return;
  }
  // A pick may have moved an earlier choice that it rules out: that choice is the conflict.
  for (const Mark& mark : request.marks) {
    // Compares what is marked now with what the job asked for. The causes stay empty because the
    // pick that moved the choice is not tracked.
    if (markedChoice(ppd, mark.first) == mark.second) continue;
    result->conflict = conflictOf(ppd, mark, {}, request.language);
    return;
  }
}

}  // namespace

std::string choiceInWords(ppd_file_t* ppd, const Mark& mark) {
  ppd_option_t* option = ppdFindOption(ppd, mark.first.c_str());
  // Falls back to the option's keyword when the PPD lacks the option or gives it no text, so the
  // brackets are never empty for a named option.
  const std::string optionText =
      option != nullptr && option->text[0] != '\0' ? option->text : mark.first;
  return wqdialog::choiceTitle(ppd, mark.first, mark.second) + " (" + optionText + ")";
}

ConflictChecker::ConflictChecker(std::vector<std::string> bundlePaths)
    : bundlePaths_(std::move(bundlePaths)) {}

// Runs with mutex_ held by withBundles, which is what protects bundles_ and loaded_.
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

// The lock is held until work returns. It is not recursive, so work must not call check() or
// withBundles() on the same checker.
bool ConflictChecker::withBundles(const std::function<void(const std::vector<NSBundle*>&)>& work,
                                  std::string* error) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (!loadBundles(error)) return false;
  work(bundles_);
  return true;
}

CheckResult ConflictChecker::check(const std::string& ppdPath, const std::string& queue,
                                   const std::vector<Mark>& installed,
                                   const std::vector<Mark>& marks, const std::string& language) {
  CheckResult result;
  const SessionSetup setup{ppdPath, queue, installed, {}};
  const CheckRequest request{setup, marks, language};
  // A failure to load the bundles lands in the same error field as a failed session, so callers
  // need to look in one place only.
  withBundles([&](const std::vector<NSBundle*>& bundles) { checkMarks(bundles, request, &result); },
              &result.error);
  return result;
}

}  // namespace wqapp
