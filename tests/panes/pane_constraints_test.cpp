// One user action, end to end, through the real bundles: a pick or a click is stored and
// marked, the PPD's constraints disable what conflicts in the same or another pane, move
// impossible choices and grey the labels of disabled pop-ups; the next refresh enables all.
#include <gtest/gtest.h>

#include "pane_harness.h"

namespace wq::panetest {
namespace {

// Three places are read separately: stored() looks in the queue's model dictionary, marked() asks
// the PPD, and selectedChoice() reads the control itself. A pick has to reach all three.
// ZRWaitMode was not picked, so it must still hold its default One afterwards.
TEST(PaneAction, PickingAnItemStoresAndMarksItsChoice) {
  PrintDialog dialog(setupOptions());
  PDEPanel* pane = dialog.open("SetupPane");
  NSPopUpButton* media = popup(pane, "mediaTypePopUp");
  pick(media, "Three");
  EXPECT_EQ(dialog.stored("MediaType"), "Three");
  EXPECT_EQ(dialog.marked("MediaType"), "Three");
  EXPECT_EQ(selectedChoice(media), "Three");
  EXPECT_EQ(dialog.stored("ZRWaitMode"), "One") << "other values stay";
}

// boolean() writes the choice False before True, so state 0 stands for the first choice and state
// 1 for the second. The box is clicked on and then off because the option starts at False: the off
// click alone would not show that anything had changed.
TEST(PaneAction, CheckBoxStoresFirstChoiceWhenOffAndSecondWhenOn) {
  PrintDialog dialog(imageLayoutOptions());
  PDEPanel* pane = dialog.open("ImageLayoutPane");
  NSButton* shift = checkBox(pane, "imageShiftCheckBox");
  click(shift, true);
  EXPECT_EQ(dialog.stored("ZRImageShift"), "True");
  EXPECT_EQ(dialog.marked("ZRImageShift"), "True");
  EXPECT_EQ(shift->state(), 1);
  click(shift, false);
  EXPECT_EQ(dialog.stored("ZRImageShift"), "False");
  EXPECT_EQ(dialog.marked("ZRImageShift"), "False");
  EXPECT_EQ(shift->state(), 0);
}

TEST(PaneAction, ConstraintInTheSamePaneDisablesTheItemAndMovesAnImpossibleChoice) {
  // Only the pair staple Two with punch One conflicts. Both options default to One, so the dialog
  // opens without a conflict and the first pick below creates it.
  PrintDialog dialog(finishingOptions() +
                     constraint("ZRStapleLocation", "Two", "ZRPunchSet", "One"));
  PDEPanel* pane = dialog.open("FinishingPane");
  NSPopUpButton* staple = popup(pane, "zrStapleLocationPopUp");
  NSPopUpButton* punch = popup(pane, "zrPunchSetPopUp");
  // This is the precondition for the move: the punch option must start on the very choice that the
  // next pick rules out.
  EXPECT_EQ(dialog.stored("ZRPunchSet"), "One");

  pick(staple, "Two");
  // Punch One is ruled out, which leaves Two and Three. The stored One is no longer possible, so
  // the selection goes to Two, the lower of the two, and the pop-up, the label and the stored
  // value must all agree with that.
  EXPECT_EQ(enabledItems(punch), (std::vector<std::string>{"Two", "Three"}));
  EXPECT_EQ(dialog.stored("ZRPunchSet"), "Two") << "moved to the lowest enabled item";
  EXPECT_EQ(selectedChoice(punch), "Two");
  EXPECT_TRUE(punch->isEnabled()) << "two items left";
  EXPECT_EQ(label(pane, "zrPunchSetStaticText")->textColor(), NSColor::blackColor());

  // Going back to staple One ends the conflict, so all three punch items are enabled again. The
  // earlier punch choice One is not brought back, because Two is still a valid choice.
  pick(staple, "One");
  EXPECT_EQ(enabledItems(punch), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(dialog.stored("ZRPunchSet"), "Two") << "the moved choice stays";
}

TEST(PaneAction, PanesShareTheQueueSoAConstraintReachesAnotherPane) {
  PrintDialog dialog(setupOptions() + finishingOptions() +
                     constraint("MediaType", "Three", "OutputBin", "Two"));
  PDEPanel* setup = dialog.open("SetupPane");
  PDEPanel* finishing = dialog.open("FinishingPane");
  NSPopUpButton* bin = popup(finishing, "outputBinPopUp");
  // The bin is put on Two while that is still allowed. If it stayed on its default One, the
  // conflict would have nothing to move and the checks on One would prove nothing.
  pick(bin, "Two");
  pick(popup(setup, "mediaTypePopUp"), "Three");
  // The media pick was made in the Setup pane, so the Finishing pane is refreshed before its
  // controls are read. The constraint reaches it through the queue both panes share.
  finishing->willShow();
  EXPECT_EQ(enabledItems(bin), (std::vector<std::string>{"One", "Three"}));
  EXPECT_EQ(dialog.stored("OutputBin"), "One");
  EXPECT_EQ(selectedChoice(bin), "One");
  // Of the two options in conflict, the one picked last keeps its value and the other one gives
  // way.
  EXPECT_EQ(dialog.stored("MediaType"), "Three");
}

TEST(PaneAction, PopupLeftWithOneItemIsDisabledWithItsLabelUntilTheConflictGoes) {
  // A constraint rules out one choice, so two are needed to take Jog from three items down to One.
  // Jog already stands on One by default, which means no selection has to move here.
  PrintDialog dialog(finishingOptions() + constraint("ZRFoldType", "Two", "Jog", "Two") +
                     constraint("ZRFoldType", "Two", "Jog", "Three"));
  PDEPanel* pane = dialog.open("FinishingPane");
  NSPopUpButton* fold = popup(pane, "zrFoldTypePopUp");
  NSPopUpButton* jog = popup(pane, "jogPopUp");
  NSTextField* jogLabel = label(pane, "jogStaticText");
  pick(fold, "Two");
  EXPECT_EQ(enabledItems(jog), (std::vector<std::string>{"One"}));
  EXPECT_FALSE(jog->isEnabled());
  EXPECT_EQ(jogLabel->textColor(), NSColor::grayColor());
  // The grey label belongs to the option that lost its choices. The pop-up that caused the
  // conflict keeps a black label.
  EXPECT_EQ(label(pane, "zrFoldTypeStaticText")->textColor(), NSColor::blackColor());

  pick(fold, "One");
  EXPECT_TRUE(jog->isEnabled());
  EXPECT_EQ(enabledItems(jog), (std::vector<std::string>{"One", "Two", "Three"}));
  EXPECT_EQ(jogLabel->textColor(), NSColor::blackColor());
}

// An empty second choice makes constraint() name the option alone, as in "*UIConstraints:
// *MediaType Two *ZRFrontTray", so the rule covers every choice of the target. Each row tries this
// in one pane, with a trigger that conflicts on Two.
TEST(PaneAction, WholeOptionRuledOutDisablesThePopupAndLabelsThroughTheirTables) {
  struct Case {
    const char* bundle;
    std::string options;
    const char* trigger;  // pop-up picked
    const char* target;   // pop-up ruled out
    const char* targetLabel;
    const char* targetKeyword;
  } cases[] = {
      {"SetupPane", setupOptions() + constraint("MediaType", "Two", "ZRFrontTray", ""),
       "mediaTypePopUp", "zrFrontTrayPopUp", "zrFrontTrayStaticText", "ZRFrontTray"},
      {"FinishingPane", finishingOptions() + constraint("Jog", "Two", "ZRFoldType", ""), "jogPopUp",
       "zrFoldTypePopUp", "zrFoldTypeStaticText", "ZRFoldType"},
      {"ImageLayoutPane", imageLayoutOptions() + constraint("ZRBooklet", "Two", "Resolution", ""),
       "zrBookletPopUp", "resolutionPopUp", "resolutionStaticText", "Resolution"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    PrintDialog dialog(c.options);
    PDEPanel* pane = dialog.open(c.bundle);
    NSPopUpButton* target = popup(pane, c.target);
    // The target is first moved off its default. Left on One, it would pass the check for a
    // selection moved to One even if nothing had moved it.
    pick(target, "Three");
    pick(popup(pane, c.trigger), "Two");
    EXPECT_FALSE(target->isEnabled());
    EXPECT_EQ(label(pane, c.targetLabel)->textColor(), NSColor::grayColor());
    EXPECT_EQ(selectedChoice(target), "One") << "default item enabled, selection moved there";
    EXPECT_EQ(dialog.stored(c.targetKeyword), "One");

    // Back on One the trigger no longer conflicts, so the pop-up and its label must both recover.
    pick(popup(pane, c.trigger), "One");
    EXPECT_TRUE(target->isEnabled());
    EXPECT_EQ(label(pane, c.targetLabel)->textColor(), NSColor::blackColor());
  }
}

TEST(PaneAction, ConstrainedCheckBoxIsTurnedOffStoredAndDisabled) {
  PrintDialog dialog(imageLayoutOptions() + constraint("ZRBooklet", "Two", "ZRImageShift", "True"));
  PDEPanel* pane = dialog.open("ImageLayoutPane");
  NSButton* shift = checkBox(pane, "imageShiftCheckBox");
  // The box is ticked before the conflict arises, so that state 0 and the stored False below can
  // only come from the constraint on True.
  click(shift, true);
  pick(popup(pane, "zrBookletPopUp"), "Two");
  EXPECT_EQ(shift->state(), 0);
  EXPECT_EQ(dialog.stored("ZRImageShift"), "False");
  EXPECT_FALSE(shift->isEnabled());
  EXPECT_EQ(label(pane, "resolutionStaticText")->textColor(), NSColor::blackColor())
      << "the check box has no related controls";
}

TEST(PaneAction, WithoutConstraintsNothingIsDisabledAndARefreshEnablesAll) {
  PrintDialog dialog(setupOptions());
  PDEPanel* pane = dialog.open("SetupPane");
  NSPopUpButton* tandem = popup(pane, "zrTandemPopUp");
  pick(tandem, "Two");
  for (NSView* view : pane->panelView()->subviews()) {
    auto* control = dynamic_cast<NSControl*>(view);
    EXPECT_TRUE(control->isEnabled()) << control->identifier();
  }
  // The pop-up and its third item are switched off by hand, with no constraint behind it. The
  // refresh must work out the enabled state afresh and turn both on again, instead of keeping what
  // it finds.
  tandem->setEnabled(false);
  tandem->itemAtIndex(2)->setEnabled(false);
  pane->willShow();
  EXPECT_TRUE(tandem->isEnabled());
  EXPECT_EQ(enabledItems(tandem), (std::vector<std::string>{"One", "Two", "Three"}));
}

TEST(PaneAction, PopupWithASingleChoiceIsAlwaysDisabledWithItsLabel) {
  // OutputFaceup is left out of the usual three-choice options and added again with the single
  // choice Down; otherwise the PPD text would define it twice. No constraint is involved: one item
  // alone is enough to disable the pop-up, while OutputBin with three items stays enabled.
  PrintDialog dialog(finishingOptions({"OutputFaceup"}) +
                     pickOne("OutputFaceup", "Down", {{"Down", "Face down"}}));
  PDEPanel* pane = dialog.open("FinishingPane");
  EXPECT_FALSE(popup(pane, "outputFaceupPopUp")->isEnabled());
  EXPECT_EQ(label(pane, "outputFaceupStaticText")->textColor(), NSColor::grayColor());
  EXPECT_TRUE(popup(pane, "outputBinPopUp")->isEnabled());
}

TEST(PaneMessages, APaneWithoutLayoutTableLogsItsOwnTags) {
  struct Case {
    const char* bundle;
    const char* paneClass;
    std::vector<std::string> expected;  // willShow, restore (which refreshes too), summary
  } cases[] = {
      {"SetupPane",
       "SetupPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
       {"[Setup]updateUI", "[Setup]restoreValuesAndReturnError", "[Setup]updateUI",
        "[Setup]summaryInfo"}},
      {"FinishingPane",
       "FinishingPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
       {"[Finishing]updateUI", "[Finishing]restoreValuesAndReturnError", "[Finishing]updateUI",
        "[Finishing]summaryInfo"}},
      {"ImageLayoutPane",
       "ImageLayoutPane_5E2A7C40_93B1_4F0D_A6C8_2D71B94E0F53",
       {"[ImageLayout]updateUI", "[ImageLayoutTable]restoreValuesAndReturnError",
        "[ImageLayout]updateUI", "[ImageLayoutTable]summaryInfo"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    // The bundle is loaded before the lookup by class name, since the class comes from its code.
    // The ASSERT checks end the whole test, so a failure here also skips the remaining rows.
    ASSERT_NE(loadPaneBundle(c.bundle), nullptr);
    NSClassFactory factory = NSClassFromString(WQMakeConstantString(c.paneClass));
    ASSERT_NE(factory, nullptr);
    auto* pane = dynamic_cast<PDEPanel*>(factory());  // made, never created: no layout table
    ASSERT_NE(pane, nullptr);
    // Capture starts after the pane is made, so the list holds just the messages of the three
    // calls below. It is compared before supportedPPDOptionKeys is called, which keeps that call
    // out of the expected list.
    wq::LogCapture log;
    pane->willShow();
    EXPECT_TRUE(pane->restoreValuesAndReturnError(nullptr));
    wq::OwnedRef<CFDictionaryRef> summary(pane->summaryInfo());
    EXPECT_EQ(CFDictionaryGetCount(summary), 0) << "not even an order entry";
    EXPECT_EQ(log.messages(), c.expected);
    wq::OwnedRef<CFArrayRef> keys(pane->supportedPPDOptionKeys());
    EXPECT_EQ(CFArrayGetCount(keys), 0);
    // This pane came straight from the factory and not through a dialog, so the test has to
    // release it itself.
    pane->release();
  }
}

// The dialog's causes question, asked of a pane through its selector table.
std::string askCauses(PDEPanel* pane, const char* key, const char* choice = nullptr) {
  // The same dictionary carries the question in and the answer out: the pane adds its result under
  // kWQCausesResult.
  CFMutableDictionaryRef question = CFDictionaryCreateMutable(
      kCFAllocatorDefault, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFStringRef keyString = WQStringCreateWithUTF8(key);
  CFDictionarySetValue(question, CFSTR(kWQCausesKey), keyString);
  // The dictionary was made with the CFType callbacks and retains its values, so the local
  // reference can be dropped at once.
  CFRelease(keyString);
  // Without a choice the question is about the option as a whole.
  if (choice != nullptr) {
    CFStringRef choiceString = WQStringCreateWithUTF8(choice);
    CFDictionarySetValue(question, CFSTR(kWQCausesChoice), choiceString);
    CFRelease(choiceString);
  }
  EXPECT_TRUE(pane->respondsToSelector(kWQConstraintCausesSelector));
  EXPECT_TRUE(pane->performSelector(kWQConstraintCausesSelector, question));
  // This text remains when the pane puts no result in the dictionary. A result with no entries
  // gives "" instead, so the tests can tell "not my control" from "nothing rules it out".
  std::string text = "(no answer)";
  if (auto causes =
          static_cast<CFArrayRef>(CFDictionaryGetValue(question, CFSTR(kWQCausesResult)))) {
    text.clear();
    for (CFIndex i = 0; i < CFArrayGetCount(causes); ++i) {
      auto cause = static_cast<CFDictionaryRef>(CFArrayGetValueAtIndex(causes, i));
      // Causes are written as key=choice and separated by a space, for example "MediaType=Three".
      text += (text.empty() ? "" : " ") +
              WQStringToUTF8(
                  static_cast<CFStringRef>(CFDictionaryGetValue(cause, CFSTR(kWQCausesKey)))) +
              "=" +
              WQStringToUTF8(
                  static_cast<CFStringRef>(CFDictionaryGetValue(cause, CFSTR(kWQCausesChoice))));
    }
  }
  // The causes array is only borrowed from the question, so the release waits until the text has
  // been built.
  CFRelease(question);
  return text;
}

TEST(PaneCauses, APaneNamesWhatRulesOutItsControlsAcrossPanesAndIgnoresOtherKeys) {
  PrintDialog dialog(setupOptions() + finishingOptions() +
                     constraint("MediaType", "Three", "OutputBin", "Two") +
                     constraint("MediaType", "Three", "ZRFoldType", ""));
  PDEPanel* setup = dialog.open("SetupPane");
  PDEPanel* finishing = dialog.open("FinishingPane");
  // This one pick sets off both constraints: the first rules out a single bin choice, the second
  // the whole fold option.
  pick(popup(setup, "mediaTypePopUp"), "Three");
  finishing->willShow();
  EXPECT_EQ(askCauses(finishing, "OutputBin", "Two"), "MediaType=Three");
  EXPECT_EQ(askCauses(finishing, "OutputBin", "One"), "");
  EXPECT_EQ(askCauses(finishing, "ZRFoldType"), "MediaType=Three");
  EXPECT_EQ(askCauses(setup, "OutputBin", "Two"), "(no answer)") << "not Setup's control";
  EXPECT_EQ(askCauses(setup, "MediaType"), "");
}

}  // namespace
}  // namespace wq::panetest
