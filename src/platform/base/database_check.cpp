#include "platform/base/database_check.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/files.h"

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

/// Takes `bytes` back out of `sum`: the sum as it stood before they were added.
Sum Subtract(Sum sum, const unsigned char* bytes, std::size_t size, bool isBigEndian) {
    for (std::size_t at = size - size % 8; at >= 8; at -= 8) {
        sum.second -= Word(bytes + at - 4, isBigEndian) + sum.first;
        sum.first -= Word(bytes + at - 8, isBigEndian) + sum.second;
    }
    return sum;
}

/// The two words whose adding took the sum from `before` to `after`, as the sum reads them.
std::pair<std::uint32_t, std::uint32_t> WordsAdded(Sum before, Sum after) {
    return {after.first - before.first - before.second, after.second - before.second - after.first};
}

/// A field, stored big-endian, as a sum in the given order of words reads it; and back, the same way.
std::uint32_t AsWord(std::uint32_t field, bool isBigEndian) {
    if (isBigEndian) return field;
    return (field >> 24) | ((field >> 8) & 0xff00u) | ((field << 8) & 0xff0000u) | (field << 24);
}

/// The orders of words to try: the header's, or both when it no longer says.
std::span<const bool> Orders(std::optional<bool> isBigEndian) {
    static constexpr bool Both[] = {true, false};
    if (!isBigEndian) return Both;
    return std::span(*isBigEndian ? Both : Both + 1, 1);
}

/// How the frames of a log are laid out and summed, as its header gives it or as the frames show it was.
struct Layout {
    std::uint32_t pageSize = 0;
    std::array<unsigned char, 8> salts{};
    std::optional<bool> isBigEndian;
    /// The sum that the first frame reads on from: the header's own.
    Sum start;
    /// The highest page number that a frame can name: every page of the database is in its file or was written to
    /// the log since, and the page that holds the locks is in neither.
    std::uint64_t pageLimit = 0;

    /// Whether a frame's page number and database size are ones that the database can have, where two words of
    /// garbage are not.
    bool IsPlausible(std::uint32_t page, std::uint32_t pages) const {
        return page >= 1 && page <= pageLimit && pages <= pageLimit;
    }
};

/// Whether the frame holds what its writer wrote, read on from the sum before it, in either order of words when the
/// header no longer says which.
bool IsWhole(const unsigned char* frame, const Layout& layout, Sum before) {
    if (BigEndian(frame) == 0 || !std::ranges::equal(layout.salts, std::span(frame + 8, 8))) return false;
    for (const bool order : Orders(layout.isBigEndian)) {
        Sum sum = Add(before, frame, 8, order);
        sum = Add(sum, frame + FrameHeaderBytes, layout.pageSize, order);
        if (sum == StoredSum(frame + 16)) return true;
    }
    return false;
}

/// Whether the frame is whole after a frame whose header is garbled, sum and all, so that the sum it reads on from is
/// lost; if it is, the garbled frame's database size, which is not 0 where that frame ended a commit. Any sum before it
/// would fit its own, so the check lies in the garbled frame: taking the frame and the garbled one's page back out of
/// the frame's sum gives what the garbled header's page number and database size added to the sum before it. After a
/// whole frame they are a page and a size that the database can have; after a frame of garbage, or one that a crash
/// tore, they are two words at random.
std::optional<std::uint32_t> IsWholeAfterAGarbledHeader(const unsigned char* frame, const unsigned char* garbled,
                                                        const Layout& layout, Sum beforeGarbled) {
    if (BigEndian(frame) == 0 || !std::ranges::equal(layout.salts, std::span(frame + 8, 8))) return std::nullopt;
    for (const bool order : Orders(layout.isBigEndian)) {
        Sum sum = Subtract(StoredSum(frame + 16), frame + FrameHeaderBytes, layout.pageSize, order);
        sum = Subtract(sum, frame, 8, order);
        sum = Subtract(sum, garbled + FrameHeaderBytes, layout.pageSize, order);
        const auto [page, pages] = WordsAdded(beforeGarbled, sum);
        if (layout.IsPlausible(AsWord(page, order), AsWord(pages, order))) return AsWord(pages, order);
    }
    return std::nullopt;
}

