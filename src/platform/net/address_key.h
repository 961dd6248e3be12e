#pragma once

// What a limit per address counts a caller by:
//
//     newPlayers.Take(AddressKey(remoteAddress));
//
// An IPv4 address is one home, café or carrier's gateway, and counts whole. An IPv6 address counts by its first 64
// bits: a home or a phone is given a whole /64, and picks a new address within it as often as it likes, so that each
// address of it counted apart would multiply its share. An IPv4 address written as IPv6 (::ffff:a.b.c.d), as a socket
// that takes both kinds names its IPv4 callers, counts as that IPv4 address.

#include <string>
#include <string_view>

namespace NORV {

/// "203.0.113.7" as it is; "2001:db8:1:2:3:4:5:6" as "2001:db8:1:2::/64"; "::ffff:203.0.113.7" as "203.0.113.7". A
/// link-local address's zone ("%eth0") is left out. A text that is no IP address, the empty one included, is its own
/// key.
std::string AddressKey(std::string_view address);

}  // namespace NORV
