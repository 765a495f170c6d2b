// Fixture PPDs and the program runner of the wqprint end-to-end tests.
#include "host_test_support.h"

#include "testing/ppd_fixture.h"

namespace wqtest {

// Builds PPD texts in memory and starts the program under test in a controlled environment. Every
// fixture begins with the same header and page sizes, and the options passed in follow them, so a
// case writes only the options it is about.
std::string fixturePPD(const std::string& options) {
  // Sizes are in points. The imageable areas leave 18 on every side: for A4, 595 - 18 = 577 and
  // 842 - 18 = 824; for Letter, 612 - 18 = 594 and 792 - 18 = 774. Change a size and its area
  // together.
  return wq::testing::ppdHeader() +
         "*OpenUI *PageSize/Media Size: PickOne\n"
         "*OrderDependency: 10 AnySetup *PageSize\n"
         "*DefaultPageSize: A4\n"
         "*PageSize A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*PageSize Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*CloseUI: *PageSize\n"
         "*DefaultPageRegion: A4\n"
         "*PageRegion A4/A4: \"<</PageSize[595 842]>>setpagedevice\"\n"
         "*PageRegion Letter/Letter: \"<</PageSize[612 792]>>setpagedevice\"\n"
         "*DefaultImageableArea: A4\n"
         "*ImageableArea A4/A4: \"18 18 577 824\"\n"
         "*ImageableArea Letter/Letter: \"18 18 594 774\"\n"
         "*DefaultPaperDimension: A4\n"
         "*PaperDimension A4/A4: \"595 842\"\n"
         "*PaperDimension Letter/Letter: \"612 792\"\n" +
         options;
}

// The keyword before each slash is what gets stored, the text after it what is shown. The fake
// pane compares with "Transparency", so that keyword must stay.
std::string fakePanePPD() {
  return fixturePPD(
      "*OpenUI *MediaType/Paper Type: PickOne\n"
      "*OrderDependency: 20 AnySetup *MediaType\n"
      "*DefaultMediaType: Plain\n"
      "*MediaType Plain/Plain Paper: \"\"\n"
      "*MediaType Glossy/Glossy Paper: \"\"\n"
      "*MediaType Transparency/Transparency: \"\"\n"
      "*CloseUI: *MediaType\n");
}

ProgramResult runWqprint(const TempDir& config, const std::vector<std::string>& args,
                         const std::string& input,
                         const std::map<std::string, std::string>& language,
                         const ProgramStreams& output) {
  std::map<std::string, std::string> env = {{"HOME", config.path()},
                                            {"XDG_CONFIG_HOME", config.path() + "/config"},
                                            // root's lpoptions live in the server root
                                            {"CUPS_SERVERROOT", config.path()},
                                            {"WQ_PLUGIN_PATH", ""},
                                            {"LPDEST", ""},
                                            {"PRINTER", ""},
                                            {"LANGUAGE", ""},
                                            {"LC_ALL", ""},
                                            {"LC_MESSAGES", ""},
                                            {"LANG", "C"}};
  // Applied last, so an entry replaces the default of the same name: LANG=de takes the place of
  // LANG=C.
  for (const auto& [name, value] : language) env[name] = value;
  return runProgram(WQPRINT_PATH, args, env, input, output);
}

nlohmann::json parseJson(const std::string& text) {
  // With exceptions off, bad output gives a value that a test can check, and the test can then
  // report the text itself.
  return nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
}

}  // namespace wqtest
