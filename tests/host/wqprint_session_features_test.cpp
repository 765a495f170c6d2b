// wqprint end to end with the fake pane, beyond a single run's picks: presets, the host's duplex
// and paper events, pictures of the panes, and the terminal session.
#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "host_test_support.h"

namespace wqtest {
namespace {

using nlohmann::json;

// Each test runs the wqprint program through the fixture's helpers and judges it from outside:
// exit status, standard output, warnings, the JSON document, the files it writes and the pictures
// it draws. Runs within one test share the settings and presets files in the test's folder, so a
// later run sees what an earlier one stored and the order of the runs matters. The fake pane
// supplies the controls, and its log shows which events reached it.
class WqprintSession : public FakePaneTest {};

TEST_F(WqprintSession, PresetsSaveAndRestoreThroughThePanes) {
  ProgramResult saved = run({"--set", "MediaType=Glossy", "--save-preset", "Glossy jobs"});
  ASSERT_EQ(saved.status, 0) << saved.err;
  const std::string presets = dir_.path() + "/presets.plist";  // beside settings.plist
  EXPECT_TRUE(fileExists(presets));
  // Later choices do not change the saved preset.
  ASSERT_EQ(run({"--set", "MediaType=Transparency"}).status, 0);

  // The run before this one chose Transparency, so Glossy can only have come out of the preset.
  json restored = runJson({"--preset", "Glossy jobs"});
  EXPECT_EQ(restored["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Glossy");
  // The pop-up reports an index, counted from 0, so this checks that the control itself moved and
  // not only the stored keyword.
  EXPECT_EQ(restored["panes"][0]["controls"]["fakeMediaPopUp"]["selected"], 1);
  // The panes were asked to restore after the preset was loaded (and to save before saving).
  EXPECT_NE(std::find(restored["log"].begin(), restored["log"].end(),
                      "[Fake]restoreValuesAndReturnError"),
            restored["log"].end());
  EXPECT_NE(readFile(presets).find("Glossy"), std::string::npos);

  ProgramResult missing = run({"--preset", "Nope"});
  // Status 1 marks a well-formed request that could not be met; arguments refused as such, like
  // the empty preset name in the next test, end with 2.
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("no preset named \"Nope\" (saved: Glossy jobs)"), std::string::npos)
      << missing.err;
}

TEST_F(WqprintSession, PresetsAreListedDeletedAndTakenAcrossQueues) {
  ASSERT_EQ(run({"--set", "MediaType=Transparency", "--save-preset", "Slides"}).status, 0);
  ASSERT_EQ(run({"--set", "MediaType=Glossy", "--save-preset", "Photos"}).status, 0);
  ProgramResult listed = run({"--presets"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  // Slides was saved first, so this order shows that the list is sorted by name, not by time of
  // saving.
  EXPECT_EQ(listed.out, "Photos\nSlides\n");

  // A preset saved on Office, taken for another queue whose printer has no transparencies.
  const std::string other =
      dir_.write("other.ppd", fixturePPD("*OpenUI *MediaType/Paper Type: PickOne\n"
                                         "*DefaultMediaType: Plain\n"
                                         "*MediaType Plain/Plain Paper: \"\"\n"
                                         "*MediaType Glossy/Glossy Paper: \"\"\n"
                                         "*CloseUI: *MediaType\n"));
  // The printer and the queue differ here, so the arguments are spelled out, but settings_ stays
  // the same because the presets are found beside it. The preset keeps its choices under the queue
  // they were made for, hence --from-queue "#offline".
  ProgramResult taken = runWqprint(
      dir_, {"--ppd", other, "--queue", "Lobby", "--plugins", WQ_FAKE_PLUGIN_DIR, "--settings",
             settings_, "--preset", "Photos", "--from-queue", "#offline", "--json"});
  ASSERT_EQ(taken.status, 0) << taken.err;
  // The choice was read from "#offline" but is stored under Lobby, the queue being set up.
  EXPECT_EQ(parseJson(taken.out)["printSettings"]["WQSeries"]["Lobby"]["MediaType"], "Glossy");
  // A skipped choice leaves the control as it was.
  taken = runWqprint(
      dir_, {"--ppd", other, "--queue", "Hall", "--plugins", WQ_FAKE_PLUGIN_DIR, "--settings",
             settings_, "--preset", "Slides", "--from-queue", "#offline", "--json"});
  // A choice the printer lacks costs a warning and not the run, so the status stays 0.
  ASSERT_EQ(taken.status, 0) << taken.err;
  EXPECT_NE(taken.err.find("MediaType=Transparency is not offered by this printer; skipped"),
            std::string::npos)
      << taken.err;
  // No earlier run in this test used Hall, so the control still shows the PPD's default, Plain.
  EXPECT_EQ(parseJson(taken.out)["panes"][0]["controls"]["fakeMediaPopUp"]["selectedTitle"],
            "Plain Paper");
  ProgramResult wrongQueue = run({"--preset", "Slides", "--from-queue", "Nowhere"});
  EXPECT_EQ(wrongQueue.status, 1);
  EXPECT_NE(wrongQueue.err.find("holds no choices for queue \"Nowhere\""), std::string::npos);

  // With both options in one run the deletion comes first, so the list already lacks Slides.
  ProgramResult deleted = run({"--delete-preset", "Slides", "--presets"});
  ASSERT_EQ(deleted.status, 0) << deleted.err;
  EXPECT_EQ(deleted.out, "Photos\n");
  EXPECT_EQ(run({"--delete-preset", "Slides"}).status, 1);

  // An empty name is refused everywhere, the terminal session included.
  EXPECT_EQ(run({"--save-preset", ""}).status, 2);
  ProgramResult session = run({"-i"}, "save-preset \"\"\nquit\n");
  EXPECT_NE(session.out.find("error: a preset needs a name"), std::string::npos) << session.out;
  // Photos alone in the list shows that neither refused save left an entry with an empty name.
  EXPECT_EQ(run({"--presets"}).out, "Photos\n");
}

// -o is read as lp reads it; what no one would take is warned about, what cannot be sent is
// refused before anything runs.
TEST_F(WqprintSession, JobOptionsAreReadAsLpReadsThem) {
  // A bare word such as landscape is an option without a value and is printed as "landscape=". The
  // misspelt MediaTyp only earns a warning, so the run still succeeds.
  ProgramResult result = run({"-o", "landscape", "-o", "MediaTyp=Thick", "--print"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("landscape="), std::string::npos) << result.out;
  EXPECT_NE(result.err.find("-o MediaTyp is neither an option of this printer"), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("did you mean MediaType?"), std::string::npos) << result.err;
  EXPECT_EQ(result.err.find("landscape"), std::string::npos) << result.err;
  // These runs may leave no settings file at all, which counts as nothing remembered.
  const std::string remembered = fileExists(settings_) ? readFile(settings_) : "";
  EXPECT_EQ(remembered.find("Thick"), std::string::npos) << "nothing was remembered from -o";
  EXPECT_EQ(remembered.find("landscape"), std::string::npos) << remembered;

  // The first value has only a blank before the equals sign; the second has a proper name but
  // 100000 characters after it.
  for (const std::string& bad : {std::string(" =x"), "huge=" + std::string(100000, 'x')}) {
    result = run({"-o", bad, "--print"});
    EXPECT_EQ(result.status, 2) << bad.substr(0, 10);
    EXPECT_NE(result.err.find("wqprint: -o "), std::string::npos) << result.err.substr(0, 200);
  }
}

TEST_F(WqprintSession, ForgetLetsTheDefaultsApplyAgain) {
  ASSERT_EQ(run({"--set", "MediaType=Glossy"}).status, 0);
  // Seeing Glossy in a run without options proves it was remembered; without this step the Plain
  // below could pass with nothing forgotten.
  EXPECT_EQ(runJson({})["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Glossy");
  json forgotten = runJson({"--forget"});
  EXPECT_EQ(forgotten["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Plain");
  // A further run without options shows that the forgetting was saved and did not just affect the
  // run that asked for it.
  EXPECT_EQ(runJson({})["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Plain");
}

TEST_F(WqprintSession, DuplexAndPaperChangesRefreshThePanes) {
  json document = runJson({"--duplex", "2", "--paper", "Letter"});
  EXPECT_EQ(document["printSettings"]["com.apple.print.PrintSettings.PMDuplexing"], 2);
  EXPECT_EQ(document["printSettings"]["com.wqseries.platform.PMPaperName"], "Letter");
  const json& log = document["log"];
  EXPECT_NE(std::find(log.begin(), log.end(), "[Fake]DuplexUpdate"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "[Fake]updatePaperSize"), log.end());
  // The fake pane's duplex constraint applies at once: its tray pop-up is disabled.
  EXPECT_EQ(document["panes"][0]["controls"]["fakeTrayPopUp"]["enabled"], false);
  // Two-sided printing disables the tray pop-up, so a choice for it fails the run instead of being
  // dropped.
  ProgramResult refused = run({"--duplex", "2", "--set", "FakeTray=Tray1"});
  EXPECT_EQ(refused.status, 1);

  ProgramResult options = run({"--duplex", "3", "--paper", "Letter", "--print"});
  // The line break in the searched text pins the end of the value, so a longer name starting with
  // Letter would not match.
  EXPECT_NE(options.out.find("PageSize=Letter\n"), std::string::npos) << options.out;
  EXPECT_NE(options.out.find("sides=two-sided-short-edge\n"), std::string::npos);
  ProgramResult badPaper = run({"--paper", "A0"});
  EXPECT_EQ(badPaper.status, 1);
  EXPECT_NE(badPaper.err.find("no paper \"A0\" (sizes: A4, Letter)"), std::string::npos)
      << badPaper.err;
}

// Counts pixels darker than `threshold` (0 black .. 255 white) inside a rectangle of the
// picture (top-left origin).
int darkPixels(cairo_surface_t* image, int x, int y, int w, int h, int threshold = 200) {
  // A row may be padded beyond 4 bytes per pixel, so rows are stepped by the stride and not by the
  // width.
  const int stride = cairo_image_surface_get_stride(image);
  const unsigned char* data = cairo_image_surface_get_data(image);
  int count = 0;
  // Nothing is clipped: the caller must keep the rectangle inside the picture.
  for (int row = y; row < y + h; ++row)
    for (int column = x; column < x + w; ++column) {
      const uint32_t pixel = *reinterpret_cast<const uint32_t*>(data + row * stride + column * 4);
      // The top byte is ignored, so a fully transparent pixel, stored as zero, counts as black.
      // Red 128, green 64 and blue 32 give 224 / 3 = 74, dark at both thresholds used here, 200
      // and 80.
      const int grey = (((pixel >> 16) & 255) + ((pixel >> 8) & 255) + (pixel & 255)) / 3;
      if (grey < threshold) ++count;
    }
  return count;
}

TEST_F(WqprintSession, RenderDrawsShownControlsAtTheirFrames) {
  const std::string pictures = dir_.path() + "/pictures";
  ProgramResult result = run({"--render", pictures});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string png = pictures + "/1-Fake.png";
  EXPECT_EQ(result.out, png + "\n");
  cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
  // Cairo reports a missing or unreadable file through the status of the surface it returns, never
  // through a null pointer, so this must come before the pixels are read.
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 320);
  EXPECT_EQ(cairo_image_surface_get_height(image), 200);
  // Frames in the model have their origin bottom left: y_picture = 200 - y - h.
  EXPECT_GT(darkPixels(image, 20, 200 - 160 - 20, 200, 20), 20) << "check box";
  EXPECT_GT(darkPixels(image, 20, 200 - 120 - 20, 100, 20), 20) << "media label";
  EXPECT_GT(darkPixels(image, 130, 200 - 118 - 24, 170, 24), 20) << "media pop-up";
  EXPECT_EQ(darkPixels(image, 130, 200 - 40 - 24, 170, 24), 0) << "the hidden pop-up is absent";
  // The strip covers rows 44 to 57: the check box ends at row 39 and the media pop-up starts at
  // 200 - 118 - 24 = 58.
  EXPECT_EQ(darkPixels(image, 0, 200 - 142 - 14, 320, 14), 0) << "nothing between the rows";
  // Enabled text is black; the tray row is enabled now.
  EXPECT_GT(darkPixels(image, 20, 200 - 80 - 20, 100, 20, 80), 0) << "black tray label";
  cairo_surface_destroy(image);

  // Transparency disables the tray pop-up and greys its label: grey ink, no black.
  ASSERT_EQ(run({"--set", "MediaType=Transparency", "--render", pictures}).status, 0);
  // The second run draws to the same path, so the picture has to be loaded again.
  image = cairo_image_surface_create_from_png(png.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_GT(darkPixels(image, 20, 200 - 80 - 20, 100, 20), 10) << "grey tray label drawn";
  // The same rectangle is counted twice: grey ink falls below 200 but not below 80, while black
  // falls below both.
  EXPECT_EQ(darkPixels(image, 20, 200 - 80 - 20, 100, 20, 80), 0) << "and not black";
  EXPECT_EQ(darkPixels(image, 130, 200 - 78 - 24, 170, 24, 80), 0) << "greyed pop-up";
  cairo_surface_destroy(image);
}

TEST_F(WqprintSession, TerminalSessionAnswersErrorsAndGoesOn) {
  ProgramResult result = run({"-i"},
                             "help\n"
                             "set MediaType Bogus\n"
                             "set MediaType Glossy\n"
                             "changed MediaType Matte\n"
                             "changed PageSize Letter\n"
                             "frobnicate\n"
                             "set \"unterminated\n"
                             "summary\n"
                             "duplex 2\n"
                             "options\n"
                             "print missing-file.ps\n"
                             "save-preset Mine\n"
                             "quit\n"
                             "set MediaType Plain\n");
  // Refused and unreadable commands are answered in the output and do not affect the exit status.
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string& out = result.out;
  // Each text is searched for on its own, so the order of the answers is not checked.
  for (const char* expected :
       {"Queue #offline: 1 pane(s).", "+- 1. Fake -",
        "Commands:", "refused: MediaType has no choice \"Bogus\"", "ok: MediaType=Glossy",
        "refused: MediaType has no choice \"Matte\"", "note: no pane lists PageSize",
        "log: [Fake]FakeAction", "error: cannot read \"frobnicate\"", "error: a quote is left open",
        "  Media Type: Glossy Paper", "ok: duplex 2", "log: [Fake]DuplexUpdate",
        "MediaType=Glossy\n", "error: cannot read \"missing-file.ps\"", "ok: saved preset Mine"})
    EXPECT_NE(out.find(expected), std::string::npos) << expected << "\n" << out;
  // Nothing after quit ran, and the session's choices were remembered.
  json after = runJson({});
  // The line after quit asks for Plain, so it would show here had it been carried out.
  EXPECT_EQ(after["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Glossy");
}

}  // namespace
}  // namespace wqtest
