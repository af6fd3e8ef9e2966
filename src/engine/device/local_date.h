#pragma once

#include <string>
#include <string_view>

#include "engine/base/result.h"

namespace engine {

// A day of the calendar where the user is, without time or zone.
struct LocalDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..31
  friend bool operator==(const LocalDate&, const LocalDate&) = default;
};

// Today in the process's time zone, from the wall clock. Fails only if the C library cannot
// convert the time.
Result<LocalDate> today();

// Exactly "YYYY-MM-DD", and a day that exists: no month 13, no February 30, February 29
// only in leap years.
Result<LocalDate> parseIsoDate(std::string_view text);

// "YYYY-MM-DD", the year padded to four digits.
std::string formatIsoDate(const LocalDate& date);

}  // namespace engine
