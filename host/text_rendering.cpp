// Text rendering: controls grouped into rows by their frames (a label and its pop-up share a
// row), each row read left to right.
#include "text_rendering.h"

#include <algorithm>

#include "pane_summary.h"
#include "user_actions.h"
#include "view_walk.h"

namespace wqhost {

using wqdialog::classify;
using wqdialog::ControlClass;
using wqdialog::ppdKeyOf;
using wqdialog::representedText;
using wqdialog::summaryEntries;
using wqdialog::WalkedView;
using wqdialog::walkViewTree;

namespace {

// Lists (a pop-up's items, the summary) wrap to stay readable in a terminal.
constexpr size_t kWrapWidth = 76;
constexpr const char* kContinuationIndent = "      ";

// Display width of UTF-8 text: code points, which is close enough for the panes' texts.
size_t displayWidth(const std::string& text) {
  size_t width = 0;
  for (unsigned char c : text)
    if ((c & 0xC0) != 0x80) ++width;
  return width;
}

// `head` followed by `parts` joined with `separator`, wrapped before a part that would pass
// kWrapWidth; continuation lines are indented.
std::vector<std::string> wrapList(const std::string& head, const std::vector<std::string>& parts,
                                  const std::string& separator) {
  std::vector<std::string> lines;
  std::string line = head;
  bool first = true;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string piece = parts[i] + (i + 1 < parts.size() ? separator : "");
    if (!first && displayWidth(line) + displayWidth(piece) > kWrapWidth) {
      while (!line.empty() && line.back() == ' ') line.pop_back();
      lines.push_back(line);
      line = kContinuationIndent;
    }
    line += piece;
    first = false;
  }
  lines.push_back(line);
  return lines;
}

bool enabled(const NSView* view) {
  auto* control = dynamic_cast<const NSControl*>(view);
  return control == nullptr || control->isEnabled();
}

std::string marked(std::string words, bool disabled) {
  if (disabled) words += std::string(" ") + kDisabledMark;
  return words;
}

// The text of one choice of `key` in the (localised) PPD, or `fallback` when it has none.
std::string choiceText(ppd_file_t* ppd, const std::string& key, const char* choice,
                       const char* fallback) {
  ppd_option_t* option = ppd ? ppdFindOption(ppd, key.c_str()) : nullptr;
  ppd_choice_t* found = option ? ppdFindChoice(option, choice) : nullptr;
  return found && found->text[0] != '\0' ? found->text : fallback;
}

// One shown view as a few words, without its own disabled marker (the row decides on that).
struct Described {
  std::string words;      // empty for views that show nothing
  bool disabled = false;  // shown disabled: not enabled, or a greyed label or field
  bool label = false;     // a static label, which only repeats its control's state
};

// Describes `view`; a pop-up or check box also adds the line of its PPD keyword and choices
// to *itemLines: `KEY: Title <choice>, ...`, the current one starred, every choice of a
// disabled control marked, since none of them can be picked.
Described describe(NSView* view, ppd_file_t* ppd, std::vector<std::string>* itemLines) {
  Described out;
  out.disabled = !enabled(view);
  std::vector<std::string> choices;
  switch (classify(view)) {
    case ControlClass::kCheckBox: {
      auto* box = static_cast<NSButton*>(view);
      const char* mark = box->state() == 1 ? "[x]" : box->state() == 0 ? "[ ]" : "[-]";
      out.words = std::string(mark) + " " + WQStringToUTF8(box->title());
      // What the box stands for: off is "False", on is "True" (a mixed box is neither). A box
      // bound to no PPD keyword stands for nothing that can be picked.
      const std::string key = ppdKeyOf(view);
      if (key.empty()) break;
      choices.push_back((box->state() == 0 ? "*" : "") + choiceText(ppd, key, "False", "Off") +
                        " <False>");
      choices.push_back((box->state() == 1 ? "*" : "") + choiceText(ppd, key, "True", "On") +
                        " <True>");
      for (std::string& choice : choices) choice = marked(choice, out.disabled);
      break;
    }
    case ControlClass::kPopUp: {
      auto* popUp = static_cast<NSPopUpButton*>(view);
      CFStringRef selected = popUp->titleOfSelectedItem();
      out.words = "[" + (selected ? WQStringToUTF8(selected) : std::string("(none)")) + " v]";
      for (NSInteger i = 0; i < popUp->numberOfItems(); ++i) {
        NSMenuItem* item = popUp->itemAtIndex(i);
        std::string words = i == popUp->indexOfSelectedItem() ? "*" : "";
        words += WQStringToUTF8(item->title());
        if (const std::string choice = representedText(item); !choice.empty())
          words += " <" + choice + ">";
        choices.push_back(marked(words, out.disabled || !item->isEnabled()));
      }
      break;
    }
    case ControlClass::kLabel:
    case ControlClass::kTextField: {
      auto* field = static_cast<NSTextField*>(view);
      out.words = WQStringToUTF8(field->stringValue());
      out.disabled = out.disabled || field->textColor() == NSColor::grayColor();
      out.label = classify(view) == ControlClass::kLabel;
      break;
    }
    case ControlClass::kMatrix: {
      auto* matrix = static_cast<NSMatrix*>(view);
      for (NSInteger r = 0; r < matrix->numberOfRows(); ++r)
        for (NSInteger c = 0; c < matrix->numberOfColumns(); ++c) {
          NSCell* cell = matrix->cellAtRow(r, c);
          if (cell == nullptr) continue;
          if (!out.words.empty()) out.words += " ";
          const bool on = r == matrix->selectedRow() && c == matrix->selectedColumn();
          out.words += marked(std::string(on ? "(o) " : "( ) ") + WQStringToUTF8(cell->title()),
                              !cell->isEnabled());
        }
      break;
    }
    case ControlClass::kControl:
      out.words = WQStringToUTF8(static_cast<NSControl*>(view)->stringValue());
      break;
    case ControlClass::kImage:
    case ControlClass::kView:
      return {};
  }
  if (!choices.empty())
    for (std::string& line : wrapList("    " + ppdKeyOf(view) + ": ", choices, ", "))
      itemLines->push_back(line);
  return out;
}

struct Row {
  double top;     // highest top edge in the row
  double bottom;  // lowest bottom edge
  std::vector<WalkedView> views;
};

}  // namespace

