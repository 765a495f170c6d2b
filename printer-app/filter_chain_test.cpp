// The filter chain with small shell stages standing in for the CUPS filters.
#include "filter_chain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "job_pipeline.h"
#include "testing/temp_dir.h"

namespace wqapp {
namespace {

// Runs real chains of small shell scripts and checks the outcome, the output and the messages,
// then checks the stage lists and option strings that feed such a chain. stage() writes a script
// into the temporary folder and makes it executable; run() fills a fixed job around the given
// stages and collects what the callbacks receive. The folder belongs to the fixture, so scripts
// and document last as long as the test. The two plain tests at the end start no process and
// compare only the computed text.
class FilterChain : public ::testing::Test {
 protected:
  std::string stage(const std::string& name, const std::string& body) {
    const std::string path = dir_.write(name, "#!/bin/sh\n" + body + "\n");
    chmod(path.c_str(), 0755);
    return path;
  }
  ChainResult run(const std::vector<FilterStage>& stages, std::string* out,
                  std::vector<std::string>* messages = nullptr, bool refuse = false) {
    FilterJob job;
    job.stages = stages;
    job.inputFile = dir_.write("doc.ps", "%!PS\nshowpage\n");
    job.ppdPath = "/some/printer.ppd";
    job.jobId = "7";
    job.user = "alice";
    // The shell characters show that the title travels as one plain argument: no shell expands or
    // runs it.
    job.title = "Report; rm -rf $HOME";
    job.copies = 2;
    job.options = "MediaType=Thick number-up=4";
    FilterCallbacks callbacks;
    // The block is recorded before it is refused, so `out` may hold data that `bytes` does not
    // count.
    callbacks.write = [out, refuse](const char* data, size_t size) {
      out->append(data, size);
      return !refuse;
    };
    callbacks.message = [messages](const std::string& name, const std::string& line) {
      if (messages != nullptr) messages->push_back(name + ": " + line);
    };
    return runFilterChain(job, callbacks);
  }
  wq::testing::TempDir dir_;
};

TEST_F(FilterChain, EachStageGetsTheFilterArgumentsAndReadsTheOneBefore) {
  const std::string first =
      stage("first",
            "echo \"$1|$2|$3|$4|$5|$PPD|$CONTENT_TYPE\"; cat \"$6\"; echo 'DEBUG: first done' >&2");
  // tr turns the first stage's text into capitals, while the echo after it stays in small letters.
  // That shows which stage wrote what; argc=5 shows that the second stage got no file name.
  const std::string second = stage("second", "tr a-z A-Z; echo \"argc=$#\"");
  std::string out;
  std::vector<std::string> messages;
  const ChainResult result =
      run({{first, "application/postscript"}, {second, "application/vnd.cups-postscript"}}, &out,
          &messages);
  EXPECT_EQ(result.outcome, ChainOutcome::kPrinted) << result.error;
  EXPECT_EQ(out,
            "7|ALICE|REPORT; RM -RF $HOME|2|MEDIATYPE=THICK NUMBER-UP=4|/SOME/PRINTER.PPD|"
            "APPLICATION/POSTSCRIPT\n%!PS\nSHOWPAGE\nargc=5\n");
  EXPECT_EQ(result.bytes, out.size());
  // The message keeps its small letters, as standard error does not pass through the second stage.
  EXPECT_EQ(messages, std::vector<std::string>{"first: DEBUG: first done"});
}

TEST_F(FilterChain, AFailingStageNamesItselfAndItsLastError) {
  const std::string ok = stage("ok", "cat \"$6\"");
  // The stage reads all its input before it fails, so the first one can finish normally and the
  // error names this one.
  const std::string bad =
      stage("bad", "cat >/dev/null; echo 'ERROR: Unable to read the page' >&2; exit 1");
  std::string out;
  const ChainResult result = run({{ok, "a"}, {bad, "b"}}, &out);
  EXPECT_EQ(result.outcome, ChainOutcome::kStageFailed);
  EXPECT_EQ(result.error, "bad: Unable to read the page");
}

TEST_F(FilterChain, ADeviceThatRefusesStopsTheChain) {
  // The script never ends by itself, so the test returns only because the refused block closes the
  // pipe and ends the stage.
  const std::string endless = stage("endless", "yes page");
  std::string out;
  const ChainResult result = run({{endless, "a"}}, &out, nullptr, true);
  EXPECT_EQ(result.outcome, ChainOutcome::kDeviceFailed);
}

TEST_F(FilterChain, AStageThatCannotStartIsReported) {
  std::string out;
  const ChainResult result = run({{dir_.path() + "/missing", "a"}}, &out);
  EXPECT_EQ(result.outcome, ChainOutcome::kNotStarted);
  // The error text carries the program's path, so the missing file can be found from it.
  EXPECT_NE(result.error.find("missing"), std::string::npos);
}

TEST(Stages, EachFormatTakesItsRoadToPostScript) {
  AppPaths paths;
  paths.cupsFilterDir = "/cups";
  paths.familyFilterDir = "/family";
  auto names = [&paths](const std::string& format) {
    std::string list;
    // Each program is followed by a space, so the expected lists end in one, and a format without
    // stages gives an empty string.
    for (const FilterStage& stage : stagesFor(format, paths)) list += stage.program + " ";
    return list;
  };
  EXPECT_EQ(names("application/postscript"), "/cups/pstops /family/QVBrellinFilter ");
  EXPECT_EQ(names("application/pdf"),
            "/cups/pdftopdf /family/QVBrellinPDFBorders /cups/pdftops /family/QVBrellinFilter ");
  // An image differs from a PDF only in its first stage: once it is a PDF, it takes the same road.
  EXPECT_EQ(names("image/jpeg"),
            "/cups/imagetopdf /family/QVBrellinPDFBorders /cups/pdftops /family/QVBrellinFilter ");
  EXPECT_EQ(names("image/pwg-raster"), "/cups/rastertops /cups/pstops /family/QVBrellinFilter ");
  EXPECT_EQ(names("text/html"), "");
}

TEST(Options, MarksThenTheLayout) {
  LayoutOptions layout;
  layout.numberUp = 4;
  layout.pageBorder = "single";
  layout.pageRanges = "1-3,5";
  // The enum is written as its IPP number, so landscape appears as orientation-requested=4.
  layout.orientation = IPP_ORIENT_LANDSCAPE;
  layout.printScaling = "fit";
  EXPECT_EQ(filterOptions({{"MediaType", "Thick"}}, layout),
            "MediaType=Thick number-up=4 page-border=single page-ranges=1-3,5 "
            "orientation-requested=4 print-scaling=fit");
  // Layout fields left at their defaults add nothing, not even a key with an empty value.
  EXPECT_EQ(filterOptions({}, LayoutOptions()), "");
}

}  // namespace
}  // namespace wqapp
