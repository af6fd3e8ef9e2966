#pragma once

// Every name the process asks the system's resolver for, in order. The test binary defines
// getaddrinfo itself (tests/engine/net/recording_resolver.cpp) and exports it, so libcurl,
// loaded at run time, looks names up through it; each lookup is recorded and then passed on
// to the C library's.

#include <string>
#include <vector>

namespace net_test {

std::vector<std::string> namesLookedUp();
void forgetNamesLookedUp();

}  // namespace net_test