std::vector<std::string> paneLines(const LoadedPane& pane, ppd_file_t* ppd) {
  std::vector<WalkedView> shown;
  for (const WalkedView& entry : walkViewTree(pane.view))
    if (entry.shown && classify(entry.view) != ControlClass::kView) shown.push_back(entry);
  // Top to bottom by the frames' vertical centres; views whose centres fall within another's
  // height share its row.
  std::sort(shown.begin(), shown.end(), [](const WalkedView& a, const WalkedView& b) {
    return a.frame.origin.y + a.frame.size.height / 2 > b.frame.origin.y + b.frame.size.height / 2;
  });
  std::vector<Row> rows;
  for (const WalkedView& entry : shown) {
    const double centre = entry.frame.origin.y + entry.frame.size.height / 2;
    if (!rows.empty() && centre >= rows.back().bottom && centre <= rows.back().top) {
      rows.back().views.push_back(entry);
      continue;
    }
    rows.push_back(
        Row{entry.frame.origin.y + entry.frame.size.height, entry.frame.origin.y, {entry}});
  }
  std::vector<std::string> lines;
  for (Row& row : rows) {
    std::sort(row.views.begin(), row.views.end(), [](const WalkedView& a, const WalkedView& b) {
      return a.frame.origin.x < b.frame.origin.x;
    });
    std::vector<std::string> itemLines;
    std::vector<Described> described;
    for (const WalkedView& entry : row.views)
      described.push_back(describe(entry.view, ppd, &itemLines));
    // A disabled control takes its label along; the row says so once, after the control. A
    // greyed label whose row has no disabled control keeps its own marker.
    const bool controlDisabled =
        std::any_of(described.begin(), described.end(),
                    [](const Described& d) { return d.disabled && !d.label; });
    std::string line;
    for (const Described& view : described) {
      if (view.words.empty()) continue;
      if (!line.empty()) line += " ";
      line += marked(view.words, view.disabled && !(view.label && controlDisabled));
    }
    if (!line.empty()) lines.push_back(line);
    lines.insert(lines.end(), itemLines.begin(), itemLines.end());
  }
  return lines;
}

std::string boxed(const std::string& title, const std::vector<std::string>& lines) {
  size_t width = displayWidth(title) + 4;
  for (const std::string& line : lines) width = std::max(width, displayWidth(line));
  std::string out = "+- " + title + " " + std::string(width - displayWidth(title) - 1, '-') + "+\n";
  for (const std::string& line : lines)
    out += "| " + line + std::string(width - displayWidth(line), ' ') + " |\n";
  out += '+';
  out.append(width + 2, '-');
  out += "+\n";
  return out;
}

std::string renderSessionText(DialogSession& session, const std::vector<std::string>& log) {
  std::string out = "Queue: " + session.queue() + "\n";
  for (size_t i = 0; i < session.panes().size(); ++i) {
    session.bringUp(i);
    const LoadedPane& pane = session.panes()[i];
    std::vector<std::string> lines = paneLines(pane, session.ppd());
    if (lines.empty()) lines.push_back("(no controls for this printer)");
    std::vector<std::string> entries;
    for (const auto& [title, value] : summaryEntries(pane)) entries.push_back(title + ": " + value);
    if (!entries.empty())
      for (std::string& line : wrapList("Summary: ", entries, "; ")) lines.push_back(line);
    out += boxed(pane.title, lines);
  }
  if (!log.empty()) {
    out += "Log:\n";
    for (const std::string& message : log) out += "  " + message + "\n";
  }
  return out;
}

}  // namespace wqhost
