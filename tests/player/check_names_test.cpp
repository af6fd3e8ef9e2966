#include "player/check_names.h"

#include <gtest/gtest.h>

namespace lorekit_player {
namespace {

TEST(ClosestName, SuggestsOnlyNamesWithinASlipOfTheOneWritten) {
  const std::vector<std::string> known{"voice", "music", "02_Emporium", "bear-tapped", "HELLO"};
  struct Case {
    const char* written;
    std::optional<std::string> expected;
  };
  const Case cases[] = {
      {"voce", "voice"},              // a letter left out
      {"vioce", "voice"},             // two letters swapped
      {"hello", "HELLO"},             // only the case differs
      {"02_Emprium", "02_Emporium"},  // long names allow more edits
      {"bear-taped", "bear-tapped"},
      {"voice", std::nullopt},  // the name itself is no suggestion
      {"vc", std::nullopt},     // too far for a short name
      {"drums", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.written);
    EXPECT_EQ(closestName(c.written, known), c.expected);
  }
  EXPECT_EQ(didYouMean("musc", known), "; did you mean \"music\"?");
  EXPECT_EQ(didYouMean("drums", known), "");
}

}  // namespace
}  // namespace lorekit_player
