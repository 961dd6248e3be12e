/*
 * Runs one read of a login value and logs its errors.
 */
#include "backend/data/login_payload.h"

#include "platform/base/log.h"

namespace NORV::Velkor {

void Detail::ReadLoginValue(std::string_view key, JsonVisitor<const JsonReadOptions&> read) {
    const auto report = [key](const JsonError& error) {
        Log::Error("Could not read all of \"{}\": {}", key, error.what());
    };
    try {
        read({.onError = report});
    } catch (const JsonError& error) {
        // Reached when the whole read fails; the JsonError stops here instead of reaching the
        // caller.
        report(error);
    }
}

}  // namespace NORV::Velkor
