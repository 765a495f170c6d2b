// Benchmark: one constraint run of the engine over a pane-sized control table, on generated
// PPDs with 10 to 10,000 UIConstraints, beside libcups's ppdConflicts() on the same PPD and
// marks. Prints, per size, each side's median time, the min, median and max of per-pair
// ratios, and how each side grows with the count.
//
// Before every timed call, on both sides alike and untimed, one pane option that the
// constraints read takes turns between two choices, stored for the queue and marked in the PPD
// (without a conflict check): no call sees the inputs of the call before it, so nothing either
// side keeps between calls can stand in for the work of the call. --steady leaves the inputs
// alone, as this benchmark did before.
#include <cups/ppd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <utility>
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
constexpr double kBatchSeconds = 0.02;  // measuring time per side of a pair
const int kCounts[] = {10, 100, 1000, 10000};
// --steady: no turns, every call sees the inputs of the call before (as this benchmark measured
// before it took turns; a remembered conflict check can then stand in for one owed).
bool gSteady = false;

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
// correct nothing. Contested: random, so that check boxes too are ruled out either way and
// many more constraints are in force; the first runs move check boxes (stored and marked, each
// mark costing libcups a ppdConflicts() of its own inside ppdMarkOption()), and from then on a
// run corrects what the turning option's other choice rules out, if anything.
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

// Seconds per call of `work` over a batch of about kBatchSeconds; `prepare` runs before each
// call and is not timed.
template <class Prepare, class Work>
double secondsPerCall(Prepare prepare, Work work) {
  using Clock = std::chrono::steady_clock;
  double spent = 0;
  long calls = 0;
  while (spent < kBatchSeconds || calls < 3) {
    prepare();
    const auto start = Clock::now();
    work();
    spent += std::chrono::duration<double>(Clock::now() - start).count();
    ++calls;
  }
  return spent / static_cast<double>(calls);
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One size of one kind: its PPD and pane, and each pair's times.
struct Size {
  int count = 0;
  size_t options = 0;
  std::unique_ptr<wq::testing::PpdFixture> fixture;
  std::unique_ptr<BenchPane> pane;
  std::vector<double> engine, cups, ratios;  // per pair

  // The option whose choice takes turns, and the two choices.
  std::string turning;
  wq::OwnedRef<CFStringRef> turningKey;
  wq::OwnedRef<CFStringRef> turningChoices[2];
  bool turningCorrects = false;  // no choices were found after which a run corrects nothing
  unsigned long turn = 0;

  ppd_file_t* ppd() const { return fixture->ppd(); }
  // The next turn's choice, stored and marked. Marked as ppdMarkOption() marks a plain choice,
  // but without its conflict check, which would warm the caches for the ppdConflicts() that
  // follows on one side and not the other.
  void takeTurn() {
    const unsigned long choice = ++turn % 2;
    CFDictionarySetValue(PDECoreGetModelDictionary(&pane->session), turningKey,
                         turningChoices[choice]);
    char keyword[8] = "";
    CFStringGetCString(turningChoices[choice], keyword, sizeof keyword, kCFStringEncodingUTF8);
    ppd_option_t* option = ppdFindOption(ppd(), turning.c_str());
    ppd_choice_t* next = ppdFindChoice(option, keyword);
    for (int i = 0; option != nullptr && i < option->num_choices; ++i) {
      ppd_choice_t* other = &option->choices[i];
      if (other == next || !other->marked) continue;
      other->marked = 0;
      cupsArrayRemove(ppd()->marked, other);
    }
    if (next != nullptr && !next->marked) {
      next->marked = 1;
      cupsArrayAdd(ppd()->marked, next);
    }
  }
  double engineBatch() {
    return secondsPerCall(
        [&] {
          if (!gSteady) takeTurn();
          pane->enableAll();
        },
        [&] { pane->run(ppd()); });
  }
  double cupsBatch() {
    return secondsPerCall(
        [&] {
          if (!gSteady) takeTurn();
        },
        [&] { ppdConflicts(ppd()); });
  }
};

// The stored choices of the pane's keywords and the PPD's marks, as text.
std::string choicesNow(Size& size) {
  std::string text;
  CFDictionaryRef model = PDECoreGetModelDictionary(&size.pane->session);
  for (const wq::OwnedRef<CFStringRef>& key : size.pane->keys) {
    CFTypeRef value = CFDictionaryGetValue(model, key);
    char buffer[64] = "-";
    if (value != nullptr && CFGetTypeID(value) == CFStringGetTypeID())
      CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                         kCFStringEncodingUTF8);
    char name[64] = "";
    CFStringGetCString(key, name, sizeof name, kCFStringEncodingUTF8);
    const ppd_choice_t* marked = ppdFindMarkedChoice(size.ppd(), name);
    append(&text, {buffer, "/", marked != nullptr ? marked->choice : "-", " "});
  }
  return text;
}

