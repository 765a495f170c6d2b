// wqprint end to end with the fake pane: what happens to the settings and presets files when
// they come in another form, are shared by runs that overlap, are links or cannot be written.
#include <gtest/gtest.h>
#include <plist/plist.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "host_test_support.h"

namespace wqtest {
namespace {

using nlohmann::json;

// The binary form of an XML property list, as the desktop usually stores settings.
std::string binaryOf(const std::string& xml) {
  plist_t node = nullptr;
  plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &node);
  if (node == nullptr) return {};
  char* raw = nullptr;
  uint32_t length = 0;
  plist_to_bin(node, &raw, &length);
  plist_free(node);
  std::string bytes(raw, length);
  plist_to_bin_free(raw);
  return bytes;
}

std::string plistOf(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">" + body + "</plist>";
}

// Names in the folder that start with `prefix`.
int countFiles(const std::string& folder, const std::string& prefix) {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) ++count;
  return count;
}

class WqprintStoredFiles : public FakePaneTest {
 protected:
  static const json& media(const json& document) {
    return document["panes"][0]["controls"]["fakeMediaPopUp"];
  }
  // Starts every run at once and waits for all of them.
  std::vector<ProgramResult> runTogether(const std::vector<std::vector<std::string>>& runs,
                                         bool remembered = false) {
    std::vector<ProgramResult> results(runs.size());
    std::vector<std::thread> threads;
    for (size_t i = 0; i < runs.size(); ++i)
      threads.emplace_back([&, i] {
        if (!remembered) {
          results[i] = run(runs[i]);
          return;
        }
        std::vector<std::string> args = {"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR};
        args.insert(args.end(), runs[i].begin(), runs[i].end());
        results[i] = runWqprint(dir_, args);
      });
    for (std::thread& thread : threads) thread.join();
    return results;
  }
  // The queues the settings file remembers choices for.
  static std::vector<std::string> storedQueues(const json& document) {
    std::vector<std::string> queues;
    for (const auto& [queue, choices] : document["printSettings"]["WQSeries"].items())
      queues.push_back(queue);
    return queues;
  }
  std::string remembered() const { return dir_.path() + "/config/wqseries/settings.plist"; }
};

std::vector<std::string> queueNames(size_t count) {
  std::vector<std::string> names;
  for (size_t i = 0; i < count; ++i) names.push_back("Q" + std::to_string(i));
  return names;
}

// Runs that overlap merge what each of them changed: none loses another's queue.
TEST_F(WqprintStoredFiles, OverlappingRunsKeepEveryQueuesChoices) {
  const std::vector<std::string> queues = queueNames(10);
  std::vector<std::vector<std::string>> runs;
  for (const std::string& queue : queues)
    runs.push_back({"--queue", queue, "--set", "MediaType=Glossy", "--remember"});
  for (const ProgramResult& result : runTogether(runs)) ASSERT_EQ(result.status, 0) << result.err;
  const json document = runJson({"--queue", "Q0"});
  EXPECT_EQ(storedQueues(document), queues);
  for (const std::string& queue : queues)
    EXPECT_EQ(document["printSettings"]["WQSeries"][queue]["MediaType"], "Glossy") << queue;

  // The same for presets saved at once.
  runs.clear();
  for (const std::string& name : queues) runs.push_back({"--save-preset", name});
  for (const ProgramResult& result : runTogether(runs)) ASSERT_EQ(result.status, 0) << result.err;
  ProgramResult listed = run({"--presets"});
  EXPECT_EQ(listed.out, "Q0\nQ1\nQ2\nQ3\nQ4\nQ5\nQ6\nQ7\nQ8\nQ9\n");
}

// A terminal session saves at its end what it changed, into the file as it is then: a queue
// another run saved while the session was open stays.
TEST_F(WqprintStoredFiles, ASessionThatEndsLaterKeepsWhatOthersSavedMeanwhile) {
  const std::string commands = dir_.path() + "/commands";
  const std::string answers = dir_.path() + "/answers";
  ASSERT_EQ(mkfifo(commands.c_str(), 0600), 0);
  ProgramResult session;
  std::thread running(
      [&] { session = run({"-i"}, "", {.stdoutPath = answers, .stdinPath = commands}); });
  {
    std::ofstream feed(commands);  // opens once the session has opened its end
    feed << "set MediaType Glossy\n" << std::flush;
    // The session answers (and so has read the settings) before it reads the next line.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (readFile(answers).find("ok: MediaType=Glossy") == std::string::npos &&
           std::chrono::steady_clock::now() < deadline)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ProgramResult other = run({"--queue", "Lab", "--set", "MediaType=Transparency"});
    EXPECT_EQ(other.status, 0) << other.err;
    feed << "quit\n";
  }
  running.join();
  ASSERT_EQ(session.status, 0) << session.err;
  const json document = runJson({});
  EXPECT_EQ(document["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Glossy");
  EXPECT_EQ(document["printSettings"]["WQSeries"]["Lab"]["MediaType"], "Transparency");
}

// Two runs that change the same queue: the one that saves later wins, whole.
TEST_F(WqprintStoredFiles, TheLaterSaveOfOneQueueWinsWhole) {
  ASSERT_EQ(run({"--set", "MediaType=Glossy", "--set", "FakeCollate=True"}).status, 0);
  ASSERT_EQ(run({"--forget", "--set", "MediaType=Transparency"}).status, 0);
  const json document = runJson({});
  EXPECT_EQ(document["printSettings"]["WQSeries"]["#offline"]["MediaType"], "Transparency");
  EXPECT_EQ(document["printSettings"]["WQSeries"]["#offline"]["FakeCollate"], "False");
}

// Runs that start together on a damaged remembered file set it aside once, and all save.
TEST_F(WqprintStoredFiles, ADamagedFileIsSetAsideOnceWhenRunsStartTogether) {
  dir_.write("config/wqseries/settings.plist", "damaged");
  const std::vector<std::string> queues = queueNames(6);
  std::vector<std::vector<std::string>> runs;
  for (const std::string& queue : queues)
    runs.push_back({"--queue", queue, "--set", "MediaType=Glossy", "--remember"});
  for (const ProgramResult& result : runTogether(runs, true))
    EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(countFiles(dir_.path() + "/config/wqseries", "settings.plist.damaged-"), 1);
  const std::string saved = readFile(remembered());
  for (const std::string& queue : queues)
    EXPECT_NE(saved.find("<key>" + queue + "</key>"), std::string::npos) << queue;
}

// A run that changes nothing of its own writes nothing, whatever it shows.
TEST_F(WqprintStoredFiles, RunsThatOnlyLookWriteNoSettings) {
  const std::string job = dir_.write("job.ps", "%!PS\nshowpage\n");
  const std::vector<std::vector<std::string>> looks = {
      {}, {"--json"}, {"--print"}, {"--render", dir_.path() + "/pictures"}, {"--dry-run", job}};
  for (const std::vector<std::string>& look : looks) {
    ProgramResult result = run(look);
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(fileExists(settings_)) << (look.empty() ? "text view" : look[0]);
  }
  ProgramResult session = run({"-i"}, "show\noptions\nset MediaType Nonsense\nquit\n");
  EXPECT_EQ(session.status, 0) << session.err;
  EXPECT_FALSE(fileExists(settings_));
  // A change made in the terminal session is remembered.
  session = run({"-i"}, "set MediaType Glossy\nquit\n");
  EXPECT_EQ(session.status, 0) << session.err;
  EXPECT_NE(readFile(settings_).find("Glossy"), std::string::npos);
  // An existing file is not rewritten by a look either.
  const std::string before = readFile(settings_);
  struct stat saved {};
  stat(settings_.c_str(), &saved);
  ASSERT_EQ(run({"--queue", "Elsewhere", "--json"}).status, 0);
  struct stat after {};
  stat(settings_.c_str(), &after);
  EXPECT_EQ(after.st_ino, saved.st_ino);
  EXPECT_EQ(readFile(settings_), before);
}

// Paper and duplex belong to the queue they were chosen for, and the internal paper entry never
// reaches a job.
TEST_F(WqprintStoredFiles, PaperAndDuplexAreRememberedPerQueue) {
  ASSERT_EQ(run({"--queue", "A", "--duplex", "2", "--paper", "Letter"}).status, 0);
  ProgramResult a = run({"--queue", "A", "--print"});
  EXPECT_NE(a.out.find("sides=two-sided-long-edge\n"), std::string::npos) << a.out;
  EXPECT_NE(a.out.find("PageSize=Letter\n"), std::string::npos) << a.out;
  EXPECT_EQ(a.out.find("PMPaperName"), std::string::npos) << a.out;
  ProgramResult b = run({"--queue", "B", "--print"});
  EXPECT_EQ(b.out.find("sides="), std::string::npos) << b.out;
  EXPECT_EQ(b.out.find("Letter"), std::string::npos) << b.out;
  const std::string saved = readFile(settings_);
  EXPECT_NE(saved.find("<key>WQSeriesPrintSettings</key>"), std::string::npos) << saved;
}

// A file from before paper and duplex were kept per queue has them at the top level: every
// queue it remembers keeps them, a queue it never knew does not get them.
TEST_F(WqprintStoredFiles, AnOlderFilesTopLevelPaperAndDuplexStayWithItsQueues) {
  dir_.write("settings.plist",
             plistOf("<dict><key>com.apple.print.PrintSettings.PMDuplexing</key><integer>2"
                     "</integer><key>WQSeries</key><dict><key>A</key><dict><key>MediaType</key>"
                     "<string>Glossy</string></dict></dict></dict>"));
  ASSERT_EQ(run({"--queue", "B", "--set", "MediaType=Glossy"}).status, 0);
  EXPECT_NE(run({"--queue", "A", "--print"}).out.find("sides=two-sided-long-edge"),
            std::string::npos);
  EXPECT_EQ(run({"--queue", "C", "--print"}).out.find("sides="), std::string::npos);
  EXPECT_FALSE(runJson({"--queue", "C"})["printSettings"].contains(
      "com.apple.print.PrintSettings.PMDuplexing"));
}

// Saving through a link updates its target; a read-only file is left and warned about; the
// temporary files of killed saves are removed.
TEST_F(WqprintStoredFiles, LinksReadOnlyFilesAndLeftoversAreHandled) {
  const std::string target = dir_.write("elsewhere/real.plist", plistOf("<dict/>"));
  std::filesystem::create_directories(dir_.path() + "/config/wqseries");
  std::filesystem::create_symlink(target, remembered());
  const std::string leftover = dir_.write("elsewhere/.real.plist.Ab12Cd", "half");
  const std::vector<std::string> base = {"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR};
  std::vector<std::string> pick = base;
  pick.insert(pick.end(), {"--remember", "--set", "MediaType=Glossy"});
  ProgramResult linked = runWqprint(dir_, pick);
  ASSERT_EQ(linked.status, 0) << linked.err;
  EXPECT_TRUE(std::filesystem::is_symlink(remembered()));
  EXPECT_NE(readFile(target).find("Glossy"), std::string::npos);
  EXPECT_FALSE(fileExists(leftover));

  chmod(target.c_str(), 0444);
  const std::string before = readFile(target);
  pick.back() = "MediaType=Transparency";
  ProgramResult readOnly = runWqprint(dir_, pick);
  EXPECT_EQ(readOnly.status, 0) << readOnly.err;
  EXPECT_NE(readOnly.err.find("is read-only; it was left as it is"), std::string::npos)
      << readOnly.err;
  EXPECT_EQ(readFile(target), before);
}

TEST_F(WqprintStoredFiles, BinarySettingsAndPresetsAreReadNotSetAside) {
  // The remembered files, in the desktop's binary form.
  const std::string folder = dir_.path() + "/config/wqseries";
  dir_.write("config/wqseries/settings.plist",
             binaryOf(plistOf("<dict><key>WQSeries</key><dict><key>#offline</key><dict>"
                              "<key>MediaType</key><string>Glossy</string></dict></dict></dict>")));
  dir_.write("config/wqseries/presets.plist",
             binaryOf(plistOf("<dict><key>Clear</key><dict><key>WQSeries</key><dict><key>#offline"
                              "</key><dict><key>MediaType</key><string>Transparency</string>"
                              "</dict></dict></dict></dict>")));
  const std::vector<std::string> base = {"--ppd", ppd_, "--plugins", WQ_FAKE_PLUGIN_DIR, "--json"};
  ProgramResult shown = runWqprint(dir_, base);
  ASSERT_EQ(shown.status, 0) << shown.err;
  EXPECT_EQ(shown.err, "");
  EXPECT_EQ(media(parseJson(shown.out))["selectedTitle"], "Glossy Paper");

  std::vector<std::string> withPreset = base;
  withPreset.insert(withPreset.end(), {"--preset", "Clear"});
  ProgramResult restored = runWqprint(dir_, withPreset);
  ASSERT_EQ(restored.status, 0) << restored.err;
  EXPECT_EQ(media(parseJson(restored.out))["selectedTitle"], "Transparency");
  EXPECT_EQ(countFiles(folder, "settings.plist.damaged"), 0);
  EXPECT_EQ(countFiles(folder, "presets.plist.damaged"), 0);
}

// Entries of other programs come back with their kind and value, from either form; a value that
// could not come back as it is makes the file damaged, set aside whole before anything is saved.
TEST_F(WqprintStoredFiles, OtherProgramsEntriesComeBackAsTheyWere) {
  const std::vector<std::string> leaves = {"<date>2024-03-01T12:30:00Z</date>",
                                           "<integer>-9223372036854775808</integer>",
                                           "<data>AAEC/w==</data>"};
  std::string others = "<key>Other</key><array>";
  for (const std::string& leaf : leaves) others += leaf;
  const std::string xml = plistOf("<dict>" + others + "</array></dict>");
  const std::vector<std::string> save = {"--ppd",     ppd_,     "--plugins", WQ_FAKE_PLUGIN_DIR,
                                         "--queue",   "Office", "--set",     "MediaType=Glossy",
                                         "--remember"};
  for (const std::string& bytes : {xml, binaryOf(xml)}) {
    dir_.write("config/wqseries/settings.plist", bytes);
    ProgramResult result = runWqprint(dir_, save);
    ASSERT_EQ(result.status, 0) << result.err;
    std::string saved;
    for (char c : readFile(remembered()))
      if (c != '\n' && c != '\t') saved += c;
    EXPECT_NE(saved.find("<key>Office</key>"), std::string::npos) << saved;
    for (const std::string& leaf : leaves)
      EXPECT_NE(saved.find(leaf), std::string::npos) << leaf << " in " << saved;
  }

  const std::string beyond =
      plistOf("<dict><key>Other</key><integer>99999999999999999999</integer></dict>");
  dir_.write("config/wqseries/settings.plist", beyond);
  ProgramResult result = runWqprint(dir_, save);
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find("does not fit in 64 bits"), std::string::npos) << result.err;
  const std::string folder = dir_.path() + "/config/wqseries";
  ASSERT_EQ(countFiles(folder, "settings.plist.damaged-"), 1);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind("settings.plist.damaged-", 0) == 0) {
      EXPECT_EQ(readFile(entry.path().string()), beyond);
    }
  }
}

}  // namespace
}  // namespace wqtest
