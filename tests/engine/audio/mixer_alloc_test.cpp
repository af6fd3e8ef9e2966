/*
 * Checks that mixing a block does no heap allocation, even right after players were started,
 * stopped or moved. The first test proves that the counter notices a plain new, because a counter
 * stuck at zero would let the second test pass for nothing. The second drives 32 players through
 * 300 blocks and sums the counts taken around render() alone.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "allocation_counter.h"
#include "engine/audio/mixer.h"
#include "test_clips.h"

namespace engine {
namespace {

// Writing through a volatile pointer is observable, so the compiler cannot drop the new/delete
// pair that the counter has to see.
int* volatile keepAlive = nullptr;

TEST(MixerAllocation, CounterSeesAllocations) {
  test::AllocationCounter counter;
  keepAlive = new int(7);
  delete keepAlive;
  EXPECT_EQ(counter.count(), 1u);
}

// Everything a busy page does between two renders, with ramps on: starts, one-shots, volume
// changes, seeks, stops, priority silencing, natural ends. Only render() is counted.
TEST(MixerAllocation, RenderAllocatesNothing) {
  Mixer mixer{MixerSettings{.maxAudibleVoices = 24}};
  const int rates[] = {48000, 44100, 22050, 96000};
  std::vector<std::shared_ptr<const AudioClipData>> clips;
  for (int i = 0; i < 8; ++i) {
    clips.push_back(test::sineClip(2000 + 500 * i, rates[i % 4], 1 + i % 2, 220.0 + 40 * i));
  }
  std::vector<PlayerId> players;
  // 32 players compete for 24 audible voices, and every third one does not loop, so silencing and
  // natural ends can both occur.
  for (int i = 0; i < 32; ++i) {
    const PlayerId id = mixer.createPlayer();
    mixer.setClip(id, clips[i % clips.size()]);
    mixer.setLoop(id, i % 3 != 0);
    mixer.setPriority(id, i * 8);
    mixer.play(id);
    players.push_back(id);
  }
  std::vector<float> out(2 * 800);
  std::size_t allocations = 0;
  // 5 actions and 32 players share no factor, so after 160 blocks each player has met each action.
  for (int frame = 0; frame < 300; ++frame) {
    const PlayerId id = players[frame % players.size()];
    switch (frame % 5) {
      case 0:
        mixer.playOneShot(id, clips[frame % clips.size()], 0.5f);
        break;
      case 1:
        mixer.setVolume(id, 0.1f * (frame % 10));
        break;
      case 2:
        mixer.setPosition(id, 0.01 * (frame % 7));
        break;
      case 3:
        mixer.stop(id);
        mixer.play(id);
        break;
      default:
        break;
    }
    test::AllocationCounter counter;
    mixer.render(out.data(), 800);
    allocations += counter.count();
  }
  EXPECT_EQ(allocations, 0u);
}

}  // namespace
}  // namespace engine
