// The conflict check through the real pane bundles, on the family PPD: the same answer the
// print dialog gives.
#include "conflict_check.h"

#include <gtest/gtest.h>

#include "app_paths.h"

namespace wqapp {
namespace {

class FamilyConflicts : public ::testing::Test {
 protected:
  // The checker is a function's static, so all tests in this process share one and the bundles are
  // loaded by the first check that needs them. Each check opens its own session, so the choices of
  // one test do not reach the next.
  static ConflictChecker& checker() {
    static ConflictChecker shared(findAppPaths("").bundles);
    return shared;
  }
  CheckResult check(const std::vector<Mark>& marks, const std::vector<Mark>& installed = {},
                    const std::string& language = "en") {
    return checker().check(WQ_FAMILY_PPD, "Office", installed, marks, language);
  }
};

TEST_F(FamilyConflicts, ChoicesThatPrintTogetherPass) {
  const CheckResult result = check({{"PageSize", "A4"},
                                    {"Duplex", "DuplexNoTumble"},
                                    {"MediaType", "Thick"},
                                    {"ZRStapleLocation", "TopLeft"},
                                    {"OutputFaceup", "False"},
                                    {"ZRTonerSave", "On"}});
  EXPECT_EQ(result.error, "");
  // The message is read only when the expectation fails, which is just when a conflict exists to
  // read it from.
  EXPECT_FALSE(result.conflict.has_value()) << result.conflict->message;
}

TEST_F(FamilyConflicts, ATransparencyCannotBeStapled) {
  const CheckResult result =
      check({{"MediaType", "Transparency"}, {"ZRStapleLocation", "TopLeft"}});
  ASSERT_TRUE(result.conflict.has_value()) << result.error;
  // Marks are picked in the order given, so the later one, the staple, is refused and the earlier
  // paper type is its cause.
  EXPECT_EQ(result.conflict->refused, Mark("ZRStapleLocation", "TopLeft"));
  EXPECT_EQ(result.conflict->causes, std::vector<Mark>{Mark("MediaType", "Transparency")});
  EXPECT_EQ(result.conflict->message,
            "Transparency (Paper Type) cannot be combined with Top Left, 1 Staple (Staple)");
}

TEST_F(FamilyConflicts, TheMessageIsInTheJobsLanguage) {
  // Japanese has no table among the application's words, so its case expects the full English
  // sentence. The German and French cases need both the PPD's translations and the application's
  // own sentence.
  const struct {
    const char* language;
    const char* message;
  } cases[] = {
      {"de", "Folie (Papiersorte) kann nicht mit Oben links, 1 Klammer (Heften) kombiniert werden"},
      {"fr",
       "Transparent (Type de papier) ne peut pas être combiné avec En haut à gauche, 1 agrafe "
       "(Agrafage)"},
      {"ja", "Transparency (Paper Type) cannot be combined with Top Left, 1 Staple (Staple)"},
  };
  for (const auto& c : cases) {
    const CheckResult result =
        check({{"MediaType", "Transparency"}, {"ZRStapleLocation", "TopLeft"}}, {}, c.language);
    ASSERT_TRUE(result.conflict.has_value()) << c.language << ": " << result.error;
    EXPECT_EQ(result.conflict->message, c.message) << c.language;
  }
  // The next check speaks English again.
  EXPECT_EQ(
      check({{"MediaType", "Transparency"}, {"ZRStapleLocation", "TopLeft"}}).conflict->message,
      "Transparency (Paper Type) cannot be combined with Top Left, 1 Staple (Staple)");
}

TEST_F(FamilyConflicts, TheDuplexSettingOnNoPaneRulesOutATransparency) {
  // Duplex comes first here, so the transparency is the refused one. The choice must count as a
  // cause even though no pane shows it.
  const CheckResult result = check({{"Duplex", "DuplexNoTumble"}, {"MediaType", "Transparency"}});
  ASSERT_TRUE(result.conflict.has_value()) << result.error;
  EXPECT_EQ(result.conflict->refused, Mark("MediaType", "Transparency"));
  EXPECT_EQ(result.conflict->causes, std::vector<Mark>{Mark("Duplex", "DuplexNoTumble")});
}

TEST_F(FamilyConflicts, ThePrintersInstalledOptionsRuleOutWhatItLacks) {
  // The job has a single choice, so the cause can come only from the installed options, which are
  // set before any pick. A cause therefore need not be one of the job's own marks.
  const CheckResult result = check({{"ZRStapleLocation", "TopLeft"}}, {{"OptFinisher", "None"}});
  ASSERT_TRUE(result.conflict.has_value()) << result.error;
  EXPECT_EQ(result.conflict->causes, std::vector<Mark>{Mark("OptFinisher", "None")});
  // The same job on a printer with the finisher prints.
  EXPECT_FALSE(check({{"ZRStapleLocation", "TopLeft"}}, {{"OptFinisher", "Staple"}}).conflict);
}

TEST_F(FamilyConflicts, AMissingPPDIsAnErrorNotAConflict) {
  // The list of marks is empty, so no pick can fail and the error has to come from opening the
  // PPD.
  const CheckResult result = checker().check("/nonexistent/WQSeries.ppd", "Office", {}, {});
  EXPECT_NE(result.error, "");
  EXPECT_FALSE(result.conflict.has_value());
}

}  // namespace
}  // namespace wqapp
