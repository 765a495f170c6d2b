// The dialog on a probe bundle whose panes log every protocol call: what each call of the
// dialog reaches, in which order, and the teardown.
#include "dialog_session.h"

#include <gtest/gtest.h>

#include "pane_actions.h"
#include "platform/log.h"
#include "testing/ppd_fixture.h"

namespace wqdialog {
namespace {

// ProbeKey offers just One and Two, so the tests can use "Three" as a choice the PPD lacks. Its
// default, One, is what a refused change has to leave marked.
std::string probePPD() {
  return wq::testing::ppdHeader() +
         "*OpenUI *ProbeKey/Probe: PickOne\n*DefaultProbeKey: One\n"
         "*ProbeKey One/One: \"\"\n*ProbeKey Two/Two: \"\"\n*CloseUI: *ProbeKey\n"
         // An option no probe pane lists, which takes custom values too.
         "*OpenUI *Elsewhere/Elsewhere: PickOne\n*DefaultElsewhere: X\n"
         "*Elsewhere X/X: \"\"\n*Elsewhere Y/Y: \"\"\n*CloseUI: *Elsewhere\n"
         "*CustomElsewhere True/Custom: \"pop\"\n"
         "*ParamCustomElsewhere Text/Text: 1 string 0 10\n";
}

// The probe's lines of the log, without their prefix, from `from` on.
std::vector<std::string> probeLines(const wq::LogCapture& log, size_t from = 0) {
  // `from` counts all captured messages, not just the probe's, so callers take it from
  // log.messages().size(). The prefix "probe: " is 7 characters long, hence substr(7).
  std::vector<std::string> lines;
  for (size_t i = from; i < log.messages().size(); ++i)
    if (log.messages()[i].rfind("probe: ", 0) == 0) lines.push_back(log.messages()[i].substr(7));
  return lines;
}

// Each test gets its own PPD and log. As fixture members they outlive the sessions declared in the
// test bodies, which sharePPD requires and which lets the log record a session's teardown.
class Dialog : public ::testing::Test {
 protected:
  // A session on the shared fixture PPD with the probe's two panes loaded.
  void open(DialogSession& dialog) {
    // Follows the session's required order: PPD, then queue, then bundles. An ASSERT failing in
    // here ends only this function, not the calling test.
    dialog.sharePPD(ppd_.ppd());
    std::string error;
    ASSERT_TRUE(dialog.setQueue("Office", &error)) << error;
    std::vector<std::string> warnings;
    ASSERT_EQ(dialog.loadBundle(WQ_PROBE_BUNDLE, &warnings), 2u);
    EXPECT_TRUE(warnings.empty());
  }
  wq::testing::PpdFixture ppd_{probePPD()};
  wq::LogCapture log_;
};

// One bundle yields two panes but a single plug-in object, so panes() and plugIns() differ in
// size.
TEST_F(Dialog, KeepsEachPanesNameKindAndBundle) {
  DialogSession dialog;
  open(dialog);
  ASSERT_EQ(dialog.panes().size(), 2u);
  EXPECT_EQ(dialog.panes()[1].title, "Probe 2");
  EXPECT_EQ(dialog.panes()[1].kind, "com.wqseries.test.Probe");
  EXPECT_EQ(dialog.panes()[1].bundlePath, WQ_PROBE_BUNDLE);
  EXPECT_EQ(dialog.panes()[1].view, dialog.panes()[1].panel->panelView());
  EXPECT_EQ(dialog.plugIns().size(), 1u);
  // One reference is the session's and one is held by each pane; the plug-in object adds none.
  EXPECT_EQ(CFGetRetainCount(dialog.host()), 3) << "the dialog and two panes";
}

TEST_F(Dialog, BringingAPaneUpHidesTheOneShownBefore) {
  DialogSession dialog;
  open(dialog);
  EXPECT_EQ(dialog.shownPane(), -1);
  dialog.bringUp(0);
  // The same pane again: willShow is repeated, with no shouldHide between.
  dialog.bringUp(0);
  dialog.bringUp(1);
  dialog.bringUp(7);  // past the panes: nothing
  EXPECT_EQ(dialog.shownPane(), 1);
  EXPECT_EQ(probeLines(log_),
            (std::vector<std::string>{"willShow 1", "willShow 1", "shouldHide 1", "willShow 2"}));
}

// No pane is shown before bringUpEach, so its first willShow has no shouldHide ahead of it.
// Saving, restoring and printing bring no pane up.
TEST_F(Dialog, EveryPaneCallGoesToThePanesInOrder) {
  DialogSession dialog;
  open(dialog);
  dialog.saveAll();
  dialog.restoreAll();
  dialog.printAll();
  dialog.bringUpEach();
  EXPECT_EQ(probeLines(log_), (std::vector<std::string>{
                                  "save 1", "save 2", "restore 1", "restore 2", "shouldPrint 1",
                                  "shouldPrint 2", "willShow 1", "shouldHide 1", "willShow 2"}));
}

// The inner scope makes the destructor run while log_ is still there to record it. The second half
// calls closePanes on a live session instead, so the callback object can be inspected afterwards.
TEST_F(Dialog, TearsDownPanesThenPlugInsAndLeavesASharedPPDOpen) {
  {
    DialogSession dialog;
    open(dialog);
    dialog.bringUp(1);
    // Drops the lines from loading and bringing up, leaving only the teardown to compare.
    log_.clear();
  }
  EXPECT_EQ(probeLines(log_), (std::vector<std::string>{"shouldHide 2", "dealloc pane 1",
                                                        "dealloc pane 2", "dealloc plug-in"}));
  // The shared PPD outlives the session and serves the next one.
  EXPECT_NE(ppdFindOption(ppd_.ppd(), "ProbeKey"), nullptr);
  DialogSession next;
  open(next);
  log_.clear();
  // No pane was brought up in this session, so no shouldHide comes before the releases.
  next.closePanes();
  EXPECT_EQ(probeLines(log_),
            (std::vector<std::string>{"dealloc pane 1", "dealloc pane 2", "dealloc plug-in"}));
  EXPECT_EQ(CFGetRetainCount(next.host()), 1) << "no pane holds the host any more";
  EXPECT_TRUE(next.panes().empty());
}

// Opens the fixture's file a second time, so the dialog closes its own copy and the fixture's PPD
// is not closed twice.
TEST_F(Dialog, AnAdoptedPPDIsTheDialogsToClose) {
  DialogSession dialog;
  std::string error;
  OwnedPPD ppd = openMarkedPPD(ppd_.path(), &error);
  ASSERT_TRUE(ppd) << error;
  ppd_file_t* lent = ppd.get();
  dialog.adoptPPD(std::move(ppd));
  EXPECT_EQ(dialog.ppd(), lent);
  EXPECT_EQ(dialog.host()->ppdFile(), lent);
  // Closed by the dialog: the sanitizer build reports a leak otherwise.
}

TEST_F(Dialog, AChangeMadeElsewhereReachesThePanesThatListTheKey) {
  DialogSession dialog;
  open(dialog);
  // The answer is 1 although two panes are loaded: only pane 1 lists ProbeKey.
  EXPECT_EQ(dialog.reportChanged("ProbeKey", "Two"), 1);
  EXPECT_STREQ(ppdFindMarkedChoice(ppd_.ppd(), "ProbeKey")->choice, "Two");
  // Passed on as it stands: a choice the PPD lacks reaches the pane too, which stores it anyway.
  EXPECT_EQ(dialog.reportChanged("ProbeKey", "Three"), 1);
  // Elsewhere is in no pane's list, so the answer is 0 and the log gains no line.
  EXPECT_EQ(dialog.reportChanged("Elsewhere", "Y"), 0);
  EXPECT_EQ(probeLines(log_),
            (std::vector<std::string>{"changed 1 ProbeKey=Two", "changed 1 ProbeKey=Three"}));
}

// Where reportChanged passes on whatever it is given, changeOption checks first. The table covers
// its three outcomes: a pane told, a refusal that leaves mark and panes alone, and a mark that no
// pane hears of. Option and choice names must match in case too, as "two" and "probekey" show.
TEST_F(Dialog, ChangeOptionTakesOnlyChoicesThePPDOffers) {
  struct Case {
    const char* key;
    const char* choice;
    ChangeOutcome outcome;
    // Null where the text is not compared.
    const char* message;
    // Null for an option the PPD lacks, which has no mark to read.
    const char* marked;  // the option's marked choice afterwards
    std::vector<std::string> told;
  };
  const Case cases[] = {
      {"ProbeKey", "Two", ChangeOutcome::kReported, "", "Two", {"changed 1 ProbeKey=Two"}},
      {"ProbeKey",
       "Three",
       ChangeOutcome::kRefused,
       "ProbeKey has no choice \"Three\" (offered: One, Two)",
       "One",
       {}},
      {"ProbeKey",
       "two",
       ChangeOutcome::kRefused,
       "ProbeKey has no choice \"two\" (offered: One, Two)",
       "One",
       {}},
      {"probekey",
       "Two",
       ChangeOutcome::kRefused,
       "the PPD has no option probekey; did you mean ProbeKey?",
       "One",
       {}},
      {"Missing", "X", ChangeOutcome::kRefused, "the PPD has no option Missing", nullptr, {}},
      {"Elsewhere",
       "Y",
       ChangeOutcome::kMarkedOnly,
       "no pane lists Elsewhere, so none was told; Elsewhere=Y is marked in the PPD, and the "
       "panes' constraints follow the mark",
       "Y",
       {}},
      {"Elsewhere", "Custom.abc", ChangeOutcome::kMarkedOnly, nullptr, "Custom", {}},
  };
  DialogSession dialog;
  open(dialog);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + "=" + c.choice);
    // The cases share one PPD, so the mark left by the case before is undone first. Without this
    // the refused cases would find Two marked instead of One.
    ppdMarkDefaults(ppd_.ppd());
    // Limits the comparison below to what this case logs.
    const size_t from = log_.messages().size();
    std::string message;
    EXPECT_EQ(changeOption(dialog, c.key, c.choice, &message), c.outcome);
    if (c.message != nullptr) {
      EXPECT_EQ(message, c.message);
    }
    if (c.marked != nullptr) {
      ppd_choice_t* marked = ppdFindMarkedChoice(ppd_.ppd(), c.key);
      ASSERT_NE(marked, nullptr);
      EXPECT_STREQ(marked->choice, c.marked);
    }
    EXPECT_EQ(probeLines(log_, from), c.told);
  }
}

