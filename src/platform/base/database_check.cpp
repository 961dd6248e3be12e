#include "platform/base/database_check.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <vector>

namespace NORV {
namespace {

/// The log's header: a magic number whose last bit gives the order of the words its sums read, the format's
/// version, the page size, a count of checkpoints, two salts and the sum of the 24 bytes before it.
constexpr std::size_t LogHeaderBytes = 32;
/// Before each page: its number, the database's size in pages when the frame ends a commit (0 otherwise), the two
/// salts of the header it was written under, and the sum of every frame up to and with this one.
constexpr std::size_t FrameHeaderBytes = 24;
constexpr std::uint32_t LogMagic = 0x377f0682, LogVersion = 3007000;

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) | (std::uint32_t{bytes[2]} << 8) |
           bytes[3];
}

std::uint32_t Word(const unsigned char* bytes, bool isBigEndian) {
    return isBigEndian ? BigEndian(bytes)
                       : (std::uint32_t{bytes[3]} << 24) | (std::uint32_t{bytes[2]} << 16) |
                             (std::uint32_t{bytes[1]} << 8) | bytes[0];
}

/// The log's running sum: two words, each pair of words read adding into both.
struct Sum {
    std::uint32_t first = 0, second = 0;
    bool operator==(const Sum&) const = default;
};

Sum Add(Sum sum, const unsigned char* bytes, std::size_t size, bool isBigEndian) {
    for (std::size_t at = 0; at + 8 <= size; at += 8) {
        sum.first += Word(bytes + at, isBigEndian) + sum.second;
        sum.second += Word(bytes + at + 4, isBigEndian) + sum.first;
    }
    return sum;
}

Sum StoredSum(const unsigned char* bytes) {
    return {BigEndian(bytes), BigEndian(bytes + 4)};
}

/// Whether the frame holds what its writer wrote, read on from the sum before it, in either order of words when the
/// header no longer says which.
bool IsWhole(const unsigned char* frame, std::size_t pageSize, Sum before, const unsigned char* salts,
             std::optional<bool> isBigEndian) {
    if (BigEndian(frame) == 0 || !std::equal(salts, salts + 8, frame + 8)) return false;
    for (const bool order : {true, false}) {
        if (isBigEndian && *isBigEndian != order) continue;
        Sum sum = Add(before, frame, 8, order);
        sum = Add(sum, frame + FrameHeaderBytes, pageSize, order);
        if (sum == StoredSum(frame + 16)) return true;
    }
    return false;
}

/// What SQLite itself would read of the log goes up to the first frame that fails its sum, and it drops every frame
/// after it without a word. That is the normal end of a log whose writer was killed during its last write, where
/// nothing after the torn frame was committed. A frame that ends a commit and is whole after a broken one, though,
/// was committed, and so perhaps acknowledged, after the damage: the log is refused rather than read up to it.
std::optional<std::string> LogDamage(const std::filesystem::path& log) {
    std::ifstream in(log, std::ios::binary);
    std::array<unsigned char, LogHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return std::nullopt;
    const std::uint32_t magic = BigEndian(header.data());
    const std::uint32_t pageSize = BigEndian(header.data() + 8);
    const bool isPageSize = pageSize >= 512 && pageSize <= 65536 && (pageSize & (pageSize - 1)) == 0;
    // A header so garbled that its page size is lost leaves no frame to find.
    if (!isPageSize) return std::nullopt;
    std::optional<bool> isBigEndian;
    if ((magic & ~1u) == LogMagic) isBigEndian = (magic & 1) != 0;
    const unsigned char* salts = header.data() + 16;
    const Sum headerSum = StoredSum(header.data() + 24);
    bool isRead = isBigEndian && BigEndian(header.data() + 4) == LogVersion &&
                  Add({}, header.data(), 24, *isBigEndian) == headerSum;

    std::vector<unsigned char> frame(FrameHeaderBytes + pageSize);
    Sum read = headerSum, before = headerSum;
    int brokenFrame = isRead ? 0 : -1;
    for (int number = 1; in.read(reinterpret_cast<char*>(frame.data()), std::ssize(frame)); ++number) {
        const Sum stored = StoredSum(frame.data() + 16);
        if (isRead) {
            isRead = IsWhole(frame.data(), pageSize, read, salts, isBigEndian);
            if (isRead) {
                read = stored;
            } else {
                brokenFrame = number;
            }
        } else if (BigEndian(frame.data() + 4) != 0 && IsWhole(frame.data(), pageSize, before, salts, isBigEndian)) {
            const std::string broken = brokenFrame < 0 ? "its header" : fmt::format("frame {}", brokenFrame);
            return fmt::format("{} is damaged ({} is broken, and frame {} after it ends a commit)", log.string(),
                               broken, number);
        }
        before = stored;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> DatabaseDamage(const std::filesystem::path& file) {
    constexpr char Keep[] = "; it is left as it is: restore it from a copy, or move it away to start afresh";
    std::error_code missing;
    const std::filesystem::path log = file.string() + "-wal";
    if (std::filesystem::is_regular_file(log, missing)) {
        if (std::optional<std::string> damage = LogDamage(log)) return *damage + Keep;
    }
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
    // The whole check, not the quick one: an index that points at the wrong row reads as whole page by page, and
    // would serve one player's row, or a sign-in's, as another's.
    if (const int checked = sqlite3_exec(handle.get(), "PRAGMA integrity_check(5)", collect, &findings, nullptr);
        checked != SQLITE_OK) {
        // Only what the pages hold says that they are damaged: a lock or a folder that cannot be written is no damage.
        const int kind = checked & 0xff;
        if (kind != SQLITE_CORRUPT && kind != SQLITE_NOTADB) return std::nullopt;
        findings = sqlite3_errmsg(handle.get());
    }
    if (findings == "ok") return std::nullopt;
    return file.string() + " is damaged (" + findings + ")" + Keep;
}

}  // namespace NORV