/// What a log's header held, as its first frame shows it.
struct FirstHeader {
    std::uint32_t checkpoints = 0;
    /// The header's own sum, which the first frame reads on from.
    Sum sum;
};

/// The header that `frame`, the first of the log, was written under, found from the frame's own sum: taking the frame
/// and the header's salts back out of it leaves what its page size and count of checkpoints added to the sum of its
/// magic and version. Nothing when no header of the layout's page size and order of words gives the frame's sum, or
/// when the frame names a page that the database cannot have.
std::optional<FirstHeader> HeaderBefore(const unsigned char* frame, const Layout& layout) {
    const bool order = *layout.isBigEndian;
    if (!layout.IsPlausible(BigEndian(frame), BigEndian(frame + 4))) return std::nullopt;
    Sum header = Subtract(StoredSum(frame + 16), frame + FrameHeaderBytes, layout.pageSize, order);
    header = Subtract(header, frame, 8, order);
    const Sum beforeSalts = Subtract(header, layout.salts.data(), layout.salts.size(), order);
    const std::uint32_t magic = AsWord(LogMagic | (order ? 1u : 0u), order);
    const auto [pageSize, checkpoints] = WordsAdded({magic, magic + AsWord(LogVersion, order)}, beforeSalts);
    if (AsWord(pageSize, order) != layout.pageSize) return std::nullopt;
    return FirstHeader{AsWord(checkpoints, order), header};
}

/// What reading a log finds.
struct LogReading {
    /// The line that refuses it, when it is damaged.
    std::optional<std::string> damage;
    /// How many of its bytes, from its start, the database reads: every commit before the damage, if it is damaged.
    std::uint64_t keptBytes = 0;
    /// Where its own header is broken, the header that its first frame was written under, which reads them again.
    std::optional<std::array<unsigned char, LogHeaderBytes>> header;
};

/// Reads the log's frames under `layout`. What SQLite itself would read of the log goes up to the first frame that
/// fails its sum, and it drops every frame after it without a word; after a header that does not check out it reads
/// none. Each commit is flushed to the disk before it is answered, so a power cut, or a process killed as it writes,
/// can tear only the last commit, whose frames may reach the disk in any order: the break, and whole frames after it
/// that end that one commit with nothing whole written after it, as long as no broken frame before it shows that it
/// ended a commit of its own. Anything else whole after the break was committed, and so perhaps acknowledged, after the
/// damage: the log is refused rather than read up to it. After a broken header every commit is refused: the header is
/// flushed before the first frame under it is written. One pass, a frame at a time.
LogReading ReadFrames(const std::filesystem::path& log, const Layout& layout, bool isHeaderWhole) {
    std::ifstream in(log, std::ios::binary);
    in.seekg(LogHeaderBytes);
    const std::size_t frameBytes = FrameHeaderBytes + layout.pageSize;
    std::vector<unsigned char> frame(frameBytes), previous(frameBytes);
    bool isRead = isHeaderWhole;
    Sum read = layout.start, before = layout.start, beforePrevious = layout.start;
    int brokenFrame = isRead ? 0 : -1;
    std::uint64_t readFrames = 0;
    // The commit that ends whole after the break, and whether a frame after the break ended one before it.
    int tornCommit = 0;
    bool isCommitBroken = false;
    const auto damaged = [&](int commit) {
        const std::string broken = brokenFrame < 0 ? "its header" : fmt::format("frame {}", brokenFrame);
        return LogReading{fmt::format("{} is damaged ({} is broken, and frame {} after it ends a commit)", log.string(),
                                      broken, commit),
                          brokenFrame < 0 ? 0 : LogHeaderBytes + (brokenFrame - 1) * frameBytes};
    };
    for (int number = 1; in.read(reinterpret_cast<char*>(frame.data()), std::ssize(frame)); ++number) {
        if (isRead) {
            isRead = IsWhole(frame.data(), layout, read);
            if (isRead) {
                read = StoredSum(frame.data() + 16);
            } else {
                brokenFrame = number;
            }
        }
        if (!isRead) {
            const std::optional<std::uint32_t> garbledPages =
                number > 1 && number != brokenFrame
                    ? IsWholeAfterAGarbledHeader(frame.data(), previous.data(), layout, beforePrevious)
                    : std::nullopt;
            const bool isWhole = number != brokenFrame && (IsWhole(frame.data(), layout, before) || garbledPages);
            if (garbledPages && *garbledPages != 0) isCommitBroken = true;
            if (isWhole && tornCommit > 0) return damaged(tornCommit);
            if (isWhole && BigEndian(frame.data() + 4) != 0) {
                if (brokenFrame < 0 || isCommitBroken) return damaged(number);
                tornCommit = number;
            }
            // A broken frame whose header is whole names the database's size where it ended a commit.
            if (!isWhole && std::ranges::equal(layout.salts, std::span(frame.data() + 8, 8)) &&
                layout.IsPlausible(BigEndian(frame.data()), BigEndian(frame.data() + 4)) &&
                BigEndian(frame.data() + 4) != 0)
                isCommitBroken = true;
        }
        beforePrevious = before;
        before = StoredSum(frame.data() + 16);
        std::swap(frame, previous);
        if (isRead) ++readFrames;
    }
    return {.keptBytes = LogHeaderBytes + readFrames * frameBytes};
}

