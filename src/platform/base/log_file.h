#pragma once

// The bound of the log's file. A server's clients can have it log a line for each thing they send, for as long as it
// runs, so the file never grows without end: one that passes its bound becomes the previous run's file, and a new one
// begins.
//
//     Log::OpenFile(folder / "server.log", 4096);   // a test's small bound; Log::OpenFile(path) takes the default

#include <cstdint>
#include <filesystem>

namespace NORV::Log {

/// The bound that `OpenFile(path)` sets.
inline constexpr uintmax_t MostFileBytes = 64 << 20;

/// As `OpenFile(path)`, with a file of at most about `mostBytes`, and the previous one of as many beside it.
void OpenFile(const std::filesystem::path& path, uintmax_t mostBytes);

}  // namespace NORV::Log
