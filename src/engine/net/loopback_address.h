#pragma once

#include <string>

struct sockaddr;

namespace engine {

// 127.0.0.0/8, ::1, and 127.0.0.0/8 mapped into IPv6: addresses of this machine only.
bool isLoopbackAddress(const sockaddr* address);

// "192.0.2.7", "[2001:db8::1]": for messages.
std::string describeAddress(const sockaddr* address);

}  // namespace engine
