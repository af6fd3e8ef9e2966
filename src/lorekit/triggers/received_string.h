#pragma once

#include <optional>
#include <string>

namespace Brimwood::Lorekit {

// The latest trigger value a string trigger has received. It starts absent, which is not
// the same as empty: an absent value matches only an absent awaited string, and the awaited
// string of a script is always present, so a fresh trigger never passes on its own.
using ReceivedString = std::optional<std::string>;

// Keeps the latest value; a missing value changes nothing.
inline void receiveString(ReceivedString& received, const std::string* aObject) {
  if (aObject != nullptr) received = *aObject;
}

inline bool receivedMatches(const ReceivedString& received, const std::string& awaited) {
  return received.has_value() && *received == awaited;
}

}  // namespace Brimwood::Lorekit