// The pane has to come up before the control is picked, and the log shows that order. The two
// refusals differ: ProbeHidden has a control that is hidden, while Nowhere has none in any pane.
TEST_F(Dialog, APickBringsThePaneOfTheShownControlUp) {
  DialogSession dialog;
  open(dialog);
  std::string error;
  ASSERT_TRUE(setOption(dialog, "ProbeKey", "Two", &error)) << error;
  EXPECT_EQ(probeLines(log_), (std::vector<std::string>{"willShow 1", "picked 1 Two"}));
  struct Case {
    const char* key;
    const char* why;
  } refused[] = {
      {"ProbeHidden", "ProbeHidden is not shown for this printer (its control is hidden)"},
      {"Nowhere", "no pane shows the option Nowhere"},
  };
  for (const Case& c : refused) {
    EXPECT_FALSE(setOption(dialog, c.key, "True", &error));
    EXPECT_EQ(error, c.why);
  }
}

// A plain TEST without the fixture, since the session must have no PPD. The missing bundle comes
// first to show that a failure does not stop the next one from being tried; each adds one warning,
// in load order.
TEST(DialogLoading, ABundleThatCannotServeIsSkippedWithAWarning) {
  wq::LogCapture quiet;
  DialogSession dialog;  // no PPD: the probe makes no pane
  std::vector<std::string> warnings;
  dialog.loadPanes({"/nonexistent/Missing.bundle", WQ_PROBE_BUNDLE}, &warnings);
  EXPECT_TRUE(dialog.panes().empty());
  EXPECT_EQ(warnings,
            (std::vector<std::string>{
                "cannot load the pane bundle \"/nonexistent/Missing.bundle\" (see the log)",
                "\"" WQ_PROBE_BUNDLE "\" made no pane for this printer"}));
  std::string error;
  // The bytes 0xFF and 0xFE occur in no valid UTF-8 text, so the conversion fails and the queue is
  // left as it was.
  EXPECT_FALSE(dialog.setQueue(std::string("\xff\xfe", 2), &error));
  EXPECT_EQ(error, "the queue name is not valid UTF-8 text");
}

}  // namespace
}  // namespace wqdialog
