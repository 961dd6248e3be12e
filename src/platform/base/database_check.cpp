#include "platform/base/database_check.h"

#include <sqlite3.h>

#include <memory>

namespace NORV {

std::optional<std::string> DatabaseDamage(const std::filesystem::path& file) {
    std::error_code missing;
    if (!std::filesystem::is_regular_file(file, missing) || std::filesystem::file_size(file, missing) == 0 || missing)
        return std::nullopt;
    sqlite3* opened = nullptr;
    const int status = sqlite3_open_v2(file.c_str(), &opened, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> handle(opened, sqlite3_close);
    if (status != SQLITE_OK) return std::nullopt;

    std::string findings;
    const auto collect = [](void* text, int, char** values, char**) {
        auto& found = *static_cast<std::string*>(text);
        if (found.size() < 500) found += std::string(found.empty() ? "" : "; ") + (values[0] ? values[0] : "");
        return 0;
    };
    if (const int checked = sqlite3_exec(handle.get(), "PRAGMA quick_check(5)", collect, &findings, nullptr);
        checked != SQLITE_OK) {
        // Only what the pages hold says that they are damaged: a lock or a folder that cannot be written is no damage.
        const int kind = checked & 0xff;
        if (kind != SQLITE_CORRUPT && kind != SQLITE_NOTADB) return std::nullopt;
        findings = sqlite3_errmsg(handle.get());
    }
    if (findings == "ok") return std::nullopt;
    return file.string() + " is damaged (" + findings +
           "); it is left as it is: restore it from a copy, or move it away to start afresh";
}

}  // namespace NORV
