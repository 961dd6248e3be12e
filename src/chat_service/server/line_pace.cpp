#include "chat_service/server/line_pace.h"

#include "chat_service/data/chat_line_rate.h"
#include "platform/scene/time.h"

namespace NORV::Chat::Server {

bool LinePace::Allows(const NetworkUser& sender, std::string_view kind, const std::string& place) {
    // Lines that a player typed while the server was too busy to read them come together, and count as typed then.
    const double late = std::min(Network().BacklogSeconds(), LongestForgivenDelaySeconds);
    // The sender's id comes first and holds no line break, so no two senders share a bucket.
    if (m_Lines.Take(fmt::format("{}\n{}\n{}", sender.userId, kind, place), Time::UnscaledNow(), late)) return true;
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
