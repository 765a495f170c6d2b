// Moves of choices the user did not pick, and the stored choices kept equal to the shown ones.
#include "choice_moves.h"

#include <strings.h>

#include <map>

#include "foundation/settings_layout.h"
#include "platform/notifications.h"
#include "view_walk.h"

namespace wqdialog {

namespace {

// Aligning lets the panes refresh; a refresh that moves more is aligned again, this many times
// at most (a PPD whose constraints chase each other round would otherwise never settle).
constexpr int kAlignRounds = 4;

// The choice a control shows: a pop-up's selected represented object, a check box's option
// choice for its state. Empty when it shows none.
std::string shownChoiceOf(NSView* view, ControlClass kind, ppd_file_t* ppd,
                          const std::string& key) {
  if (kind == ControlClass::kPopUp) {
    auto* popUp = static_cast<NSPopUpButton*>(view);
    const NSInteger selected = popUp->indexOfSelectedItem();
    if (selected < 0) return {};
    const NSObject* object = popUp->itemAtIndex(selected)->representedObject();
    if (object == nullptr || CFGetTypeID(object) != CFStringGetTypeID()) return {};
    return WQStringToUTF8(static_cast<CFStringRef>(object));
  }
  const NSInteger state = static_cast<NSButton*>(view)->state();
  if (state != 0 && state != 1) return {};
  ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, key.c_str()) : nullptr;
  if (option == nullptr || option->num_choices <= state) return {};
  return option->choices[state].choice;
}

// The current queue's model dictionary in the print settings (lent); null when there is none.
CFMutableDictionaryRef modelDictionary(const DialogSession& session) {
  CFMutableDictionaryRef settings = session.printSettingsDictionary();
  CFTypeRef store = settings != nullptr
                        ? CFDictionaryGetValue(settings, WQMakeConstantString(kQVSettingsRootKey))
                        : nullptr;
  if (store == nullptr || CFGetTypeID(store) != CFDictionaryGetTypeID()) return nullptr;
  wq::OwnedRef<CFStringRef> queue(WQStringCreateWithUTF8(session.queue()));
  if (!queue) return nullptr;
  CFTypeRef model = CFDictionaryGetValue(static_cast<CFDictionaryRef>(store), queue.get());
  if (model == nullptr || CFGetTypeID(model) != CFDictionaryGetTypeID()) return nullptr;
  // The print settings keep the very dictionaries the panes stored, which are mutable.
  return const_cast<CFMutableDictionaryRef>(static_cast<CFDictionaryRef>(model));
}

// A stored value as text: a string as it is; another value by its description.
std::string storedText(CFTypeRef value) {
  if (value == nullptr) return {};
  if (CFGetTypeID(value) == CFStringGetTypeID())
    return WQStringToUTF8(static_cast<CFStringRef>(value));
  return value->description();
}

// Whether the PPD offers `choice` for `key` (compared exactly, as the panes compare).
bool offers(ppd_file_t* ppd, const std::string& key, const std::string& choice) {
  ppd_option_t* option = ppd != nullptr ? ppdFindOption(ppd, key.c_str()) : nullptr;
  for (int i = 0; option != nullptr && i < option->num_choices; ++i)
    if (choice == option->choices[i].choice) return true;
  return false;
}

Move moveOf(DialogSession& session, const std::string& key, const std::string& from,
            const std::string& to) {
  return Move{key, from, to, causesAgainst(session, key, from), offers(session.ppd(), key, from)};
}

// Stores every shown choice that differs from its stored value; the moves that makes.
std::vector<Move> alignOnce(DialogSession& session) {
  std::vector<Move> moves;
  CFMutableDictionaryRef model = modelDictionary(session);
  if (model == nullptr) return moves;
  for (const ShownChoice& shown : shownChoices(session)) {
    wq::OwnedRef<CFStringRef> key(WQStringCreateWithUTF8(shown.key));
    wq::OwnedRef<CFStringRef> choice(WQStringCreateWithUTF8(shown.choice));
    if (!key || !choice) continue;
    CFTypeRef stored = CFDictionaryGetValue(model, key.get());
    if (stored != nullptr && CFGetTypeID(stored) == CFStringGetTypeID() &&
        CFEqual(stored, choice.get()))
      continue;
    moves.push_back(moveOf(session, shown.key, storedText(stored), shown.choice));
    CFDictionarySetValue(model, key.get(), choice.get());
  }
  return moves;
}

// The shown choices that differ from `before`, except those of the `picked` keys (as the user
// typed them: keywords are matched ignoring case).
std::vector<Move> movesSince(DialogSession& session, const std::vector<ShownChoice>& before,
                             const std::set<std::string>& picked) {
  std::map<std::string, std::string> was;
  for (const ShownChoice& shown : before) was[shown.key] = shown.choice;
  const auto isPicked = [&picked](const std::string& key) {
    for (const std::string& typed : picked)
      if (strcasecmp(typed.c_str(), key.c_str()) == 0) return true;
    return false;
  };
  std::vector<Move> moves;
  for (const ShownChoice& shown : shownChoices(session)) {
    auto found = was.find(shown.key);
    if (found == was.end() || found->second == shown.choice || isPicked(shown.key)) continue;
    moves.push_back(moveOf(session, shown.key, found->second, shown.choice));
  }
  return moves;
}

}  // namespace

