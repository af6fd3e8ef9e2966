/*
 * Gives the fixture's event classes their engine definitions and keeps one journal that lasts
 * across tests until cleared.
 */
#include "lorekit/spine_fixture.h"

ENGINE_DEFINE_CLASS(spine_test::RecordAction, "RecordAction")
ENGINE_DEFINE_CLASS(spine_test::GateTrigger, "GateTrigger")
ENGINE_DEFINE_CLASS(spine_test::ProbeAction, "ProbeAction")

namespace spine_test {

std::vector<std::string>& journal() {
  static std::vector<std::string> entries;
  return entries;
}

}  // namespace spine_test
