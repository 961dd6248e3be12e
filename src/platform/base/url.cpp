/*
 * Splits an absolute URL into its parts and escapes text for use in one. Parse cuts from the back,
 * fragment, query, path, then port, until only the host is left, and gives nothing if a check
 * fails.
 */
#include "platform/base/url.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

#include "platform/base/text.h"

namespace NORV {
namespace {

constexpr auto None = std::string_view::npos;
constexpr int MaxPort = 65535;

// isalnum is undefined for negative values, hence the cast.
bool IsAlphanumericOr(char c, std::string_view others) {
    return std::isalnum(static_cast<unsigned char>(c)) || others.find(c) != None;
}

bool IsMadeOf(std::string_view text, std::string_view others) {
    return !text.empty() && std::ranges::all_of(text, [&](char c) { return IsAlphanumericOr(c, others); });
}

/// Cuts off and returns what follows the first `mark`.
std::string TakeAfter(std::string_view& text, char mark) {
    const size_t at = text.find(mark);
    if (at == None) return {};
    return std::string(std::exchange(text, text.substr(0, at)).substr(at + 1));
}

}  // namespace

std::optional<Url> Url::Parse(std::string_view text) {
    if (std::ranges::any_of(text, [](unsigned char c) { return c <= ' ' || c == '\\'; })) return std::nullopt;
    const size_t schemeEnd = text.find("://");
    if (schemeEnd == None || !IsMadeOf(text.substr(0, schemeEnd), "+-.")) return std::nullopt;

    Url url;
    url.scheme = ToLower(text.substr(0, schemeEnd));
    text.remove_prefix(schemeEnd + 3);
    // The order matters: a '?' behind the '#' belongs to the fragment, and a '/' behind the '?' to
    // the query.
    url.fragment = TakeAfter(text, '#');
    url.query = TakeAfter(text, '?');
    url.path = "/" + TakeAfter(text, '/');
    // In "[::1]" the last colon is part of the address; in "[::1]:8080" it starts the port.
    if (const size_t colon = text.rfind(':'); colon != None && !text.ends_with(']')) {
        url.port = ParseInt(text.substr(colon + 1));
        if (!url.port || *url.port < 0 || *url.port > MaxPort) return std::nullopt;
        text = text.substr(0, colon);
    }
    const bool isIpv6 = text.starts_with('[') && text.ends_with(']');
    if (!IsMadeOf(text, isIpv6 ? "[]:." : "-._")) return std::nullopt;
    url.host = ToLower(text);
    return url;
}

// Works byte by byte, so "é" becomes "%C3%A9". It escapes '/' and '&' as well, so it is for a
// single part, not a whole URL.
std::string Url::Escape(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
        escaped += IsAlphanumericOr(c, "-._~") ? std::string(1, c) : fmt::format("%{:02X}", static_cast<uint8_t>(c));
    }
    return escaped;
}

}  // namespace NORV
