#pragma once
/// Reads the JSON values of a login result. A member, element or entry that cannot be read is logged and skipped, and
/// the rest is kept. The result is empty when the key is absent or its value is unreadable as a whole.

#include "platform/backend_client/records.h"

namespace NORV::Velkor {

namespace Detail {
/// Runs `read` with options that log, and logs its failure too.
void ReadLoginValue(std::string_view key, JsonVisitor<const JsonReadOptions&> read);
}  // namespace Detail

template <class T>
std::optional<T> ReadLoginValue(std::string_view key, const std::string* text) {
    std::optional<T> value;
    if (text) Detail::ReadLoginValue(key, [&](const JsonReadOptions& options) { value = FromJson<T>(*text, options); });
    return value;
}

template <class T>
std::optional<T> ReadTitleData(const LoginResult& login, std::string_view key) {
    return ReadLoginValue<T>(key, login.TitleData.Find(key));
}

/// From the login's `UserData` or `ReadOnlyData`.
template <class T>
std::optional<T> ReadPlayerData(const DataRecords& records, std::string_view key) {
    const DataRecord* record = records.Find(key);
    return ReadLoginValue<T>(key, record ? &record->Value : nullptr);
}

}  // namespace NORV::Velkor
