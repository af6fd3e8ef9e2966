/*
 * Decides from socket addresses or from URL hosts, without any name lookup, whether they mean this
 * machine, and formats addresses for messages.
 */
#include "engine/net/loopback_address.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>

namespace engine {

bool isLoopbackAddress(const sockaddr* address) {
  if (address == nullptr) return false;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    return (ntohl(v4->sin_addr.s_addr) >> 24) == 127;
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    if (IN6_IS_ADDR_LOOPBACK(&v6->sin6_addr)) return true;
    return IN6_IS_ADDR_V4MAPPED(&v6->sin6_addr) && v6->sin6_addr.s6_addr[12] == 127;
  }
  return false;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost") return true;
  if (host.size() >= 2 && host.front() == '[' && host.back() == ']') {
    // inet_pton needs a terminated string, which a string_view does not promise; "[::1]" is copied
    // as "::1".
    const std::string literal(host.substr(1, host.size() - 2));
    sockaddr_in6 v6{};
    v6.sin6_family = AF_INET6;
    return inet_pton(AF_INET6, literal.c_str(), &v6.sin6_addr) == 1 &&
           isLoopbackAddress(reinterpret_cast<const sockaddr*>(&v6));
  }
  // Only the dotted form of four numbers: inet_aton's shorter forms ("127.1") are names to
  // curl's resolver on some systems.
  const std::string literal(host);
  sockaddr_in v4{};
  v4.sin_family = AF_INET;
  return inet_pton(AF_INET, literal.c_str(), &v4.sin_addr) == 1 &&
         isLoopbackAddress(reinterpret_cast<const sockaddr*>(&v4));
}

std::string describeAddress(const sockaddr* address) {
  // Sized for the longest IPv6 text, so IPv4 fits too.
  char text[INET6_ADDRSTRLEN] = {};
  if (address == nullptr) return "an unknown address";
  if (address->sa_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in*>(address)->sin_addr, text, sizeof text);
    return text;
  }
  if (address->sa_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, text,
              sizeof text);
    return std::string("[") + text + "]";
  }
  return "an address of family " + std::to_string(address->sa_family);
}

}  // namespace engine
