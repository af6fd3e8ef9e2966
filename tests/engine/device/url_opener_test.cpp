/*
 * Checks which addresses the URL openers accept and how the desktop opener runs its launcher
 * program. The recording opener keeps the addresses it accepted, so the rules can be tested
 * without starting anything. For the desktop opener, the fixture writes small shell scripts to act
 * as launchers. Such a test calls open, polls reapFinished until no launcher is left, and only
 * then looks at the file or log entry the run produced.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/device/desktop_url_opener.h"
#include "engine/device/recording_url_opener.h"
#include "engine/log/log.h"
#include "engine/runtime/runtime.h"
#include "story/temp_story.h"

namespace {

using engine::DesktopUrlOpener;
using engine::RecordingUrlOpener;

TEST(UrlOpener, OpensOnlyWebAddressesThatCannotBeMisread) {
  // Scheme case does not matter, and shell characters such as $( ) and backquotes are allowed
  // because no shell sees the address.
  const std::vector<std::string> accepted = {
      "https://example.org",
      "HTTPS://Example.org:8443/path?q=1#frag",
      "http://example.org/a?b=c&d=$(id);e|f`g`",
  };
  // Covers other schemes, missing hosts, leading dashes that a program could take for an option,
  // and spaces, control characters and non-ASCII bytes.
  const std::vector<std::string> refused = {
      "javascript:alert(1)",
      "file:///etc/passwd",
      "data:text/html,<b>hi</b>",
      "mailto:someone@example.org",
      "http://",
      "https:///path",
      "example.org",
      "-https://example.org",
      "--help",
      "https://example.org/a b",
      "https://example.org/\n--new-window",
      "https://example.org/\t",
      "https://exa\x7fmple.org",
      "https://example.org/caf\xc3\xa9",
      "",
  };
  RecordingUrlOpener opener;
  for (const auto& url : accepted) EXPECT_TRUE(opener.open(url)) << url;
  for (const auto& url : refused) {
    const engine::Status status = opener.open(url);
    EXPECT_FALSE(status) << url;
    EXPECT_EQ(status.message(), engine::checkBrowserUrl(url).message());
    // A refused address may itself contain a newline, which must not split the message into two
    // lines.
    EXPECT_EQ(status.message().find('\n'), std::string::npos) << status.message();
  }
  // Compares content and order, so this also shows that no refused address was recorded.
  EXPECT_EQ(opener.opened(), accepted);
}

// A launcher that writes its arguments, one per line in brackets, to LAUNCHER.args.
class DesktopUrlOpenerTest : public ::testing::Test {
 protected:
  std::string writeLauncher(const std::string& name, const std::string& body) {
    const auto path = temp.write(name, "#!/bin/sh\n" + body);
    ::chmod(path.c_str(), 0755);
    return path.string();
  }

  // Gives an empty string when the file does not exist, so a launcher that never ran shows up as a
  // failed comparison.
  static std::string readFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The deadline only guards against a launcher that never ends.
  static bool waitForLaunchers(DesktopUrlOpener& opener) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // reapFinished returns how many launchers are still running, so 0 means that all have ended
    // and their output is complete.
    while (opener.reapFinished() > 0) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  story_test::TempDir temp{"url-opener"};
};

TEST_F(DesktopUrlOpenerTest, PassesTheAddressAsTheOnlyArgumentWithoutAShell) {
  // The script prints its own path and then each argument in brackets. Had a shell handled the
  // address, $(id) would be replaced, the semicolon would end the command, or the address would be
  // split; exactly two lines prove that it arrived whole.
  const auto launcher = writeLauncher(
      "launcher", "for a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0.args\"\n");
  const std::string url = "http://example.org/a?b=c&d=$(id);e|f`g`*";
  DesktopUrlOpener opener(launcher);
  ASSERT_TRUE(opener.open(url));
  ASSERT_TRUE(waitForLaunchers(opener));
  EXPECT_EQ(readFile(launcher + ".args"), "[" + launcher + "]\n[" + url + "]\n");
}

TEST_F(DesktopUrlOpenerTest, RefusedAddressesStartNothing) {
  const auto launcher = writeLauncher("launcher", "touch \"$0.ran\"\n");
  DesktopUrlOpener opener(launcher);
  const engine::Status status = opener.open("file:///etc/passwd");
  EXPECT_FALSE(status);
  EXPECT_NE(status.message().find("\"file\""), std::string::npos) << status.message();
  EXPECT_EQ(opener.reapFinished(), 0u);
  EXPECT_FALSE(std::filesystem::exists(launcher + ".ran"));
}

TEST_F(DesktopUrlOpenerTest, ReportsALauncherThatFailsOrCannotStart) {
  engine::Runtime runtime;
  engine::LogCapture log(runtime.log());
  // The launcher starts properly, so open succeeds. Its exit status is known only when it is
  // reaped, and so the failure reaches the log instead of the returned status.
  DesktopUrlOpener failing(writeLauncher("failing", "exit 3\n"), &runtime.log());
  ASSERT_TRUE(failing.open("https://example.org/"));
  ASSERT_TRUE(waitForLaunchers(failing));
  EXPECT_EQ(log.count(engine::LogLevel::Warning,
                      "could not open https://example.org/: " + (temp.path() / "failing").string() +
                          " exited with status 3"),
            1u);

  // One bare name and one absolute path. Here nothing starts, so open itself reports the failure
  // and there is no launcher to reap.
  for (const std::string missing : {"lorekit-no-such-opener", "/nonexistent/xdg-open"}) {
    DesktopUrlOpener opener(missing);
    const engine::Status status = opener.open("https://example.org/");
    EXPECT_FALSE(status) << missing;
    EXPECT_NE(status.message().find(missing + " did not start"), std::string::npos)
        << status.message();
    EXPECT_EQ(opener.reapFinished(), 0u);
  }
}

}  // namespace
