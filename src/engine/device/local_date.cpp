/*
 * Converts between calendar days and text, and reads the current day from the system clock.
 * Parsing goes from shape to digits to range: each stage relies on the one before, so that no
 * character or table entry is read out of bounds. Errors quote the whole input.
 */
#include "engine/device/local_date.h"

#include <cstdio>
#include <ctime>

namespace engine {
namespace {

bool isLeapYear(int year) {
  // Century years are leap years only when 400 divides them: 2000 is one, 1900 is not.
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

// The month must already be known to be 1 to 12, since it indexes the table directly.
int daysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && isLeapYear(year) ? 29 : kDays[month - 1];
}

// The number that `digits` digits from `start` write, or -1 when one is not a digit.
int digitsAt(std::string_view text, std::size_t start, std::size_t digits) {
  int value = 0;
  for (std::size_t i = start; i < start + digits; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

Result<LocalDate> today() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (::localtime_r(&now, &local) == nullptr) {
    return Error{"cannot tell today's date: the local time is unknown"};
  }
  // The C library counts years from 1900 and months from 0, so 126 and 0 mean January 2026.
  return LocalDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

Result<LocalDate> parseIsoDate(std::string_view text) {
  const std::string quoted = "\"" + std::string(text) + "\"";
  // The length is tested first, which keeps the two index reads inside the text.
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
    return Error{"not a date of the form YYYY-MM-DD: " + quoted};
  }
  const LocalDate date{digitsAt(text, 0, 4), digitsAt(text, 5, 2), digitsAt(text, 8, 2)};
  if (date.year < 0 || date.month < 0 || date.day < 0) {
    return Error{"not a date of the form YYYY-MM-DD: " + quoted};
  }
  if (date.month < 1 || date.month > 12) {
    return Error{"no month " + std::to_string(date.month) + " in the date " + quoted};
  }
  // The month check above has to come first, because daysInMonth does none. "2023-02-29" gets this
  // far and fails, as 29 is more than the 28 days of that February.
  if (date.day < 1 || date.day > daysInMonth(date.year, date.month)) {
    return Error{"no day " + std::to_string(date.day) + " in month " + std::to_string(date.month) +
                 " of " + std::to_string(date.year) + " in the date " + quoted};
  }
  return date;
}

std::string formatIsoDate(const LocalDate& date) {
  char text[32];
  std::snprintf(text, sizeof(text), "%04d-%02d-%02d", date.year, date.month, date.day);
  return text;
}

}  // namespace engine
