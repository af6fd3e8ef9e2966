#include "engine/net/web_url.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

std::string lowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

bool isSchemeChar(unsigned char c) {
  return std::isalnum(c) || c == '+' || c == '-' || c == '.';
}

Error refused(std::string_view url, std::string_view why) {
  return Error{"refused \"" + std::string(url) + "\": " + std::string(why)};
}

// The host of "user:password@host:port", with brackets kept for an IPv6 literal.
std::string_view hostOf(std::string_view authority) {
  // The last '@' counts, so one inside the password does not cut the host short.
  if (const auto at = authority.rfind('@'); at != std::string_view::npos) {
    authority.remove_prefix(at + 1);
  }
  // An IPv6 literal has colons of its own, so it must be handled before the port is cut off. A
  // missing bracket gives an empty host, which parseWebUrl refuses.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    return close == std::string_view::npos ? std::string_view{} : authority.substr(0, close + 1);
  }
  return authority.substr(0, authority.find(':'));
}

}  // namespace

Result<WebUrl> parseWebUrl(std::string_view url) {
  const auto colon = url.find(':');
  // Without a colon this is the whole text; the npos test below rejects it.
  const std::string_view scheme = url.substr(0, colon);
  const bool wellFormedScheme =
      colon != std::string_view::npos && !scheme.empty() &&
      std::isalpha(static_cast<unsigned char>(scheme.front())) &&
      std::all_of(scheme.begin(), scheme.end(), [](unsigned char c) { return isSchemeChar(c); });
  if (!wellFormedScheme) return refused(url, "it has no scheme; only http and https are allowed");

  WebUrl parts{lowerCase(scheme), {}, {}};
  if (parts.scheme != "http" && parts.scheme != "https") {
    return refused(url, "scheme \"" + parts.scheme + "\" is not allowed; only http and https are");
  }

  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return refused(url, "it has no host");
  rest.remove_prefix(2);
  const auto authorityEnd = rest.find_first_of("/?#");
  parts.host = lowerCase(hostOf(rest.substr(0, authorityEnd)));
  if (parts.host.empty()) return refused(url, "it has no host");

  rest = authorityEnd == std::string_view::npos ? std::string_view{} : rest.substr(authorityEnd);
  parts.path = std::string(rest.substr(0, rest.find_first_of("?#")));
  if (parts.path.empty()) parts.path = "/";
  return parts;
}

}  // namespace engine
