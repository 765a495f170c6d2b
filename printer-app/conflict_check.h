// Whether a job's choices may print together, decided by the rules the print dialog's panes
// enforce, through the dialog library: a dialog session on the printer's PPD, with the printer's
// installed options, picks each of the job's choices as a user would, in the PPD's order; the
// first pick that the choices before it rule out is the conflict, named in the PPD's words. So
// `wqprint --explain` and the printer application never disagree.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "finishings_table.h"

class NSBundle;

namespace wqapp {

using wqclient::Mark;

struct Conflict {
  Mark refused;              // the job's choice that cannot be picked
  std::vector<Mark> causes;  // the job's (or the printer's) choices that rule it out
  std::string message;       // "Transparency (Paper Type) cannot be combined with ...", or
                             // "Folie (Papiersorte) kann nicht mit ... kombiniert werden"
};

// The answer of one check.
struct CheckResult {
  std::optional<Conflict> conflict;  // none: the choices print together
  std::string error;                 // the check itself failed (no PPD, no panes): not a conflict
};

// One per process: the pane bundles are loaded once, and every check runs under one lock, since
// the panes' platform layer serves one caller at a time.
class ConflictChecker {
 public:
  // REQUIRES: `bundlePaths` name the pane bundles, Setup first, as the print dialog loads them.
  explicit ConflictChecker(std::vector<std::string> bundlePaths);
  ConflictChecker(const ConflictChecker&) = delete;
  ConflictChecker& operator=(const ConflictChecker&) = delete;

  // Checks `marks` (in PPD order) on the PPD at `ppdPath` for the print queue `queue`, with the
  // printer's installable options set to `installed` first. The conflict's message is in
  // `language` ("de", "fr", "en"; page_language.h): the PPD's translations and the
  // application's own words (app_words.h).
  CheckResult check(const std::string& ppdPath, const std::string& queue,
                    const std::vector<Mark>& installed, const std::vector<Mark>& marks,
                    const std::string& language = "en");

  // Runs `work` with the pane bundles loaded, under the lock every check takes: for the web
  // pages' dialog sessions. False, with *error set and `work` not run, when the bundles cannot
  // be loaded.
  bool withBundles(const std::function<void(const std::vector<NSBundle*>&)>& work,
                   std::string* error);

 private:
  bool loadBundles(std::string* error);

  std::mutex mutex_;
  std::vector<std::string> bundlePaths_;
  std::vector<NSBundle*> bundles_;  // lent: loaded bundles live for the whole process
  bool loaded_ = false;
};

// "Transparency (Paper Type)": a choice and its option in the PPD's words (in the language the
// PPD was read for).
std::string choiceInWords(ppd_file_t* ppd, const Mark& mark);

}  // namespace wqapp