// Turns over every option's conflict flag; true when the flags were those that ppdConflicts()
// leaves, turned over.
bool flipConflictFlags(ppd_file_t* ppd) {
  std::vector<char> flags;
  for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr; option = ppdNextOption(ppd))
    flags.push_back(static_cast<char>(option->conflicted != 0));
  ppdConflicts(ppd);
  bool flipped = true;
  size_t i = 0;
  for (ppd_option_t* option = ppdFirstOption(ppd); option != nullptr;
       option = ppdNextOption(ppd), ++i) {
    flipped = flipped && flags[i] != (option->conflicted != 0);
    option->conflicted = !option->conflicted;
  }
  return flipped;
}

// Picks the option whose choice takes turns: a pane pop-up that constraints read, with two
// choices after each of which a run corrects nothing (the pop-ups that the most constraints read
// first), so that every call evaluates anew without also making corrections; else the most-read
// pop-up with its first two choices. Leaves the pane as the trials left it (the warm-up follows).
void pickTurningOption(Size* size) {
  ppd_file_t* ppd = size->ppd();
  std::vector<std::pair<long, std::string>> byReads;
  for (int i = 0; i < kPanePopups; ++i) {
    const std::string name = popupName(i);
    long reads = 0;
    for (int c = 0; c < ppd->num_consts; ++c) reads += name == ppd->consts[c].option1;
    byReads.emplace_back(-reads, name);
  }
  std::stable_sort(byReads.begin(), byReads.end());
  auto use = [&](const std::string& name, int first, int second) {
    size->turning = name;
    size->turningKey.reset(makeString(name));
    size->turningChoices[0].reset(makeString(numbered("C", first)));
    size->turningChoices[1].reset(makeString(numbered("C", second)));
  };
  for (const auto& [reads, name] : byReads) {
    if (reads == 0) break;
    for (int first = 0; first < kChoices; ++first) {
      for (int second = first + 1; second < kChoices; ++second) {
        use(name, first, second);
        bool correctsNothing = true;
        for (int trial = 0; trial < 4 && correctsNothing; ++trial) {
          size->takeTurn();
          const std::string before = choicesNow(*size);
          // Every conflict flag turned over: a run that marks anything (and so checks for
          // conflicts) puts them right.
          flipConflictFlags(ppd);
          size->pane->enableAll();
          size->pane->run(ppd);
          correctsNothing = choicesNow(*size) == before && flipConflictFlags(ppd);
        }
        ppdConflicts(ppd);
        if (correctsNothing) return;
      }
    }
  }
  use(byReads.front().second, 0, 1);
  size->turningCorrects = true;
}

