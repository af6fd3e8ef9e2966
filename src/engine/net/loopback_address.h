#pragma once

#include <string>
#include <string_view>

struct sockaddr;

namespace engine {

// 127.0.0.0/8, ::1, and 127.0.0.0/8 mapped into IPv6: addresses of this machine only.
bool isLoopbackAddress(const sockaddr* address);

// A URL's host that names this machine without asking a resolver: "localhost" (which
// libcurl answers itself) or a literal loopback address ("127.0.0.1", "[::1]").
bool isLoopbackHost(std::string_view host);

// "192.0.2.7", "[2001:db8::1]": for messages.
std::string describeAddress(const sockaddr* address);

}  // namespace engine
