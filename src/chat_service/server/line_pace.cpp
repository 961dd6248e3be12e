#include "chat_service/server/line_pace.h"

#include <chrono>

#include "chat_service/data/chat_line_rate.h"

namespace NORV::Chat::Server {

bool LinePace::Allows(const NetworkUser& sender, std::string_view kind, const std::string& place) {
    // The sender's id comes first and holds no line break, so no two senders share a bucket.
    return Take(m_Lines, sender, place, fmt::format("{}\n{}\n{}", sender.userId, kind, place));
}

std::string AddressKeyOf(const NetworkUser& user) {
    // An address holds no space.
    return user.address.empty() ? "sender " + user.userId : user.address;
}

bool LinePace::AllowsFromAddress(const NetworkUser& sender, std::string_view kind, const std::string& place) {
    // An address holds no line break.
    return Take(m_AddressLines, sender, place, fmt::format("{}\n{}\n{}", AddressKeyOf(sender), kind, place));
}

bool LinePace::AllowsChannelBytesFromAddress(const NetworkUser& sender, const std::string& channel, size_t bytes) {
    return Take(m_AddressChannelBytes, sender, channel, AddressKeyOf(sender), static_cast<double>(bytes));
}

bool LinePace::Take(RateLimits& lines, const NetworkUser& sender, const std::string& place, const std::string& key,
                    double cost) {
    // Lines that a player typed while the server was too busy to read them come together, and count as typed then.
    const double late = std::min(Network().BacklogSeconds(), LongestForgivenDelaySeconds);
    // By the clock as the line is dealt with, not the frame's: a server behind a crowd deals with seconds of lines in
    // one frame, and a clock that stood still meanwhile would give nothing back between a sender's lines.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (lines.Take(key, now, late, cost)) return true;
    SendUnnamedMessage(sender.clientId, PrivateMessageRefused{place, SendingTooFastReason});
    return false;
}

bool TakeOrRetry(RateLimits& pace, const std::string& key, Action<> retry) {
    const double now = Time::UnscaledNow();
    if (pace.Take(key, now)) return true;
    CallAfter(pace.WaitSeconds(key, now), std::move(retry), TimeKind::Real);
    return false;
}

}  // namespace NORV::Chat::Server
