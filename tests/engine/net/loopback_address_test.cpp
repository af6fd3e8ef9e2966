/*
 * Checks which addresses and host names count as this machine, and that a client with loopbackOnly
 * set keeps to them. Two tests run tables through the address and host functions without a server.
 * The other two send requests from such a client to a LoopbackServer, polling until they end: one
 * expects refusals for foreign names, asked for directly or reached by a redirect, and the other a
 * normal answer.
 */
#include "engine/net/loopback_address.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>
#include <utility>

#include "engine/net/curl_http_client.h"
#include "engine/net/loopback_server.h"
#include "engine/net/poll_until.h"
#include "engine/net/recording_resolver.h"

namespace {

// Storage large enough and aligned for either address family. get() points into the object, so the
// object must outlive the pointer.
struct AnyAddress {
  sockaddr_storage storage{};
  const sockaddr* get() const { return reinterpret_cast<const sockaddr*>(&storage); }
};

AnyAddress parse(const std::string& text) {
  AnyAddress a;
  if (text.find(':') == std::string::npos) {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&a.storage);
    v4->sin_family = AF_INET;
    EXPECT_EQ(inet_pton(AF_INET, text.c_str(), &v4->sin_addr), 1) << text;
  } else {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&a.storage);
    v6->sin6_family = AF_INET6;
    EXPECT_EQ(inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr), 1) << text;
  }
  return a;
}

TEST(LoopbackAddress, OnlyAddressesOfThisMachineCount) {
  struct Case {
    const char* address;
    bool loopback;
    const char* shown;
  };
  const Case cases[] = {
      {"127.0.0.1", true, "127.0.0.1"},
      {"127.255.0.9", true, "127.255.0.9"},
      {"::1", true, "[::1]"},
      {"::ffff:127.0.0.1", true, "[::ffff:127.0.0.1]"},
      {"128.0.0.1", false, "128.0.0.1"},
      {"10.0.0.1", false, "10.0.0.1"},
      {"192.0.2.7", false, "192.0.2.7"},
      {"::ffff:10.0.0.1", false, "[::ffff:10.0.0.1]"},
      {"2001:db8::1", false, "[2001:db8::1]"},
      {"::", false, "[::]"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const AnyAddress a = parse(c.address);
    EXPECT_EQ(engine::isLoopbackAddress(a.get()), c.loopback);
    EXPECT_EQ(engine::describeAddress(a.get()), c.shown);
  }
  EXPECT_FALSE(engine::isLoopbackAddress(nullptr));
}

TEST(LoopbackAddress, OnlyHostsThatNeedNoLookupNameThisMachine) {
  // Hosts are written as in a URL, so "[::1]" counts and a bare "::1" does not. Names must match
  // whole, which rules out "localhost.example", and the short form "127.1" is not taken for
  // 127.0.0.1.
  const std::pair<const char*, bool> cases[] = {
      {"localhost", true},
      {"127.0.0.1", true},
      {"127.9.8.7", true},
      {"[::1]", true},
      {"[::ffff:127.0.0.1]", true},
      {"localhost.example", false},
      {"127.1", false},
      {"128.0.0.1", false},
      {"[2001:db8::1]", false},
      {"::1", false},
      {"", false},
      {"example.com", false},
  };
  for (const auto& [host, loopback] : cases)
    EXPECT_EQ(engine::isLoopbackHost(host), loopback) << host;
}

TEST(LoopbackAddress, ALoopbackOnlyClientLooksUpNoOtherName) {
  net_test::LoopbackServer server;
  ASSERT_TRUE(server.isRunning());
  engine::HttpSettings settings;
  settings.loopbackOnly = true;
  engine::CurlHttpClient client(settings);
  // Empties the list of names looked up, so that the loop at the end judges this test's requests
  // alone.
  net_test::forgetNamesLookedUp();
  const auto direct = client.get("http://lorekit-probe.invalid/list.json");
  // The first step is on this machine and allowed; the redirect leads to a foreign name, which
  // must be refused in turn.
  const auto redirected = client.get(server.url("/elsewhere"));
  const std::string local = "http://localhost:" + server.url("").substr(17) + "/hello";
  const auto byName = client.get(local);
  ASSERT_TRUE(net_test::pollUntil(client, [&] { return client.transfersInFlight() == 0; }));

  EXPECT_EQ(direct->error(),
            "refused to look up lorekit-probe.invalid for http://lorekit-probe.invalid/list.json: "
            "only this machine may be reached");
  EXPECT_EQ(redirected->error(), "refused to look up lorekit-elsewhere.invalid for " +
                                     server.url("/elsewhere") +
                                     ": only this machine may be reached");
  EXPECT_TRUE(byName->succeeded()) << local << ": " << byName->error();
  // A failed lookup of a .invalid name would also end in an error, so the list is what shows that
  // none was tried.
  for (const std::string& name : net_test::namesLookedUp())
    EXPECT_EQ(name.find(".invalid"), std::string::npos) << name;
}

TEST(LoopbackAddress, ALoopbackOnlyClientStillReachesThisMachine) {
  net_test::LoopbackServer server;
  ASSERT_TRUE(server.isRunning());
  engine::HttpSettings settings;
  settings.loopbackOnly = true;
  engine::CurlHttpClient client(settings);
  const auto request = client.get(server.url("/moved"));
  ASSERT_TRUE(net_test::pollUntil(client, [&] { return request->isDone(); }));
  ASSERT_TRUE(request->succeeded()) << request->error();
  EXPECT_EQ(request->text(), "hello, world");
}

}  // namespace
