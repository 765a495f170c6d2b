// Benchmark: one constraint run of the engine over a pane-sized control table, on generated
// PPDs with 10 to 10,000 UIConstraints, beside libcups's ppdConflicts() on the same PPD and
// marks. Prints the time per run of each, their ratio, and how the run grows with the count.
#include <cups/ppd.h>

#include <chrono>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "constraints/constraint_engine.h"
#include "controls/control_data.h"
#include "platform/host.h"
#include "platform/owned_ref.h"
#include "ppd/session_context.h"
#include "testing/ppd_fixture.h"

namespace {

constexpr int kPanePopups = 12;     // a pane's pop-ups, each with its label
constexpr int kPaneCheckBoxes = 4;  // and check boxes, each with its label
constexpr int kChoices = 4;         // choices of every pick-one option
constexpr int kMinimumExtraOptions = 16;
constexpr int kConstraintsPerExtraOption = 10;
constexpr double kTargetSeconds = 0.3;  // measuring time per figure
const int kCounts[] = {10, 100, 1000, 10000};

// Appends pieces to `text` (plain appends: chains of + on strings trip a false GCC warning).
void append(std::string* text, std::initializer_list<std::string_view> pieces) {
  for (std::string_view piece : pieces) text->append(piece);
}

std::string numbered(const char* prefix, int i) {
  std::string text(prefix);
  text += std::to_string(i);
  return text;
}

std::string popupName(int i) {
  return numbered("PaneOpt", i);
}
std::string boxName(int i) {
  return numbered("PaneBox", i);
}
std::string extraName(int i) {
  return numbered("Extra", i);
}

// A PPD whose options are the pane's and enough others, and `count` constraints between them.
// Settled: as in a printer's PPD, no constraint rules out a check box's "False" (a feature can
// always be switched off), so after one run every stored choice is possible and later runs
// correct nothing. Contested: random, so that check boxes are moved (stored and marked) on
// every run; each such mark costs libcups a ppdConflicts() of its own inside ppdMarkOption().
std::string makePpd(int count, bool contested, std::vector<std::string>* pickOne,
                    std::vector<std::string>* boxes, std::mt19937* random) {
  std::string text =
      "*PPD-Adobe: \"4.3\"\n*FormatVersion: \"4.3\"\n*FileVersion: \"1.0\"\n"
      "*LanguageVersion: English\n*LanguageEncoding: ISOLatin1\n*PCFileName: \"BENCH.PPD\"\n"
      "*Manufacturer: \"Bench\"\n*Product: \"(Bench)\"\n*ModelName: \"Bench\"\n"
      "*ShortNickName: \"Bench\"\n*NickName: \"Bench\"\n*PSVersion: \"(3010.000) 0\"\n";
  const int extras = std::max(kMinimumExtraOptions, count / kConstraintsPerExtraOption);
  for (int i = 0; i < kPanePopups; ++i) pickOne->push_back(popupName(i));
  for (int i = 0; i < extras; ++i) pickOne->push_back(extraName(i));
  for (int i = 0; i < kPaneCheckBoxes; ++i) boxes->push_back(boxName(i));
  for (const std::string& name : *pickOne) {
    append(&text, {"*OpenUI *", name, "/", name, ": PickOne\n*Default", name, ": C0\n"});
    for (int c = 0; c < kChoices; ++c) {
      const std::string number = std::to_string(c);
      append(&text, {"*", name, " C", number, "/Choice ", number, ": \"\"\n"});
    }
    append(&text, {"*CloseUI: *", name, "\n"});
  }
  for (const std::string& name : *boxes) {
    append(&text, {"*OpenUI *", name, "/", name, ": Boolean\n*Default", name, ": False\n*", name,
                   " False/Off: \"\"\n*", name, " True/On: \"\"\n*CloseUI: *", name, "\n"});
  }
  std::vector<std::string> all = *pickOne;
  all.insert(all.end(), boxes->begin(), boxes->end());
  std::uniform_int_distribution<size_t> anyOption(0, all.size() - 1);
  std::uniform_int_distribution<int> anyChoice(0, kChoices - 1);
  std::uniform_int_distribution<int> percent(0, 99);
  auto isBox = [](const std::string& option) { return option.rfind("PaneBox", 0) == 0; };
  auto choiceOf = [&](const std::string& option) {
    return isBox(option) ? std::string(percent(*random) < 50 ? "True" : "False")
                         : numbered("C", anyChoice(*random));
  };
  for (int i = 0; i < count; ++i) {
    const std::string& first = all[anyOption(*random)];
    std::string second = all[anyOption(*random)];
    while (second == first) second = all[anyOption(*random)];
    append(&text, {"*UIConstraints: *", first, " ", choiceOf(first), " *", second});
    if (percent(*random) >= 5) {  // a few rule out a whole option
      const std::string ruledOut = isBox(second) && !contested ? "True" : choiceOf(second);
      append(&text, {" ", ruledOut});
    }
    text += "\n";
  }
  return text;
}

CFStringRef makeString(const std::string& text) {
  return CFStringCreateWithCString(kCFAllocatorDefault, text.c_str(), kCFStringEncodingUTF8);
}

// A pane over the PPD: its controls, control table, key table and session record.
struct BenchPane {
  wq::OwnedRef<WQHostCallback*> host{new WQHostCallback()};
  PDECoreContext context{};
  PDESessionRecord session{};
  std::vector<wq::OwnedRef<NSObject*>> controls;
  std::vector<wq::OwnedRef<CFStringRef>> keys;
  std::vector<PDEControlTableEntry> entries;
  std::vector<PPDKeyTableRow> keyTable;
  std::vector<SInt32> labelIDs;
  std::vector<RelatedControlTable> related;
  PDEControlTableRef table = nullptr;

