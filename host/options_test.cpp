// Command-line parsing: accepted forms, actions kept in order, and refusals.
#include "options.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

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
  EXPECT_EQ(options.actions[2].option.choice, "True");
  EXPECT_TRUE(options.print && options.json);
  EXPECT_EQ(options.jobOptions, std::vector<std::string>{"sides=one-sided"});
  EXPECT_EQ(options.duplex, 2);
  EXPECT_EQ(options.files, (std::vector<std::string>{"file.ps", "--odd-name"}));

  HostOptions lp;
  ASSERT_TRUE(parseHostOptions({"-dOffice", "-hlocalhost:631", "-i"}, &lp, &error)) << error;
  EXPECT_EQ(lp.destination, "Office");
  EXPECT_EQ(lp.server, "localhost:631");
  EXPECT_TRUE(lp.interactive);
}

TEST(HostOptions, RefusesMalformedArguments) {
  const std::vector<std::vector<std::string>> bad = {
      {"--set", "NoEquals"},
      {"--set", "=X"},
      {"--set", "K="},
      {"--set", "A B=C"},
      {"--set"},
      {"--bogus"},
      {"--duplex", "0"},
      {"-o", "novalue"},
      {"--ppd", ""},
      {"--ppd", "a", "-d", "Q"},
      {"--queue", "A", "-d", "B"},
      {"-x"},
  };
  for (const auto& args : bad) {
    HostOptions options;
    std::string error;
    EXPECT_FALSE(parseHostOptions(args, &options, &error)) << args[0];
    EXPECT_FALSE(error.empty());
  }
}

TEST(HostOptions, KeyChoiceKeepsEqualsSignsInTheChoice) {
  KeyChoice pair;
  ASSERT_TRUE(parseKeyChoice("Key=a=b", &pair));
  EXPECT_EQ(pair.key, "Key");
  EXPECT_EQ(pair.choice, "a=b");
}

}  // namespace
}  // namespace wqhost
