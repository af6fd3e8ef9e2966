// `lorekit graph`: the DOT it writes is drawn by Graphviz, and shows pages, waits and jumps.

#include <spawn.h>
#include <sys/wait.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/run_player.h"

namespace {

using ::testing::HasSubstr;

// Runs Graphviz's dot on `args`; its exit code, or -1 when it cannot be started.
int runDot(std::vector<std::string> args) {
  // The called program receives this list as its whole argv, and by convention argv[0] is its own
  // name, so {"-Tsvg", file} goes out as {"dot", "-Tsvg", file}.
  args.insert(args.begin(), "dot");
  std::vector<char*> argv;
  // These pointers lead into the strings of `args`, so `args` must not change or go away before
  // the spawn below. Taking it by value gives the writable characters that char* asks for.
  for (auto& word : args) argv.push_back(word.data());
  // The spawn call gets no length: the null pointer is what ends the list.
  argv.push_back(nullptr);
  pid_t pid = 0;
  // The error comes back as the return value, not in errno, and nonzero means there is no child to
  // wait for.
  if (posix_spawnp(&pid, "dot", nullptr, nullptr, argv.data(), environ) != 0) return -1;
  int status = 0;
  // A signal can interrupt the wait before the child has ended. Without the retry, status would
  // still be 0 and read as a clean exit.
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child killed by a signal has no exit code, so it gives -1 as well.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(StoryGraph, GraphvizDrawsTheSamplesGraph) {
  story_test::TempDir out("graph");
  const auto dotFile = out.path() / "sample.dot";
  const auto svgFile = out.path() / "sample.svg";

  const auto run =
      e2e::runPlayer({"graph", e2e::sourcePath("stories/sample"), "-o", dotFile.string()}, false);

  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(runDot({"-Tsvg", dotFile.string(), "-o", svgFile.string()}), 0)
      << "Graphviz (scripts/install-deps installs it) refused:\n"
      << e2e::readFile(dotFile);
  const std::string dot = e2e::readFile(dotFile);
  // The closing quote is part of the search, so the page name has to be the whole label and not
  // just the start of a longer one.
  for (const char* page : {"01_Intro", "02_Emporium", "03_Bear", "04_Basket"})
    EXPECT_THAT(dot, HasSubstr(std::string("label=\"") + page + "\"")) << page;
  // Quotes inside a DOT label are escaped, so the file itself holds a backslash before each quote
  // around bear-tapped.
  EXPECT_THAT(dot, HasSubstr("wait for \\\"bear-tapped\\\""));
  EXPECT_THAT(dot, HasSubstr("[label=\"next: 03_Bear\", style=bold]"));
}

TEST(StoryGraph, JumpsAndSceneChangesAreEdgesAndSvgComesThroughGraphviz) {
  const std::string story = e2e::sourcePath("tests/data/stories/checked");
  story_test::TempDir out("graph-svg");
  const auto svgFile = out.path() / "checked.svg";

  // The same story goes through twice: without -o the DOT text arrives on standard output, with an
  // .svg file named the drawing lands there.
  const auto dot = e2e::runPlayer({"graph", story}, false);
  const auto svg = e2e::runPlayer({"graph", story, "-o", svgFile.string()}, false);

  ASSERT_EQ(dot.exitCode, 0) << dot.err;
  // The bye page's jump goes back to its event 1; the hello page leads to the bye page.
  EXPECT_THAT(dot.out, HasSubstr("page1_s1_e3 -> page1_s1_e1 [label=\"jump\", style=dashed"));
  // Pages count from 0 in node names: page0 is the hello page, page1 is 02_Bye.
  EXPECT_THAT(dot.out, HasSubstr("page0_s0_end -> page1 [label=\"next: 02_Bye\""));
  EXPECT_THAT(dot.out, HasSubstr("\"1. wait for \\\"bell\\\"\", shape=ellipse"));
  ASSERT_EQ(svg.exitCode, 0) << svg.err;
  EXPECT_THAT(e2e::readFile(svgFile), HasSubstr("<svg"));
}

TEST(StoryGraph, WithoutGraphvizSvgIsAClearError) {
  // A PATH with no real folder in it keeps the player from finding dot even on a machine that has
  // Graphviz.
  const auto run = e2e::runPlayer({"graph", e2e::sourcePath("tests/data/stories/checked"), "--svg"},
                                  false, {"PATH=/nonexistent"});

  EXPECT_EQ(run.exitCode, 2);
  EXPECT_THAT(run.err, HasSubstr("cannot run Graphviz's \"dot\" (it is not installed"));
  // The failed run leaves standard output empty, so a reader of the pipe never takes DOT text for
  // the SVG it asked for.
  EXPECT_EQ(run.out, "");
}

}  // namespace
