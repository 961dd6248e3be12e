#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/base/json.h"

namespace NORV::LocalServices {

/// A lobby's room filter, such as "C0='' AND C1='1' AND C2='CityMap'". It is parsed into a tree and matched against
/// a room's lobby properties; nothing of it is ever run. Comparisons are =, != (or <>), <, <=, >, >=, between a
/// property and a quoted text ('' inside stands for one quote) or a number; they join with AND, OR, NOT and
/// brackets. A property that the room does not show compares false, as an unknown value would. Numbers compare as
/// numbers when both sides read as one.
class RoomFilter {
public:
    /// Throws std::invalid_argument, naming the place, when the text is not a filter. An empty text matches all.
    static RoomFilter Parse(std::string_view text);

    bool Matches(const Json& properties) const;

    struct Node;

private:
    std::shared_ptr<const Node> m_Root;
};

}  // namespace NORV::LocalServices
