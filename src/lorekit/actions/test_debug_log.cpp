/*
 * Writes the stored message to the log each time DoEnable runs, leaving the sequence untouched.
 */
#include "lorekit/actions/test_debug_log.h"

#include "engine/log/log.h"

ENGINE_DEFINE_CLASS(Brimwood::Lorekit::TestDebugLog, "Brimwood.Lorekit.TestDebugLog")

namespace Brimwood::Lorekit {

void TestDebugLog::DoEnable(LorekitSequence&) {
  log().info(message);
}

}  // namespace Brimwood::Lorekit
