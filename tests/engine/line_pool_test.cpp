#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/routine/line_pool.h"

// The pool hands out blocks in whole cache lines. Enough blocks to fill several of its
// regions must all be line aligned (also those too large for the pool, and in sanitized
// builds, where nothing is pooled), never overlap, and keep what was written to them, also
// when freed blocks are handed out again.

namespace {

struct Block {
  unsigned char* at;
  std::size_t size;
};

unsigned char patternOf(std::size_t index) {
  return static_cast<unsigned char>(index * 131 + 7);
}

TEST(LinePool, BlocksAcrossManyRegionsAreAlignedDisjointAndKeepTheirBytes) {
  // Four sizes in turn, one past the pooled sizes, about 17 MB in all, so that pooled blocks
  // come from several regions.
  const std::size_t sizes[] = {40, 64, 200, 1500};
  std::vector<Block> blocks;
  for (std::size_t i = 0; i < 36000; ++i) {
    const std::size_t size = sizes[i % 4];
    auto* at = static_cast<unsigned char*>(engine::allocateLines(size));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % engine::kCacheLine, 0u) << "block " << i;
    std::memset(at, patternOf(i), size);
    blocks.push_back({at, size});
  }

  // Free every other block and take the same sizes again: the lines freed are reused.
  std::vector<Block> again;
  for (std::size_t i = 0; i < blocks.size(); i += 2) {
    engine::freeLines(blocks[i].at, blocks[i].size);
    auto* at = static_cast<unsigned char*>(engine::allocateLines(blocks[i].size));
    std::memset(at, patternOf(i), blocks[i].size);
    blocks[i].at = at;
  }

  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    const bool intact = std::all_of(block.at, block.at + block.size,
                                    [&](unsigned char byte) { return byte == patternOf(i); });
    ASSERT_TRUE(intact) << "block " << i << " of " << block.size << " bytes was overwritten";
  }

  std::vector<std::pair<std::uintptr_t, std::uintptr_t>> spans;
  for (const Block& block : blocks) {
    const auto start = reinterpret_cast<std::uintptr_t>(block.at);
    spans.emplace_back(start, start + block.size);
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i)
    ASSERT_LE(spans[i - 1].second, spans[i].first) << "two blocks overlap";

  for (const Block& block : blocks) engine::freeLines(block.at, block.size);
}

}  // namespace
