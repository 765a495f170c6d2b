// The terminal session's command-line splitting.
#include "interactive_session.h"

#include <gtest/gtest.h>

namespace wqhost {
namespace {

TEST(InteractiveSession, SplitsWordsWithQuotesAndEscapes) {
  std::vector<std::string> words;
  // The tab separates words like a space does, and the bare pair of quotes still counts, as an
  // empty fourth word.
  ASSERT_TRUE(splitCommandLine("  print \"my file.ps\" other\\ one\t\"\"  ", &words));
  EXPECT_EQ(words, (std::vector<std::string>{"print", "my file.ps", "other one", ""}));
  // The vector still holds four words here, so an empty result shows that old contents are
  // dropped.
  ASSERT_TRUE(splitCommandLine("   ", &words));
  EXPECT_TRUE(words.empty());
  EXPECT_FALSE(splitCommandLine("set \"open", &words));
}

}  // namespace
}  // namespace wqhost
