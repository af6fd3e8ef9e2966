#pragma once

#include <cstdint>
#include <random>

namespace engine {

// Uniform random numbers for story code. Seedable so tests and headless runs repeat.
class Random {
 public:
  explicit Random(uint64_t seed = 5489u) : generator_(seed) {}
  void seed(uint64_t value) { generator_.seed(value); }

  // A float in [minimum, maximum] (both ends included).
  float range(float minimum, float maximum) {
    if (maximum < minimum) return minimum;
    std::uniform_real_distribution<double> d(minimum, maximum);
    return static_cast<float>(d(generator_));
  }
  // An integer in [minimum, maximum) (the upper end excluded); minimum when the range is empty.
  int range(int minimum, int maximum) {
    if (maximum <= minimum) return minimum;
    std::uniform_int_distribution<int> d(minimum, maximum - 1);
    return d(generator_);
  }

 private:
  std::mt19937_64 generator_;
};

}  // namespace engine
