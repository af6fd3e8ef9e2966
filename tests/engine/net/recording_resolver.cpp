/*
 * Puts its own getaddrinfo in front of the C library's: a call adds the node name to a
 * mutex-guarded list, then goes on to the next definition, while tests read or clear that list.
 */
#include "engine/net/recording_resolver.h"

#include <dlfcn.h>
#include <netdb.h>

#include <mutex>

namespace {

std::mutex& namesMutex() {
  static std::mutex mutex;
  return mutex;
}

std::vector<std::string>& names() {
  static std::vector<std::string> recorded;
  return recorded;
}

}  // namespace

namespace net_test {

std::vector<std::string> namesLookedUp() {
  std::lock_guard lock(namesMutex());
  return names();
}

void forgetNamesLookedUp() {
  std::lock_guard lock(namesMutex());
  names().clear();
}

}  // namespace net_test

// libcurl's resolver thread calls this one, as the executable's own definition comes first.
extern "C" int getaddrinfo(const char* node, const char* service, const addrinfo* hints,
                           addrinfo** result) {
  using Lookup = int (*)(const char*, const char*, const addrinfo*, addrinfo**);
  // RTLD_NEXT skips this very definition; a plain lookup could find it again and recurse without
  // end.
  static const auto next = reinterpret_cast<Lookup>(dlsym(RTLD_NEXT, "getaddrinfo"));
  {
    // Released before the lookup, which may block for long.
    std::lock_guard lock(namesMutex());
    names().push_back(node != nullptr ? node : "");
  }
  return next(node, service, hints, result);
}
