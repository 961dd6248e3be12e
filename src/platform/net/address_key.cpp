/*
 * Parses the text as IPv6 and prints it back in one standard form, so that different spellings of
 * an address share a key; plain IPv4 does not parse as IPv6 and returns unchanged.
 */
#include "platform/net/address_key.h"

#include <arpa/inet.h>

#include <cstring>

namespace NORV {

std::string AddressKey(std::string_view address) {
    std::string host(address.substr(0, address.find('%')));
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    in6_addr bytes{};
    if (inet_pton(AF_INET6, host.c_str(), &bytes) != 1) return std::string(address);
    if (IN6_IS_ADDR_V4MAPPED(&bytes)) {
        in_addr v4{};
        // The last 4 of the 16 bytes hold the IPv4 address.
        std::memcpy(&v4, &bytes.s6_addr[12], sizeof(v4));
        char text[INET_ADDRSTRLEN] = {};
        return inet_ntop(AF_INET, &v4, text, sizeof(text));
    }
    std::memset(&bytes.s6_addr[8], 0, 8);
    char text[INET6_ADDRSTRLEN] = {};
    return std::string(inet_ntop(AF_INET6, &bytes, text, sizeof(text))) + "/64";
}

}  // namespace NORV
