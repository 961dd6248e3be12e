#include "platform/net/address_key.h"

#include <gtest/gtest.h>

namespace NORV {
namespace {

TEST(AddressKey, AnIPv6AddressCountsByItsSlash64AndAnIPv4OneWhole) {
    const std::pair<const char*, const char*> cases[] = {
        {"203.0.113.7", "203.0.113.7"},
        {"127.0.0.1", "127.0.0.1"},
        // Every address that one home or phone may pick within its /64, however it is written.
        {"2001:db8:1:2:3:4:5:6", "2001:db8:1:2::/64"},
        {"2001:db8:1:2:ffff:ffff:ffff:ffff", "2001:db8:1:2::/64"},
        {"2001:DB8:1:2::9", "2001:db8:1:2::/64"},
        {"[2001:db8:1:2::9]", "2001:db8:1:2::/64"},
        {"2001:db8:1:3::9", "2001:db8:1:3::/64"},
        {"::1", "::/64"},
        {"fe80::1%eth0", "fe80::/64"},
        // A socket that takes both kinds names its IPv4 callers so: each is still its own.
        {"::ffff:203.0.113.7", "203.0.113.7"},
        {"::ffff:203.0.113.8", "203.0.113.8"},
        {"", ""},
        {"not an address", "not an address"},
    };
    for (const auto& [address, key] : cases) EXPECT_EQ(AddressKey(address), key) << address;
}

}  // namespace
}  // namespace NORV