  BenchPane(ppd_file_t* ppd, std::mt19937* random) {
    host->setPPD(ppd);
    host->setCurrentPrinter(wq::OwnedRef<CFStringRef>(makeString("Bench")));
    session.object = host;
    session.Context = &context;
    PDECoreOnInitialize(&session);

    const int keyed = kPanePopups + kPaneCheckBoxes;
    labelIDs.resize(keyed);
    related.resize(keyed);
    CFMutableDictionaryRef model = PDECoreGetModelDictionary(&session);
    std::uniform_int_distribution<int> anyChoice(0, kChoices - 1);
    for (int i = 0; i < keyed; ++i) {
      const bool box = i >= kPanePopups;
      const std::string name = box ? boxName(i - kPanePopups) : popupName(i);
      CFStringRef key = makeString(name);
      keys.emplace_back(key);
      NSObject* control = nullptr;
      if (box) {
        control = new NSButton();
      } else {
        auto* popup = new NSPopUpButton();
        ppd_option_t* option = ppdFindOption(ppd, name.c_str());
        for (int c = 0; c < option->num_choices; ++c) {
          CFStringRef title = makeString(option->choices[c].text);
          popup->addItemWithTitle(title);
          CFRelease(title);
          CFStringRef keyword = makeString(option->choices[c].choice);
          popup->itemAtIndex(c)->setRepresentedObject(const_cast<WQString*>(keyword));
          CFRelease(keyword);
        }
        control = popup;
      }
      auto* label = new NSTextField();
      controls.emplace_back(control);
      controls.emplace_back(label);
      const SInt16 id = static_cast<SInt16>(2 * i + 1);
      entries.push_back({id, control, box ? kPDEControlCheckBox : kPDEControlPopupButton, key});
      entries.push_back({static_cast<SInt16>(id + 1), label, kPDEControlStaticText, key});
      labelIDs[i] = id + 1;
      related[i] = {1, &labelIDs[i]};
      PPDKeyTableRow row{};
      snprintf(row.szKey, sizeof row.szKey, "%s", name.c_str());
      row.iCid = id;
      row.pRelated = &related[i];
      keyTable.push_back(row);
      // A stored choice for every keyed control.
      CFStringRef value = makeString(box ? (anyChoice(*random) % 2 ? "True" : "False")
                                         : numbered("C", anyChoice(*random)));
      CFDictionarySetValue(model, key, value);
      CFRelease(value);
    }
    keyTable.push_back(PPDKeyTableRow{});
    CTblCreate(&table, entries.data(), static_cast<SInt16>(entries.size()), ppd);
  }
  ~BenchPane() {
    CTblRelease(&table);
    CFRelease(context.printQueueName);
    ClearPPDUIOption(&context.ppdPapers);
  }