/// The header of a log of that layout and count of checkpoints, with its sum.
std::array<unsigned char, LogHeaderBytes> HeaderOf(const Layout& layout, std::uint32_t checkpoints) {
    std::array<unsigned char, LogHeaderBytes> header{};
    const auto put = [&](std::size_t at, std::uint32_t word) {
        for (int byte = 0; byte < 4; ++byte) header[at + byte] = static_cast<unsigned char>(word >> (24 - 8 * byte));
    };
    put(0, LogMagic | (*layout.isBigEndian ? 1u : 0u));
    put(4, LogVersion);
    put(8, layout.pageSize);
    put(12, checkpoints);
    std::copy(layout.salts.begin(), layout.salts.end(), header.begin() + 16);
    const Sum sum = Add({}, header.data(), 24, *layout.isBigEndian);
    put(24, sum.first);
    put(28, sum.second);
    return header;
}

bool IsPageSize(std::uint32_t size) {
    return size >= 512 && size <= 65536 && (size & (size - 1)) == 0;
}

LogReading ReadLog(const std::filesystem::path& log, std::uint64_t databaseBytes) {
    std::ifstream in(log, std::ios::binary);
    std::array<unsigned char, LogHeaderBytes> header{};
    if (!in.read(reinterpret_cast<char*>(header.data()), header.size())) return {};
    std::error_code unknown;
    const std::uintmax_t logBytes = std::filesystem::file_size(log, unknown);
    const auto pageLimit = [&](std::uint32_t pageSize) {
        return databaseBytes / pageSize + (unknown ? 0 : logBytes / (FrameHeaderBytes + pageSize)) + 2;
    };
    const std::uint32_t magic = BigEndian(header.data());
    Layout stated{.pageSize = BigEndian(header.data() + 8), .start = StoredSum(header.data() + 24)};
    std::copy_n(header.data() + 16, 8, stated.salts.begin());
    if ((magic & ~1u) == LogMagic) stated.isBigEndian = (magic & 1) != 0;
    if (stated.isBigEndian && IsPageSize(stated.pageSize) && BigEndian(header.data() + 4) == LogVersion &&
        Add({}, header.data(), 24, *stated.isBigEndian) == stated.start) {
        stated.pageLimit = pageLimit(stated.pageSize);
        return ReadFrames(log, stated, true);
    }

    // SQLite reads no frame after a header that does not check out, and starts as if the log were empty. When the
    // first frame was written under a whole header, though, that header lost fields that its frames still show: the
    // page size by where a frame ends, the salts, which every frame repeats, and the rest by the first frame's sum.
    // The log's count of checkpoints and first salt tell its own frames from those of the log before it started anew,
    // whose header had one checkpoint fewer and a first salt one less.
    std::vector<std::uint32_t> pageSizes;
    if (IsPageSize(stated.pageSize)) pageSizes.push_back(stated.pageSize);
    for (std::uint32_t size = 512; size <= 65536; size *= 2)
        if (size != stated.pageSize) pageSizes.push_back(size);
    const std::uint32_t checkpoints = BigEndian(header.data() + 12), firstSalt = BigEndian(header.data() + 16);
    for (const std::uint32_t pageSize : pageSizes) {
        std::vector<unsigned char> frame(FrameHeaderBytes + pageSize);
        in.clear();
        in.seekg(LogHeaderBytes);
        if (!in.read(reinterpret_cast<char*>(frame.data()), std::ssize(frame))) continue;
        Layout layout{.pageSize = pageSize, .pageLimit = pageLimit(pageSize)};
        std::copy_n(frame.data() + 8, 8, layout.salts.begin());
        for (const bool order : Orders(stated.isBigEndian)) {
            layout.isBigEndian = order;
            const std::optional<FirstHeader> written = HeaderBefore(frame.data(), layout);
            if (!written) continue;
            // The header was torn as it was written anew over the frames of the log before, which were all written
            // back to the database first.
            if (checkpoints == written->checkpoints + 1 || firstSalt == BigEndian(frame.data() + 8) + 1) return {};
            layout.start = written->sum;
            LogReading reading = ReadFrames(log, layout, false);
            if (reading.damage) {
                // What the frames read under the header that they were written under, rebuilt.
                reading.keptBytes = ReadFrames(log, layout, true).keptBytes;
                reading.header = HeaderOf(layout, written->checkpoints);
            }
            return reading;
        }
    }
    // No frame reads on from this header, yet a frame that repeats its salts may still end a commit after a broken one.
    for (const std::uint32_t pageSize : pageSizes) {
        Layout layout = stated;
        layout.pageSize = pageSize;
        layout.pageLimit = pageLimit(pageSize);
        if (LogReading reading = ReadFrames(log, layout, false); reading.damage) return reading;
    }
    return {};
}