std::vector<ShownChoice> shownChoices(const DialogSession& session) {
  std::vector<ShownChoice> shown;
  std::set<std::string> seen;
  for (size_t p = 0; p < session.panes().size(); ++p) {
    for (const WalkedView& entry : walkViewTree(session.panes()[p].view)) {
      const ControlClass kind = classify(entry.view);
      if (!entry.shown || (kind != ControlClass::kPopUp && kind != ControlClass::kCheckBox))
        continue;
      std::string key = ppdKeyOf(entry.view);
      if (key.empty() || seen.count(key) != 0) continue;
      std::string choice = shownChoiceOf(entry.view, kind, session.ppd(), key);
      if (choice.empty()) continue;
      seen.insert(key);
      shown.push_back(ShownChoice{std::move(key), std::move(choice), p});
    }
  }
  return shown;
}

std::string describeMove(ppd_file_t* ppd, const Move& move) {
  const std::string from = move.from.empty() ? "\"\"" : choiceTitle(ppd, move.key, move.from);
  std::string text = move.key + ": " + from + " -> " + choiceTitle(ppd, move.key, move.to);
  if (move.causes.empty())
    return text + (move.offered ? " (moved by the panes)" : " (not offered)");
  return text + " (ruled out by " + describeCauses(ppd, move.causes, false) + ")";
}

CFDictionaryRef storedChoices(CFDictionaryRef settings, const std::string& queue) {
  CFTypeRef store = settings != nullptr
                        ? CFDictionaryGetValue(settings, WQMakeConstantString(kQVSettingsRootKey))
                        : nullptr;
  if (store == nullptr || CFGetTypeID(store) != CFDictionaryGetTypeID()) return nullptr;
  wq::OwnedRef<CFStringRef> name(WQStringCreateWithUTF8(queue));
  CFTypeRef model =
      name ? CFDictionaryGetValue(static_cast<CFDictionaryRef>(store), name.get()) : nullptr;
  return model != nullptr && CFGetTypeID(model) == CFDictionaryGetTypeID()
             ? static_cast<CFDictionaryRef>(model)
             : nullptr;
}

std::vector<Move> movedStartingChoices(DialogSession& session, CFDictionaryRef remembered,
                                       bool orDefaults) {
  std::vector<Move> moves;
  CFMutableDictionaryRef model = modelDictionary(session);
  for (const ShownChoice& shown : shownChoices(session)) {
    wq::OwnedRef<CFStringRef> key(WQStringCreateWithUTF8(shown.key));
    if (!key) continue;
    std::string asked;
    if (CFTypeRef kept =
            remembered != nullptr ? CFDictionaryGetValue(remembered, key.get()) : nullptr) {
      asked = storedText(kept);
    } else if (ppd_option_t* option =
                   orDefaults ? ppdFindOption(session.ppd(), shown.key.c_str()) : nullptr) {
      asked = option->defchoice;
    }
    if (asked.empty() || asked == shown.choice || !offers(session.ppd(), shown.key, asked))
      continue;
    // A stored value the control does not show is the alignment's to report.
    CFTypeRef stored = model != nullptr ? CFDictionaryGetValue(model, key.get()) : nullptr;
    if (stored != nullptr && storedText(stored) != shown.choice) continue;
    moves.push_back(moveOf(session, shown.key, asked, shown.choice));
  }
  return moves;
}

MoveWatch::MoveWatch(DialogSession& session) : session_(session), last_(shownChoices(session)) {}

void MoveWatch::look() {
  last_ = shownChoices(session_);
}

std::vector<Move> MoveWatch::collect(const std::set<std::string>& picked) {
  std::vector<Move> moves = movesSince(session_, last_, picked);
  for (Move& move : alignStoredWithShown(session_)) moves.push_back(std::move(move));
  look();
  return moves;
}

std::vector<Move> alignStoredWithShown(DialogSession& session) {
  std::vector<Move> moves;
  for (int round = 0; round < kAlignRounds; ++round) {
    std::vector<Move> aligned = alignOnce(session);
    if (aligned.empty()) break;
    for (Move& move : aligned) moves.push_back(std::move(move));
    const std::vector<ShownChoice> before = shownChoices(session);
    session.post(kNSPrintInfoDidChangeNotification);
    // What the refresh moved is a move too (the panes stored it themselves).
    for (Move& move : movesSince(session, before, {})) moves.push_back(std::move(move));
  }
  return moves;
}

}  // namespace wqdialog