  // What the pane does before every run: everything enabled again.
  void enableAll() {
    for (SInt16 i = 0; i < PDEControlDataTblGetCount(table); ++i) {
      PDEControlData* record = PDEControlDataGetByIndex(table, i);
      PDEControlDataSetEnabled(record, true);
      if (record->kind == kPDEControlPopupButton) {
        for (SInt32 item = 1; item <= PDEControlDataItemGetCount(record); ++item)
          PDEControlDataItemSetEnabled(record, item, true);
      }
    }
  }
  void run(ppd_file_t* ppd) {
    UpdateUIConstraintsPPDArgument(ppd->consts, ppd->num_consts, keyTable.data(),
                                   static_cast<SInt32>(keyTable.size() - 1), table, &session);
  }
};

// Seconds per call of `work`, measured over about kTargetSeconds; `prepare` runs before each
// call and is not timed.
template <class Prepare, class Work>
double secondsPerCall(Prepare prepare, Work work) {
  using Clock = std::chrono::steady_clock;
  double spent = 0;
  long calls = 0;
  while (spent < kTargetSeconds || calls < 5) {
    prepare();
    const auto start = Clock::now();
    work();
    spent += std::chrono::duration<double>(Clock::now() - start).count();
    ++calls;
  }
  return spent / static_cast<double>(calls);
}

// Measures every count for one kind of PPD and prints a table.
int measure(bool contested, std::mt19937* random) {
  printf("\n%s PPDs: constraint run (pane of %d controls) vs ppdConflicts(), same PPD and marks\n",
         contested ? "Contested" : "Settled", 2 * (kPanePopups + kPaneCheckBoxes));
  printf("%12s %10s %14s %16s %10s %12s %14s\n", "constraints", "options", "engine us/run",
         "ppdConflicts us", "ratio", "engine ns/c", "growth/10x");
  double previous = 0;
  for (int count : kCounts) {
    std::vector<std::string> pickOne, boxes;
    const std::string text = makePpd(count, contested, &pickOne, &boxes, random);
    wq::testing::PpdFixture fixture(text);
    ppd_file_t* ppd = fixture.ppd();
    if (ppd == nullptr) {
      fprintf(stderr, "ERROR: the generated PPD with %d constraints does not open: %s\n", count,
              fixture.error().c_str());
      return 1;
    }
    double engine = 0, cups = 0;
    {
      BenchPane pane(ppd, random);
      // Warm-up: the first run settles what can be settled; later runs are the steady state.
      pane.enableAll();
      pane.run(ppd);
      ppdConflicts(ppd);
      engine = secondsPerCall([&] { pane.enableAll(); }, [&] { pane.run(ppd); });
      cups = secondsPerCall([] {}, [&] { ppdConflicts(ppd); });
    }
    char growth[16] = "-";
    if (previous > 0) snprintf(growth, sizeof growth, "%.2f", engine / previous);
    printf("%12d %10zu %14.2f %16.2f %10.3f %12.1f %14s\n", ppd->num_consts,
           pickOne.size() + boxes.size(), engine * 1e6, cups * 1e6, engine / cups,
           engine * 1e9 / ppd->num_consts, growth);
    previous = engine;
  }
  return 0;
}

}  // namespace

int main() {
  std::mt19937 random(20261223);
  if (measure(false, &random) != 0 || measure(true, &random) != 0) return 1;
  printf(
      "\nratio = engine / ppdConflicts (below 1: the run is faster); growth/10x = time ratio "
      "for ten times the constraints (10 is linear)\n");
  return 0;
}
