#pragma once

/// The lightest shared state: one value that changes often and is read everywhere. Nothing is notified or stored.

#include <string>
#include <utility>

#include "platform/base/date_time.h"
#include "platform/base/text_format.h"
#include "platform/scene/data_asset.h"

namespace NORV {

template <class T>
class BaseVariable : public DataAsset {
public:
    T& Value() { return m_Value; }
    const T& Value() const { return m_Value; }
    operator const T&() const { return m_Value; }
    /// Another variable may be given; its value is copied once.
    void SetValue(const T& value) { m_Value = value; }
    std::string ToString() const { return ToText(m_Value); }

private:
    T m_Value{};
};

class BoolVariable : public BaseVariable<bool> {};
class IntVariable : public BaseVariable<int> {};

/// `Asset<DateTimeVariable>` without a key is the game's "now", in UTC, which follows the server's clock.
class DateTimeVariable : public BaseVariable<DateTime> {
protected:
    void OnLoad() override { SetValue(DateTime::UtcNow()); }
};

}  // namespace NORV