// Measures one kind of PPD at every count and prints a table. A round measures one pair at
// every size, so that the growth of each side is taken within a round; the order of the two
// sides alternates from round to round. Each PPD is made from its own seed, the same whatever
// else is measured.
bool measure(bool contested, const std::vector<int>& counts, int pairs) {
  std::vector<Size> sizes(counts.size());
  for (size_t i = 0; i < counts.size(); ++i) {
    Size& size = sizes[i];
    std::mt19937 random(20261223u + 2u * static_cast<unsigned>(counts[i]) + (contested ? 1 : 0));
    std::vector<std::string> pickOne, boxes;
    const std::string text = makePpd(counts[i], contested, &pickOne, &boxes, &random);
    size.fixture = std::make_unique<wq::testing::PpdFixture>(text);
    if (size.ppd() == nullptr) {
      fprintf(stderr, "ERROR: the generated PPD with %d constraints does not open: %s\n", counts[i],
              size.fixture->error().c_str());
      return false;
    }
    size.count = size.ppd()->num_consts;
    size.options = pickOne.size() + boxes.size();
    size.pane = std::make_unique<BenchPane>(size.ppd(), &random);
    if (!gSteady) pickTurningOption(&size);
    // Warm-up: the first runs settle what can be settled; later runs are the steady state.
    size.engineBatch();
    size.cupsBatch();
  }
  for (int pair = 0; pair < pairs; ++pair) {
    for (Size& size : sizes) {
      double ours = 0, theirs = 0;
      if (pair % 2 == 0) {
        ours = size.engineBatch();
        theirs = size.cupsBatch();
      } else {
        theirs = size.cupsBatch();
        ours = size.engineBatch();
      }
      size.engine.push_back(ours);
      size.cups.push_back(theirs);
      size.ratios.push_back(ours / theirs);
    }
  }
  printf(
      "\n%s PPDs: constraint run (pane of %d controls) vs ppdConflicts(), same PPD and marks, "
      "%d pairs\n",
      contested ? "Contested" : "Settled", 2 * (kPanePopups + kPaneCheckBoxes), pairs);
  printf("%11s %7s %10s %10s %24s %20s %9s\n", "constraints", "options", "engine us", "cups us",
         "ratio min / median / max", "growth/10x engine cups", "turning");
  for (size_t i = 0; i < sizes.size(); ++i) {
    const Size& size = sizes[i];
    char growth[32] = "-";
    if (i > 0) {
      // Per round: this size's time over the previous size's.
      std::vector<double> engine, cups;
      for (int pair = 0; pair < pairs; ++pair) {
        engine.push_back(size.engine[pair] / sizes[i - 1].engine[pair]);
        cups.push_back(size.cups[pair] / sizes[i - 1].cups[pair]);
      }
      snprintf(growth, sizeof growth, "%.2f  %.2f", median(engine), median(cups));
    }
    printf("%11d %7zu %10.2f %10.2f %8.3f /%6.3f /%6.3f %20s %9s\n", size.count, size.options,
           median(size.engine) * 1e6, median(size.cups) * 1e6,
           *std::min_element(size.ratios.begin(), size.ratios.end()), median(size.ratios),
           *std::max_element(size.ratios.begin(), size.ratios.end()), growth,
           gSteady ? "-" : (size.turning + (size.turningCorrects ? "*" : "")).c_str());
  }
  fflush(stdout);
  return true;
}

}  // namespace

// constraint_bench [--steady] [PAIRS [settled|contested [COUNT...]]]: by default 21 pairs of
// every count for both kinds.
int main(int argc, char** argv) {
  if (argc > 1 && std::string(argv[1]) == "--steady") {
    gSteady = true;
    --argc;
    ++argv;
  }
  int pairs = argc > 1 ? std::atoi(argv[1]) : 21;
  if (pairs < 1) pairs = 1;
  const std::string only = argc > 2 ? argv[2] : "";
  std::vector<int> counts;
  for (int i = 3; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts.assign(std::begin(kCounts), std::end(kCounts));
  for (bool contested : {false, true}) {
    if (!only.empty() && only != (contested ? "contested" : "settled")) continue;
    if (!measure(contested, counts, pairs)) return 1;
  }
  printf(
      "\nratio = run / ppdConflicts per pair (below 1: the run is faster; the order alternates "
      "from pair to pair); growth/10x = median over rounds of the time for ten times the "
      "constraints over the time before (10 is linear); turning = the option whose choice takes "
      "turns (stored and marked, untimed) before every call of either side, marked * when its "
      "turns make the run correct choices\n");
  return 0;
}
