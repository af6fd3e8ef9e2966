// Classes, asset loaders and story checks register under names from static initialisers;
// a clash must come out at start-up naming both, never as a silent overwrite.

#include <gtest/gtest.h>

#include <source_location>

#include "engine/reflection/class_info.h"
#include "engine/story/story.h"

namespace {

engine::ClassInfo classNamed(std::string fullName) {
  engine::ClassInfo info;
  info.fullName = fullName;
  // Keeps what follows the last dot. Without a dot rfind gives npos, and npos + 1 wraps round to
  // 0, so "Localization" stays whole.
  info.name = fullName.substr(fullName.rfind('.') + 1);
  return info;
}

TEST(Registration, TheProgramRegistersEveryNameOnce) {
  // Looks at the program's own registrations; the deliberate clashes below are made in local
  // registries.
  EXPECT_EQ(engine::registrationProblems(), std::vector<std::string>{});
}

TEST(Registration, TwoClassesUnderOneNameAreReportedNamingBothAndTheFirstIsKept) {
  engine::ClassRegistry registry("class name");
  const engine::ClassInfo first = classNamed("engine.Lamp");
  const engine::ClassInfo second = classNamed("Brimwood.Lorekit.Lamp");
  const auto here = std::source_location::current();
  EXPECT_TRUE(engine::registerClassIn(registry, first, here));
  // False because the short name "Lamp" is taken, though the full name is still entered.
  EXPECT_FALSE(engine::registerClassIn(registry, second, here));

  ASSERT_EQ(registry.problems().size(), 1u);
  const std::string& problem = registry.problems()[0];
  // A search from the end that may start no later than position 0 can match only at the start, so
  // this tests a prefix. The line numbers in the message are not compared.
  EXPECT_EQ(problem.rfind("class name \"Lamp\" is registered twice: by engine.Lamp (", 0), 0u)
      << problem;
  EXPECT_NE(problem.find(" and by Brimwood.Lorekit.Lamp (registration_test.cpp:"),
            std::string::npos)
      << problem;
  // The registry hands back the address it was given, so a ClassInfo must stay alive as long as
  // lookups may return it.
  EXPECT_EQ(*registry.find("Lamp"), &first);
  EXPECT_EQ(*registry.find("Brimwood.Lorekit.Lamp"), &second);  // its full name is its own
}

TEST(Registration, TheSameClassUnderTwoEqualNamesIsNoClash) {
  engine::ClassRegistry registry("class name");
  // Its short and full names are equal, so both entries fall on one name. They mean the same
  // class, which is no problem to report.
  const engine::ClassInfo appClass = classNamed("Localization");  // no namespace
  EXPECT_TRUE(engine::registerClassIn(registry, appClass, std::source_location::current()));
  EXPECT_TRUE(registry.problems().empty());
}

TEST(Registration, ASecondEntryUnderATakenNameIsKeptOut) {
  engine::NameRegistry<int> checks("story check");
  EXPECT_TRUE(checks.add("scripts", 1, "the check in a.cpp:1"));
  EXPECT_FALSE(checks.add("scripts", 2, "the check in b.cpp:2"));
  EXPECT_TRUE(checks.add("captions", 3, "the check in c.cpp:3"));
  EXPECT_EQ(checks.problems(),
            std::vector<std::string>{"story check \"scripts\" is registered twice: by the check "
                                     "in a.cpp:1 and by the check in b.cpp:2"});
  // The refused 2 neither replaces the first value nor shows up among the entries.
  EXPECT_EQ(*checks.find("scripts"), 1);
  ASSERT_EQ(checks.entries().size(), 2u);
  EXPECT_EQ(checks.entries()[1].name, "captions");  // in the order added
}

}  // namespace
