#pragma once

// Tells the author, once, when a page can no longer go on: every controller of the page waits
// for a trigger value, and nothing left on the page can send any of them: no tap object with a
// collider, no drop place with items, no swipe, shake or animation event sends it, and the
// run's input timeline does not either. The warning names each wait:
//
//   nothing can end this wait: the controller "garden" waits for "basket-full" (event 3 of
//   the script "garden"), and nothing on this page can send it any more
//
// Looked at only after some trigger moved on or stored a value (triggerInterestGeneration),
// so a waiting page costs one comparison per frame.

#include <cstdint>
#include <set>
#include <string>

#include "engine/platform/input_source.h"

namespace lorekit_player {

class StuckPageWatch : public engine::InputSource {
 public:
  // `sentFromOutside`: the values the run's timeline sends.
  explicit StuckPageWatch(std::set<std::string> sentFromOutside)
      : sentFromOutside_(std::move(sentFromOutside)) {}

  void beforeFrame(engine::World& world, uint64_t frame, double frameTime) override;

 private:
  void look(engine::World& world);

  std::set<std::string> sentFromOutside_;
  uint64_t seenGeneration_ = 0;
  // The waits already told of, so each is told once.
  std::set<std::string> told_;
};

}  // namespace lorekit_player
