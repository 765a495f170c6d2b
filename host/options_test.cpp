// Command-line parsing: accepted forms, actions kept in order, and refusals.
#include "options.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

// Drives parseHostOptions and parseKeyChoice with word lists as a shell would pass them and checks
// the resulting fields or the refusal. Parsing opens no files and asks no server, so names such as
// "a.ppd" need not exist. Accepted input is checked with ASSERT_TRUE, which ends the test before
// fields of a failed parse are read.
TEST(HostOptions, AcceptsLongShortAndAttachedForms) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(
      parseHostOptions({"--ppd=a.ppd", "--queue", "Q", "--set", "MediaType=Plain", "--changed",
                        "Duplex=None", "--set=QVCollate=True", "--print", "--json", "-o",
                        "sides=one-sided", "--duplex", "2", "file.ps", "--", "--odd-name"},
                       &options, &error))
      << error;
  EXPECT_EQ(options.ppdPath, "a.ppd");
  EXPECT_EQ(options.queue, "Q");
  ASSERT_EQ(options.actions.size(), 3u);
  EXPECT_EQ(options.actions[0].kind, HostAction::Kind::kSet);
  EXPECT_EQ(options.actions[1].kind, HostAction::Kind::kChanged);
  EXPECT_EQ(options.actions[1].option.key, "Duplex");
  // CLI11 cuts "--set=QVCollate=True" at the first equals sign, and parseKeyChoice then splits the
  // remaining "QVCollate=True".
  EXPECT_EQ(options.actions[2].option.choice, "True");
  EXPECT_TRUE(options.print && options.json);
  EXPECT_EQ(options.jobOptions, std::vector<std::string>{"sides=one-sided"});
  EXPECT_EQ(options.duplex, 2);
  // After "--" even a word with leading dashes is a file name, and the separator itself is not
  // kept.
  EXPECT_EQ(options.files, (std::vector<std::string>{"file.ps", "--odd-name"}));

  HostOptions lp;
  ASSERT_TRUE(parseHostOptions({"-dOffice", "-hlocalhost:631", "-i"}, &lp, &error)) << error;
  EXPECT_EQ(lp.destination, "Office");
  EXPECT_EQ(lp.server, "localhost:631");
  EXPECT_TRUE(lp.interactive);
}

TEST(HostOptions, RefusesMalformedArguments) {
  // The rows cover different stages. "-q 101" is one past the limit and "5x" has trailing text.
  // "--sheet 2" is a valid number that fails for lack of --preview, while the row with --preview
  // fails on the 0 itself.
  const std::vector<std::vector<std::string>> bad = {
      {"--set", "NoEquals"},
      {"--set", "=X"},
      {"--set", "K="},
      {"--set", "A B=C"},
      {"--set"},
      {"--bogus"},
      {"--duplex", "0"},
      {"-n", "0"},
      {"-n", "two"},
      {"-q", "101"},
      {"-q", "5x"},
      {"--from-queue", "A"},
      {"--sheet", "2"},
      {"--preview", "a.png", "--sheet", "0"},
      {"-o", " =x"},
      {"-o", ""},
      {"-o", "big=" + std::string(40000, 'x')},
      {"--ppd", ""},
      {"--ppd", "a", "-d", "Q"},
      {"--queue", "A", "-d", "B"},
      {"-x"},
  };
  for (const auto& args : bad) {
    // Fresh objects for each row keep fields or a message left by one refusal from affecting the
    // next.
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parseHostOptions(args, &options, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

// -P is checked as the window checks its page range: no text that would reach another option,
// and a message that says what is taken.
TEST(HostOptions, RefusesPageRangesTheWindowRefuses) {
  // The last two are made of valid numbers but break the ascending rule: "5-3" within a range,
  // "3,1" between entries.
  for (const char* pages : {"1' copies='99", "1' MediaType='Transparency", "abc", "5-3", "3,1"}) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parseHostOptions({"-n", "2", "-P", pages}, &options, &error)) << pages;
    EXPECT_EQ(error, std::string("-P expects page numbers from 1 and ranges (3-5, or 16- to the "
                                 "end), ascending, separated by commas, e.g. 1,3-5,16-; got \"") +
                         pages + "\"");
  }
}

TEST(HostOptions, TakesLpsJobOptionsAndStandardInput) {
  HostOptions options;
  std::string error;
  // Values are given both attached (-tReport, -q100) and apart (-n 3), and 100 is the highest
  // priority accepted.
  ASSERT_TRUE(parseHostOptions({"-n", "3", "-tReport", "-P", "1,3-5", "-q100", "-o", "landscape",
                                "-o", "sides=two-sided-long-edge media=A4", "-", "--version"},
                               &options, &error))
      << error;
  EXPECT_EQ(options.copies, 3);
  EXPECT_EQ(options.title, "Report");
  EXPECT_EQ(options.pages, "1,3-5");
  EXPECT_EQ(options.priority, 100);
  // The second -o holds two options but stays one entry, because the text is stored as typed.
  EXPECT_EQ(options.jobOptions,
            (std::vector<std::string>{"landscape", "sides=two-sided-long-edge media=A4"}));
  EXPECT_EQ(options.files, std::vector<std::string>{kStandardInputFile});
  EXPECT_TRUE(options.version);
}

TEST(HostOptions, ActionsKeepTheirOrderAcrossKinds) {
  HostOptions options;
  std::string error;
  ASSERT_TRUE(parseHostOptions(
      {"--changed", "A=1", "--set", "B=2", "--changed=C=3", "--set", "D=4"}, &options, &error))
      << error;
  std::string order;
  // Joining the keys turns the order into one string: grouping by option name instead would give
  // "ACBD" or "BDAC".
  for (const HostAction& action : options.actions) order += action.option.key;
  EXPECT_EQ(order, "ABCD");
}

TEST(HostOptions, KeyChoiceKeepsEqualsSignsInTheChoice) {
  KeyChoice pair;
  // Only the first equals sign separates, so the later one belongs to the choice.
  ASSERT_TRUE(parseKeyChoice("Key=a=b", &pair));
  EXPECT_EQ(pair.key, "Key");
  EXPECT_EQ(pair.choice, "a=b");
}

}  // namespace
}  // namespace wqhost