/// What the log beside `file` holds, if there is one.
LogReading ReadLogOf(const std::filesystem::path& file) {
    std::error_code missing;
    const std::filesystem::path log = file.string() + "-wal";
    if (!std::filesystem::is_regular_file(log, missing)) return {};
    std::error_code unread;
    const std::uintmax_t databaseBytes = std::filesystem::file_size(file, unread);
    return ReadLog(log, unread ? 0 : databaseBytes);
}

}  // namespace

std::optional<std::string> DatabaseDamage(const std::filesystem::path& file) {
    if (const LogReading log = ReadLogOf(file); log.damage)
        return fmt::format(
            "{}; it is left as it is: start again with {} to set the whole log aside beside it and keep "
            "every commit that it holds before the damage, or restore it from a copy",
            *log.damage, KeepLogBeforeDamageOption);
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
    return file.string() + " is damaged (" + findings + "); it is left as it is: restore it from a copy";
}

std::optional<KeptLog> KeepLogBeforeDamage(const std::filesystem::path& file) {
    const LogReading reading = ReadLogOf(file);
    if (!reading.damage) return std::nullopt;
    const std::filesystem::path log = file.string() + "-wal";
    const std::optional<std::string> whole = Files::Read(log);
    if (!whole) throw std::runtime_error("Cannot read " + log.string());
    KeptLog kept{.setAside = log.string() + ".damaged", .keptBytes = reading.keptBytes, .wholeBytes = whole->size()};
    for (int copy = 2; std::filesystem::exists(kept.setAside); ++copy)
        kept.setAside = fmt::format("{}.damaged{}", log.string(), copy);
    // Both written whole or not at all, and flushed, the copy first: a cut meanwhile leaves the damaged log at worst.
    Files::WriteAtomically(kept.setAside, *whole, Files::Access::OwnerOnly);
    std::string before = whole->substr(0, kept.keptBytes);
    if (reading.header && before.size() >= LogHeaderBytes) std::ranges::copy(*reading.header, before.begin());
    Files::WriteAtomically(log, before, Files::Access::OwnerOnly);
    return kept;
}

}  // namespace NORV
