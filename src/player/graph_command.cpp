/*
 * Turns a story folder into a drawing of its graph in three stages: the scene list is test-read,
 * the checked story is rendered to DOT text in memory, and the text goes to its destination. SVG
 * takes a detour through a child `dot` process fed by a pipe; plain DOT goes straight to standard
 * output or a file. Each stage that fails prints its own message and returns the player's exit
 * code.
 */
#include "player/graph_command.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <iostream>
#include <vector>

#include "engine/story/story_manifest.h"
#include "player/play_options.h"
#include "player/story_graph.h"

extern char** environ;

namespace lorekit_player {
namespace {

// Compares exact bytes: "map.svg" matches, while "map.SVG" does not and is written as DOT. The
// length test comes first, as size() - 4 would wrap round for a shorter path.
bool endsWithSvg(const std::string& path) {
  return path.size() >= 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

// A pipe may take only part of the text per write, so the loop resumes after the bytes already
// taken. A signal's interruption is retried; other errors give false, and empty text succeeds
// without a write.
bool writeAll(int fd, const std::string& text) {
  size_t written = 0;
  while (written < text.size()) {
    const ssize_t n = ::write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    written += static_cast<size_t>(n);
  }
  return true;
}

// Runs `dot -Tsvg [-o FILE]` with the DOT text on its standard input. The arguments go to the
// program as they are: no shell reads them.
int renderSvg(const std::string& dotText, const std::optional<std::string>& output) {
  int pipeEnds[2];
  // Close-on-exec keeps the write end out of the child. If dot held a copy of it, its input would
  // never end.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) {
    std::cerr << "lorekit graph: cannot make a pipe to Graphviz: " << std::strerror(errno) << "\n";
    return kExitUsage;
  }
  std::vector<std::string> words{"dot", "-Tsvg"};
  if (output) {
    words.push_back("-o");
    words.push_back(*output);
  }
  std::vector<char*> argv;
  // These pointers lead into the strings of `words`, which must not grow or change until the spawn
  // is done.
  for (auto& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[0], 0);
  pid_t pid = 0;
  // The result is itself the error number; errno is not the place to look for it.
  const int spawned = posix_spawnp(&pid, "dot", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeEnds[0]);
  if (spawned != 0) {
    ::close(pipeEnds[1]);
    std::cerr << "lorekit graph: cannot run Graphviz's \"dot\" ("
              << (spawned == ENOENT ? "it is not installed; on Debian: apt-get install graphviz"
                                    : std::strerror(spawned))
              << "); without --svg the graph is written as DOT text\n";
    return kExitUsage;
  }
  // A dot that stops reading must not end this program.
  std::signal(SIGPIPE, SIG_IGN);
  // The write end is closed before the wait, since dot needs the end of its input to finish;
  // waiting first would hang both.
  const bool sent = writeAll(pipeEnds[1], dotText);
  ::close(pipeEnds[1]);
  int status = 0;
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A failed send is judged only after the wait, so the child is reaped either way.
  if (!sent || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::cerr << "lorekit graph: Graphviz's \"dot\" failed to draw the graph\n";
    return kExitUsage;
  }
  return kExitPlayed;
}

}  // namespace

int runGraph(const GraphOptions& options) {
  std::vector<std::string> problems;  // drawn all the same; `lorekit check` reports them
  if (auto manifest = engine::readStoryManifest(options.story, problems); !manifest) {
    std::cerr << "lorekit graph: the story in " << options.story.string()
              << " has no readable scene list:\n"
              << manifest.error().message << "\n";
    return kExitStoryError;
  }
  const std::string dotText = storyGraphDot(readCheckedStory(options.story));
  // With --svg and no output file, dot gets no -o and draws to the standard output it inherits
  // from this program.
  if (options.svg || (options.output && endsWithSvg(*options.output)))
    return renderSvg(dotText, options.output);
  if (!options.output) {
    std::cout << dotText << std::flush;
    return kExitPlayed;
  }
  std::ofstream out(*options.output, std::ios::binary | std::ios::trunc);
  out << dotText;
  out.flush();
  // The flush before this test brings out errors, such as a full disk, that buffered text would
  // still hide.
  if (!out) {
    std::cerr << "lorekit graph: cannot write " << *options.output << "\n";
    return kExitUsage;
  }
  return kExitPlayed;
}

}  // namespace lorekit_player
