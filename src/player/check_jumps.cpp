// Jumps: a jump lands inside its script, and a jump back passes a wait on the way, or the
// sequence would run the same events over and over within one frame.

#include "engine/base/quoted.h"
#include "lorekit/lorekit_event.h"
#include "player/check_passes.h"

namespace lorekit_player {
namespace {

using Brimwood::Lorekit::LorekitBranch;
using Brimwood::Lorekit::LorekitTrigger;

struct Step {
  const engine::ClassInfo* cls;
};

// What lies between the jump's target and the jump itself.
enum class Loop { Waits, Unknown, Endless };

Loop loopBetween(const std::vector<Step>& steps, size_t from, size_t jump) {
  for (size_t i = from; i <= jump; ++i) {
    const engine::ClassInfo* cls = steps[i].cls;
    if (cls == nullptr) continue;  // a broken entry is passed over
    if (cls->isA(LorekitTrigger::StaticClass())) return Loop::Waits;
    // Another branch may leave the loop.
    if (i != jump && cls->isA(LorekitBranch::StaticClass())) return Loop::Unknown;
  }
  return Loop::Endless;
}

}  // namespace

void checkJumps(const CheckedStory& story, Findings& findings) {
  for (const auto& entry : story.scripts) {
    // Named, not bound: older compilers cannot capture a structured binding in a lambda.
    const auto& script = entry.second;
    std::vector<Step> steps;
    forEachEvent(script, [&](const EventAt& event) { steps.push_back({event.cls}); });
    const auto count = static_cast<int64_t>(steps.size());
    forEachEvent(script, [&](const EventAt& event) {
      if (event.cls == nullptr || event.cls->name != "Jump") return;
      const auto target = event.node.find("jumpTo");
      if (target == event.node.end() || !target->is_number_integer()) return;
      const auto to = target->get<int64_t>();
      const std::string where = pointerTo(event.pointer, "jumpTo");
      if (to < 0) {
        findings.warning(script.path, where,
                         "jumps to event " + std::to_string(to) +
                             ": a negative jump goes on to the next event, as if there were no "
                             "jump; write the index of the event to go to (0 is the first)");
      } else if (to > count) {
        findings.warning(script.path, where,
                         "jumps to event " + std::to_string(to) + ", past the end of the " +
                             std::to_string(count) + " events; the sequence ends (write " +
                             std::to_string(count) + " to end it)");
      } else if (to >= 0 && static_cast<size_t>(to) <= event.index &&
                 loopBetween(steps, static_cast<size_t>(to), event.index) == Loop::Endless) {
        findings.error(
            script.path, where,
            (static_cast<size_t>(to) == event.index ? std::string("jumps to itself")
                                                    : "jumps back to event " + std::to_string(to)) +
                " with no wait on the way, so the sequence repeats these events "
                "without end within one frame");
      }
    });
  }
}

}  // namespace lorekit_player
