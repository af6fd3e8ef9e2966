#pragma once

#include <optional>
#include <string>

#include "lorekit/trigger_interest.h"

namespace Brimwood::Lorekit {

// The latest trigger value a string trigger has received. It starts absent, which is not
// the same as empty: an absent value matches only an absent awaited string, and the awaited
// string of a script is always present, so a fresh trigger never passes on its own.
//
// A trigger that does not hold its awaited value is not handed other values by a broadcast
// (they would leave it failing, see receivedInterest), so what it holds then may be an
// older value that does not match either.
using ReceivedString = std::optional<std::string>;

// Keeps the latest value; a missing value changes nothing.
inline void receiveString(ReceivedString& received, const std::string* aObject) {
  if (aObject == nullptr || received == *aObject) return;
  received = *aObject;
  triggerInterestChanged();
}

// Makes the trigger hold the empty value, as its reset does.
inline void clearReceivedString(ReceivedString& received) {
  received = std::string();
  triggerInterestChanged();
}

inline bool receivedMatches(const ReceivedString& received, const std::string& awaited) {
  return received.has_value() && *received == awaited;
}

// Holding its awaited value, a trigger passes, and any other value would make it fail:
// every value counts. Otherwise only the awaited value changes the outcome.
inline TriggerInterest receivedInterest(const ReceivedString& received,
                                        const std::string& awaited) {
  return receivedMatches(received, awaited) ? TriggerInterest::every()
                                            : TriggerInterest::one(awaited);
}

}  // namespace Brimwood::Lorekit
