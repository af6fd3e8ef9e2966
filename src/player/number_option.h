#pragma once

// Validators for the command line's numeric options that read the text themselves, so that a
// value out of range is refused with the range in words rather than wrapped or clamped by the
// conversion ("--memory-mb 0: must be a whole number from 1 to 1048576").

#include <cstdint>
#include <string>

#include <CLI/CLI.hpp>

namespace lorekit_player {

// A whole number from `low` to `high`, both included: no sign, no fraction, no exponent.
CLI::Validator wholeNumberFrom(std::uint64_t low, std::uint64_t high);

// A finite number from `low` to `high`, both included.
CLI::Validator numberFrom(double low, double high);

// "from 1 to 1048576" for the messages and the help.
std::string rangeInWords(std::uint64_t low, std::uint64_t high);

}  // namespace lorekit_player
