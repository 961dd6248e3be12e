#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace NORV {

/// An absolute address: "scheme://host[:port][/path][?query][#fragment]".
struct Url {
    /// Nothing for a relative address, and for one with spaces, control characters, backslashes or a user name, which
    /// programs disagree about.
    static std::optional<Url> Parse(std::string_view text);
    /// Percent-encodes all but letters, digits and "-._~".
    static std::string Escape(std::string_view text);

    bool IsWeb() const { return scheme == "http" || scheme == "https"; }

    /// Both in lower case.
    std::string scheme;
    std::string host;
    std::optional<int> port;
    std::string path;
    std::string query;
    std::string fragment;
};

}  // namespace NORV
