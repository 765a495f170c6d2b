// wqprint against a private CUPS scheduler with a queue made from the family PPD and a file
// device: the queue's panes, a job with choices set through the panes (device output and the
// scheduler's job attributes), the default destination, refusals before submission, and
// failures the scheduler reports.
#include <cups/cups.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <thread>

#include "host_test_support.h"
#include "private_cupsd.h"

#if defined(WQ_HAVE_SetupPane) && defined(WQ_HAVE_FinishingPane) && \
    defined(WQ_HAVE_ImageLayoutPane) && defined(WQ_FILTER_PATH)

namespace wqtest {
namespace {

using nlohmann::json;

constexpr const char* kQueue = "wqoffice";
// Generous: a loaded machine may take a minute through the filter chain.
constexpr auto kJobTimeout = std::chrono::seconds(120);

class WqprintCups : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (geteuid() != 0 || access("/usr/sbin/cupsd", X_OK) != 0) return;
    tools_ = std::make_unique<TempDir>();
    chmod(tools_->path().c_str(), 0755);  // the scheduler runs the filters as user lp
    // The filter engineer's helper builds a ServerBin holding the system's filters and ours.
    const std::string serverBin = tools_->path() + "/serverbin";
    ProgramResult made = runProgram(
        "/bin/bash", {"-c", ". \"$1/private_serverbin.sh\" && make_serverbin \"$2\" \"$3\"", "-",
                      WQ_CUPS_TEST_DIR, serverBin, WQ_FILTER_PATH});
    if (made.status != 0) {
      setupError_ = "make_serverbin failed: " + made.err;
      return;
    }
    cupsd_ = std::make_unique<PrivateCupsd>(serverBin);
    if (!cupsd_->ok()) {
      setupError_ = cupsd_->error();
      return;
    }
    if (!cupsd_->addQueue(kQueue, WQ_FAMILY_PPD, &device_, &setupError_)) return;
    ready_ = true;
  }
  static void TearDownTestSuite() {
    cupsd_.reset();
    tools_.reset();
  }
  void SetUp() override {
    if (geteuid() != 0) GTEST_SKIP() << "the private scheduler needs root (it runs filters as lp)";
    ASSERT_TRUE(ready_) << setupError_;
    document_ = dir_.write("hello.ps",
                           "%!PS-Adobe-3.0\n%%Pages: 1\n%%EndComments\n%%Page: 1 1\n"
                           "/Helvetica findfont 12 scalefont setfont 72 72 moveto (hello) show\n"
                           "showpage\n%%EOF\n");
  }
  ProgramResult run(std::vector<std::string> args) {
    std::vector<std::string> all = {"-h", cupsd_->server(), "--plugins", WQ_REAL_PLUGIN_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return runWqprint(dir_, all);
  }

  // The job's attributes from the scheduler (caller frees), or null.
  static ipp_t* jobAttributes(int job) {
    http_t* http = httpConnect2("127.0.0.1", port(), nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (http == nullptr) return nullptr;
    ipp_t* request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    const std::string uri = "ipp://" + cupsd_->server() + "/jobs/" + std::to_string(job);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri.c_str());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, "root");
    ipp_t* response = cupsDoRequest(http, request, "/jobs/");
    httpClose(http);
    return response;
  }
  static int port() { return std::stoi(cupsd_->server().substr(cupsd_->server().find(':') + 1)); }
  // Waits for the job to end; its final state (IPP_JSTATE_COMPLETED...) or 0 on time-out.
  static int waitForJob(int job) {
    const auto deadline = std::chrono::steady_clock::now() + kJobTimeout;
    while (std::chrono::steady_clock::now() < deadline) {
      ipp_t* attributes = jobAttributes(job);
      int state = 0;
      if (ipp_attribute_t* a = ippFindAttribute(attributes, "job-state", IPP_TAG_ENUM))
        state = ippGetInteger(a, 0);
      ippDelete(attributes);
      if (state >= IPP_JSTATE_STOPPED) return state;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return 0;
  }
  // A job attribute's value as text; CUPS keeps "True"/"False" options as booleans.
  static std::string attributeText(ipp_t* attributes, const char* name) {
    ipp_attribute_t* a = ippFindAttribute(attributes, name, IPP_TAG_ZERO);
    if (a == nullptr) return "";
    if (ippGetValueTag(a) == IPP_TAG_BOOLEAN) return ippGetBoolean(a, 0) ? "True" : "False";
    const char* text = ippGetString(a, 0, nullptr);
    return text != nullptr ? text : "";
  }
  static int parseJobId(const std::string& out) {
    const std::string prefix = std::string("request id is ") + kQueue + "-";
    const size_t at = out.find(prefix);
    return at == std::string::npos ? 0 : std::atoi(out.c_str() + at + prefix.size());
  }

  // How many jobs the scheduler has had, ended or not.
  static int jobCount() {
    http_t* http = httpConnect2("127.0.0.1", port(), nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1,
                                5000, nullptr);
    if (http == nullptr) return -1;
    cups_job_t* jobs = nullptr;
    const int count = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return count;
  }
  // wqprint on the queue's server, run by the shell: `shell` stands before the program (a pipe
  // into it), `redirect` after it (">&-"). Bounded by a minute, so a run that hangs fails.
  ProgramResult runShell(const std::string& shell, const std::vector<std::string>& args,
                         const std::string& redirect = "") {
    std::vector<std::string> all = {"-c",
                                    shell + " timeout 60 \"$0\" \"$@\" " + redirect,
                                    WQPRINT_PATH,
                                    "-h",
                                    cupsd_->server(),
                                    "--plugins",
                                    WQ_REAL_PLUGIN_DIR};
    all.insert(all.end(), args.begin(), args.end());
    return runProgram("/bin/sh", all, {{"XDG_CONFIG_HOME", dir_.path()}, {"HOME", dir_.path()}});
  }

  static inline std::unique_ptr<TempDir> tools_;
  static inline std::unique_ptr<PrivateCupsd> cupsd_;
  static inline std::string device_;
  static inline std::string setupError_;
  static inline bool ready_ = false;
  TempDir dir_;
  std::string document_;
};

TEST_F(WqprintCups, ShowsTheQueuesPanes) {
  ProgramResult result = run({"-d", kQueue, "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  json document = parseJson(result.out);
  EXPECT_EQ(document["queue"], kQueue);
  ASSERT_EQ(document["panes"].size(), 3u);
  EXPECT_EQ(document["panes"][0]["controls"]["mediaTypePopUp"]["items"].size(), 8u);
  EXPECT_EQ(document["printSettings"]["WQSeries"][kQueue]["MediaType"], "Plain");
}

TEST_F(WqprintCups, PrintsWithThePanesChoicesAsJobOptions) {
  ProgramResult result =
      run({"-d", kQueue, "--set", "MediaType=Thick", "--set", "QVCollate=True", "--set",
           "ZRStapleLocation=TopLeft", "-o", "job-priority=60", document_});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("(1 file(s))"), std::string::npos) << result.out;
  const int job = parseJobId(result.out);
  ASSERT_GT(job, 0) << result.out;
  const int state = waitForJob(job);
  if (state != IPP_JSTATE_COMPLETED) {
    std::string log = cupsd_->errorLog();
    ADD_FAILURE() << "job state " << state << "\n"
                  << log.substr(log.size() > 6000 ? log.size() - 6000 : 0);
  }
  ipp_t* attributes = jobAttributes(job);
  EXPECT_EQ(attributeText(attributes, "MediaType"), "Thick");
  EXPECT_EQ(attributeText(attributes, "QVCollate"), "True");
  EXPECT_EQ(attributeText(attributes, "ZRStapleLocation"), "TopLeft");
  ipp_attribute_t* priority = ippFindAttribute(attributes, "job-priority", IPP_TAG_INTEGER);
  EXPECT_EQ(priority ? ippGetInteger(priority, 0) : 0, 60);
  ippDelete(attributes);
  EXPECT_NE(readFile(device_).find("%!PS"), std::string::npos) << "the job reached the device";

  // The queue's choices come back next time.
  result = run({"-d", kQueue, "--print"});
  EXPECT_NE(result.out.find("MediaType=Thick\n"), std::string::npos) << result.out;
}

static int integerAttribute(ipp_t* attributes, const char* name) {
  ipp_attribute_t* a = ippFindAttribute(attributes, name, IPP_TAG_INTEGER);
  return a != nullptr ? ippGetInteger(a, 0) : 0;
}

// lp's own flags reach the job as lp sends them, and standard input is printed when it is
// named "-" or piped in with no file named.
TEST_F(WqprintCups, TakesLpsFlagsAndPrintsStandardInput) {
  const std::string document = readFile(document_);
  ProgramResult result = runWqprint(
      dir_,
      {"-h", cupsd_->server(), "--plugins", WQ_REAL_PLUGIN_DIR, "-d" + std::string(kQueue), "-n",
       "2", "-t", "Quarterly report", "-P", "1", "-q", "70", "-o", "landscape", "-"},
      document);
  ASSERT_EQ(result.status, 0) << result.err;
  int job = parseJobId(result.out);
  ASSERT_GT(job, 0) << result.out;
  EXPECT_EQ(waitForJob(job), IPP_JSTATE_COMPLETED);
  ipp_t* attributes = jobAttributes(job);
  EXPECT_EQ(attributeText(attributes, "job-name"), "Quarterly report");
  EXPECT_EQ(integerAttribute(attributes, "copies"), 2);
  EXPECT_EQ(integerAttribute(attributes, "job-priority"), 70);
  EXPECT_NE(ippFindAttribute(attributes, "page-ranges", IPP_TAG_RANGE), nullptr);
  ippDelete(attributes);

  // Page ranges that would carry other options are refused before anything is submitted.
  const int jobs = jobCount();
  result = run({"-d", kQueue, "-n", "2", "-P", "1' copies='99", document_});
  EXPECT_EQ(result.status, 2);
  EXPECT_NE(result.err.find("-P expects page numbers from 1"), std::string::npos) << result.err;
  EXPECT_EQ(jobCount(), jobs);

  // Piped in, with no file named; the job is titled as lp titles it.
  const std::string script = "cat \"$1\" | \"$2\" -h \"$3\" --plugins \"$4\" -d \"$5\"";
  result = runProgram(
      "/bin/sh",
      {"-c", script, "-", document_, WQPRINT_PATH, cupsd_->server(), WQ_REAL_PLUGIN_DIR, kQueue},
      {{"XDG_CONFIG_HOME", dir_.path()}, {"HOME", dir_.path()}});
  ASSERT_EQ(result.status, 0) << result.err;
  job = parseJobId(result.out);
  ASSERT_GT(job, 0) << result.out;
  EXPECT_EQ(waitForJob(job), IPP_JSTATE_COMPLETED);
  attributes = jobAttributes(job);
  EXPECT_EQ(attributeText(attributes, "job-name"), "(stdin)");
  ippDelete(attributes);
}

// A CUPS client tool (lp, lpoptions) run as the user the tests stand for.
ProgramResult runClient(const TempDir& home, const std::string& tool,
                        const std::vector<std::string>& args) {
  return runProgram(tool, args, {{"HOME", home.path()}, {"CUPS_SERVERROOT", home.path()}});
}

// The defaults users keep with lpoptions come before the PPD's, remembered choices before them,
// and --make-default hands the panes' choices back to lp.
TEST_F(WqprintCups, LivesWithLpoptions) {
  const std::string server = cupsd_->server();
  ASSERT_EQ(runClient(dir_, "/usr/bin/lpoptions",
                      {"-h", server, "-p", kQueue, "-o", "ZRTonerSave=On", "-o", "copies=2"})
                .status,
            0);
  ProgramResult result = run({"-d", kQueue, "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  json document = parseJson(result.out);
  EXPECT_EQ(document["printSettings"]["WQSeries"][kQueue]["ZRTonerSave"], "On");

  // The job carries the destination's other defaults, under its own options.
  result = run({"-d", kQueue, "--dry-run", "-o", "copies=3", document_});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("ZRTonerSave=On\n"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("copies=3\n"), std::string::npos) << result.out;
  EXPECT_EQ(result.out.find("printer-"), std::string::npos) << result.out;
  result = run({"-d", kQueue, "--dry-run", document_});
  EXPECT_NE(result.out.find("copies=2\n"), std::string::npos) << result.out;

  // An instance has its own defaults and its own remembered set.
  ASSERT_EQ(runClient(dir_, "/usr/bin/lpoptions",
                      {"-h", server, "-p", std::string(kQueue) + "/draft", "-o", "ZRTonerSave=Off",
                       "-o", "MediaType=Recycled"})
                .status,
            0);
  result = run({"-d", std::string(kQueue) + "/draft", "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  document = parseJson(result.out);
  const std::string instance = std::string(kQueue) + "/draft";
  EXPECT_EQ(document["queue"], instance);
  EXPECT_EQ(document["printSettings"]["WQSeries"][instance]["MediaType"], "Recycled");

  // Defaults that rule each other out are not dropped without a word: the move the panes make
  // is reported, and lp's own sides is checked like a pick.
  const std::string clash = std::string(kQueue) + "/clash";
  ASSERT_EQ(runClient(dir_, "/usr/bin/lpoptions",
                      {"-h", server, "-p", clash, "-o", "MediaType=Transparency", "-o",
                       "ZRStapleLocation=TopLeft"})
                .status,
            0);
  result = run({"-d", clash, "--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(parseJson(result.out)["moves"].size(), 1u) << result.out;
  EXPECT_NE(result.err.find("(ruled out by"), std::string::npos) << result.err;
  ASSERT_EQ(runClient(dir_, "/usr/bin/lpoptions",
                      {"-h", server, "-p", clash, "-o", "ZRStapleLocation=None", "-o",
                       "sides=two-sided-long-edge"})
                .status,
            0);
  result = run({"-d", clash, "--print"});
  EXPECT_EQ(result.status, 1) << result.out;
  EXPECT_NE(result.err.find("the lpoptions default sides=two-sided-long-edge refused: "
                            "Duplex=DuplexNoTumble conflicts with Media Type: Transparency"),
            std::string::npos)
      << result.err;

  // --make-default: plain lp then prints with the panes' choices.
  result = run({"-d", kQueue, "--set", "MediaType=Thick", "--make-default"});
  ASSERT_EQ(result.status, 0) << result.err;
  const std::string lpoptions =
      runClient(dir_, "/usr/bin/lpoptions", {"-h", server, "-p", kQueue}).out;
  EXPECT_NE(lpoptions.find("MediaType=Thick"), std::string::npos) << lpoptions;
  // An action says what it did in one line, and lpoptions gets only what differs from what the
  // queue prints without them: the PPD's defaults stay out.
  EXPECT_EQ(result.out, "");
  EXPECT_EQ(result.err, std::string("wqprint: 2 choice(s) stored as the lpoptions defaults of \"") +
                            kQueue + "\"\n");
  EXPECT_EQ(lpoptions.find("ZRWaitMode"), std::string::npos) << lpoptions;
  EXPECT_EQ(lpoptions.find("QVCollate"), std::string::npos) << lpoptions;
  result = runClient(dir_, "/usr/bin/lp", {"-h", server, "-d", kQueue, document_});
  ASSERT_EQ(result.status, 0) << result.err;
  const size_t at = result.out.find(std::string("request id is ") + kQueue + "-");
  ASSERT_NE(at, std::string::npos) << result.out;
  const int job =
      std::atoi(result.out.c_str() + at + std::strlen("request id is ") + std::strlen(kQueue) + 1);
  EXPECT_EQ(waitForJob(job), IPP_JSTATE_COMPLETED);
  ipp_t* attributes = jobAttributes(job);
  EXPECT_EQ(attributeText(attributes, "MediaType"), "Thick");
  EXPECT_EQ(attributeText(attributes, "ZRTonerSave"), "On");
  ippDelete(attributes);

  // Back to the PPD's own choice: the entry no longer differs and goes.
  result = run({"-d", kQueue, "--set", "MediaType=Plain", "--make-default"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.err.find(", 1 that no longer differ removed"), std::string::npos) << result.err;
  const std::string after = runClient(dir_, "/usr/bin/lpoptions", {"-h", server, "-p", kQueue}).out;
  EXPECT_EQ(after.find("MediaType="), std::string::npos) << after;
  EXPECT_NE(after.find("ZRTonerSave=On"), std::string::npos) << after;

  // An lpoptions file that cannot be written is refused with the system's reason.
  TempDir blocked;
  blocked.write(".cups", "a file where the folder would be");
  result = runWqprint(
      blocked, {"-h", server, "--plugins", WQ_REAL_PLUGIN_DIR, "-d", kQueue, "--make-default"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find(std::string("cannot store the lpoptions defaults of \"") + kQueue +
                            "\": Not a directory"),
            std::string::npos)
      << result.err;
}

TEST_F(WqprintCups, TheTerminalSessionPrintsOnTheQueue) {
  std::vector<std::string> args = {"-h", cupsd_->server(), "--plugins", WQ_REAL_PLUGIN_DIR,
                                   "-d", kQueue,           "-i"};
  ProgramResult result = runWqprint(dir_, args,
                                    "set ZRStapleLocation TopLeft\n"
                                    "set MediaType Transparency\n"
                                    "set ZRStapleLocation None\n"
                                    "set MediaType Transparency\n"
                                    "show Finishing\n"
                                    "print " +
                                        document_ + "\n");
  ASSERT_EQ(result.status, 0) << result.err;
  // Stapling rules transparencies out, and the other way round; the refusal is answered and the
  // session goes on.
  EXPECT_NE(result.out.find("refused: "), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("ok: MediaType=Transparency"), std::string::npos) << result.out;
  EXPECT_NE(result.out.find("Staple: [Off v] (disabled)"), std::string::npos) << result.out;
  const int job = parseJobId(result.out);
  ASSERT_GT(job, 0) << result.out;
  EXPECT_EQ(waitForJob(job), IPP_JSTATE_COMPLETED);
  ipp_t* attributes = jobAttributes(job);
  EXPECT_EQ(attributeText(attributes, "MediaType"), "Transparency");
  EXPECT_EQ(attributeText(attributes, "ZRStapleLocation"), "None");
  ippDelete(attributes);
  // Printing remembered the choices first, so leaving loses nothing and says nothing.
  EXPECT_EQ(result.out.find("not remembered yet"), std::string::npos) << result.out;
  EXPECT_NE(readFile(dir_.path() + "/config/wqseries/settings.plist").find("Transparency"),
            std::string::npos);
}

TEST_F(WqprintCups, AConstraintRefusesAPickBeforeAnythingIsSubmitted) {
  const std::string before = readFile(device_);
  ProgramResult result = run({"-d", kQueue, "--set", "MediaType=Transparency", "--set",
                              "ZRStapleLocation=TopLeft", document_});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("ZRStapleLocation"), std::string::npos) << result.err;
  EXPECT_NE(result.err.find("conflicts with Media Type: Transparency (Setup)"), std::string::npos)
      << result.err;
  EXPECT_EQ(result.out.find("request id"), std::string::npos);
  EXPECT_EQ(readFile(device_), before);
}

TEST_F(WqprintCups, UsesTheDefaultDestinationAndReportsServerFailures) {
  ProgramResult made = runProgram("/usr/sbin/lpadmin", {"-h", cupsd_->server(), "-d", kQueue});
  ASSERT_EQ(made.status, 0) << made.err;
  ProgramResult result = run({"--json"});
  ASSERT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(parseJson(result.out)["queue"], kQueue);

  result = run({"-d", "nosuchqueue"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot get the PPD of queue \"nosuchqueue\""), std::string::npos)
      << result.err;
  EXPECT_NE(result.err.find("the queue does not exist"), std::string::npos) << result.err;

  // A raw queue exists but has no PPD, and says so.
  ProgramResult raw = runProgram("/usr/sbin/lpadmin", {"-h", cupsd_->server(), "-p", "wqraw", "-E",
                                                       "-v", "file:///dev/null", "-m", "raw"});
  ASSERT_EQ(raw.status, 0) << raw.err;
  result = run({"-d", "wqraw"});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("the queue has no PPD (a raw or driverless queue"), std::string::npos)
      << result.err;

  // A server that is not there (a port that was just free).
  std::vector<std::string> args = {"-h", "127.0.0.1:1", "--plugins", WQ_REAL_PLUGIN_DIR,
                                   "-d", kQueue};
  result = runWqprint(dir_, args);
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot reach the CUPS server 127.0.0.1:1"), std::string::npos)
      << result.err;

  // A queue that refuses jobs: the submission fails and says why.
  ASSERT_EQ(runProgram("/usr/sbin/cupsreject", {"-h", cupsd_->server(), kQueue}).status, 0);
  result = run({"-d", kQueue, document_});
  runProgram("/usr/sbin/cupsaccept", {"-h", cupsd_->server(), kQueue});
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.err.find("cannot print on \"wqoffice\""), std::string::npos) << result.err;
}

// A closed standard stream is never taken over by the scheduler's connection: a run that needs
// it fails before it submits anything, and a job read from a closed standard input is empty.
TEST_F(WqprintCups, ClosedStandardStreamsAreNeverTakenOver) {
  const int before = jobCount();
  const struct {
    const char* what;
    std::vector<std::string> args;
    const char* redirect;
    const char* message;  // null: the run has no stream to say it on
  } cases[] = {
      {"the request id's stream",
       {"-d", kQueue, document_},
       ">&-",
       "wqprint: standard output is closed, and this run writes there"},
      {"the view's stream",
       {"-d", kQueue, "--print"},
       ">&-",
       "wqprint: standard output is closed, and this run writes there"},
      {"the job's stream",
       {"-d", kQueue, "-"},
       "<&-",
       "wqprint: standard input is empty (nothing was printed)"},
      {"the session's stream",
       {"-d", kQueue, "-i"},
       "<&-",
       "wqprint: standard input is closed, and the terminal session (-i) reads its commands"},
      {"the messages' stream",
       {"-d", kQueue, "--set", "MediaType=Bogus", document_},
       "2>&-",
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ProgramResult result = runShell("exec", c.args, c.redirect);
    EXPECT_EQ(result.status, 1) << result.err;
    EXPECT_EQ(result.out, "");
    if (c.message != nullptr) {
      EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
    }
  }
  EXPECT_EQ(jobCount(), before);
  // Closed standard input is no hindrance to a run that does not read it.
  ProgramResult printed = runShell("exec", {"-d", kQueue, document_}, "<&-");
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_GT(parseJobId(printed.out), 0) << printed.out;
}

// Only a run that prints reads piped input as its job: a look or an action leaves it alone, so
// a loop that feeds a script's lines to it keeps them.
TEST_F(WqprintCups, ALookOrAnActionNeverReadsPipedInputAsAJob) {
  const int before = jobCount();
  const std::vector<std::vector<std::string>> runs = {
      {"--json"},
      {"--print"},
      {"--render", dir_.path() + "/pictures"},
      {"--explain", "MediaType"},
      {"--dry-run"},
      {"--presets"},
      {"--save-preset", "Mine"},
      {"--delete-preset", "Mine"},
      {"--make-default"},
      {"--forget"},
      {"--version"},
      {"--help"},
      {"-i"},
      {"--gui"},
  };
  for (std::vector<std::string> args : runs) {
    SCOPED_TRACE(args.front());
    args.insert(args.begin(), {"-d", kQueue});
    ProgramResult result = runShell("printf 'a\\nb\\n' |", args);
    EXPECT_EQ(result.out.find("request id"), std::string::npos) << result.out;
  }
  EXPECT_EQ(jobCount(), before);
  // The loop of the example: each run explains, and the loop gets both its lines.
  ProgramResult looped =
      runProgram("/bin/sh",
                 {"-c",
                  "printf 'MediaType\\nZRStapleLocation\\n' | while read k; do \"$0\" -h \"$1\" "
                  "--plugins \"$2\" -d \"$3\" --explain \"$k\" || exit 1; done",
                  WQPRINT_PATH, cupsd_->server(), WQ_REAL_PLUGIN_DIR, kQueue},
                 {{"XDG_CONFIG_HOME", dir_.path()}, {"HOME", dir_.path()}});
  EXPECT_EQ(looped.status, 0) << looped.err;
  EXPECT_NE(looped.out.find("MediaType"), std::string::npos) << looped.out;
  EXPECT_NE(looped.out.find("ZRStapleLocation"), std::string::npos) << looped.out;
  EXPECT_EQ(jobCount(), before);
}

// A print of standard input spools it to a file that never outlives the run: removed on SIGINT,
// SIGTERM and SIGHUP; left by SIGKILL, it is removed by the next printing run, while the file of
// a run that is still reading stays.
TEST_F(WqprintCups, TheSpoolOfStandardInputGoesWhateverEndsTheRun) {
  const std::string script = R"sh(
set -u
wq=$1 server=$2 plugins=$3 queue=$4 tmp=$5 doc=$6
export TMPDIR=$tmp
spools() { ls "$tmp" | grep -c '^wqprint-stdin\.'; }
# A run printing standard input that is never finished; once there are $2 spools and the file
# $3 (if any) is gone, its pid is $pid and $w writes to it. Signals at their default actions, as
# a terminal would have them.
start() {
  mkfifo "$tmp/fifo$1"
  env --default-signal=INT,TERM,HUP "$wq" -h "$server" --plugins "$plugins" -d "$queue" - \
    <"$tmp/fifo$1" >/dev/null 2>&1 &
  pid=$!
  exec {w}>"$tmp/fifo$1"
  printf '%%!PS\n' >&$w
  for i in $(seq 600); do
    [ "$(spools)" -ge "$2" ] && [ ! -e "${3:-/nonexistent}" ] && return 0
    sleep 0.1
  done
  echo "no spool"
  exit 1
}
for sig in INT TERM HUP KILL; do
  start $sig 1
  kill -$sig $pid
  wait $pid
  exec {w}>&-
  echo "$sig $(spools)"
done
# The next printing run removes what the killed one left; a sweep leaves a living run's file.
left=$(ls "$tmp"/wqprint-stdin.*)
start live 1 "$left"
"$wq" -h "$server" --plugins "$plugins" -d "$queue" "$doc" >/dev/null || echo "print failed"
echo "swept $(spools)"
kill -TERM $pid
wait $pid
exec {w}>&-
echo "end $(spools)"
)sh";
  TempDir tmp;
  ProgramResult result = runProgram("/bin/bash",
                                    {"-c", script, "-", WQPRINT_PATH, cupsd_->server(),
                                     WQ_REAL_PLUGIN_DIR, kQueue, tmp.path(), document_},
                                    {{"XDG_CONFIG_HOME", dir_.path()}, {"HOME", dir_.path()}});
  EXPECT_EQ(result.out, "INT 0\nTERM 0\nHUP 0\nKILL 1\nswept 1\nend 0\n") << result.err;
}

// Order of a printing run: save, submit, report. A settings file that cannot be written is a
// warning and the job still prints, on the command line and in the terminal session; a request
// id that cannot be written is a failure that still names the job.
TEST_F(WqprintCups, PrintingSurvivesAFailedSaveAndReportsAFailedRequestLine) {
  const std::string unwritable = dir_.path() + "/no/such/folder/settings.plist";
  const std::vector<std::string> base = {"-h", cupsd_->server(), "--plugins",  WQ_REAL_PLUGIN_DIR,
                                         "-d", kQueue,           "--settings", unwritable};
  std::vector<std::string> args = base;
  args.insert(args.end(), {"--set", "MediaType=Thick", document_});
  ProgramResult printed = runWqprint(dir_, args);
  EXPECT_EQ(printed.status, 0) << printed.err;
  EXPECT_NE(printed.err.find("wqprint: warning: cannot write settings file"), std::string::npos)
      << printed.err;
  EXPECT_GT(parseJobId(printed.out), 0) << printed.out;

  std::vector<std::string> session = base;
  session.push_back("-i");
  ProgramResult interactive =
      runWqprint(dir_, session, "set MediaType Thick\nprint " + document_ + "\n");
  EXPECT_EQ(interactive.status, 0) << interactive.err;
  EXPECT_NE(interactive.err.find("warning: cannot write settings file"), std::string::npos)
      << interactive.err;
  EXPECT_GT(parseJobId(interactive.out), 0) << interactive.out;

  ProgramResult unreported = runWqprint(dir_, args, "", {}, {.stdoutPath = "/dev/full"});
  EXPECT_EQ(unreported.status, 1);
  EXPECT_NE(unreported.err.find("cannot write standard output: No space left on device"),
            std::string::npos)
      << unreported.err;
  const std::string named = "the job was submitted all the same: request id is ";
  const size_t at = unreported.err.find(named);
  ASSERT_NE(at, std::string::npos) << unreported.err;
  const int job =
      parseJobId(unreported.err.substr(at + named.size() - std::strlen("request id is ")));
  EXPECT_GT(job, 0) << unreported.err;
  EXPECT_EQ(waitForJob(job), IPP_JSTATE_COMPLETED);
}

}  // namespace
}  // namespace wqtest

#endif
