#pragma once

#include "chat_service/data/chat_line_rate.h"
#include "chat_service/server/network_user_manager.h"
#include "platform/base/rate_limit.h"

namespace NORV::Chat::Server {

/// Holds each player's lines to a pace, in each channel, party and private conversation apart, and drops the rest, so
/// that one player's flood reaches nobody while the others' lines go on.
class LinePace final : public ChatBase {
public:
    explicit LinePace(RateLimit rate)
        : m_Lines(rate, LongestForgivenDelaySeconds),
          m_AddressLines(AddressLineRate(rate), LongestForgivenDelaySeconds),
          m_AddressChannelBytes(AddressChannelRate(rate), LongestForgivenDelaySeconds) {}

    /// Whether the sender's line to that place (a channel's name, a party's id or a receiver's id) may go now. If not,
    /// the sender is told with a private refusal (12) that names the place.
    bool Allows(const NetworkUser& sender, std::string_view kind, const std::string& place);
    /// Whether one more line to that place may go from all the senders of the sender's address together, at
    /// `AddressLineRate`. If not, the sender is told as for his own pace.
    bool AllowsFromAddress(const NetworkUser& sender, std::string_view kind, const std::string& place);

    /// Whether a line of so many bytes may go to that channel from all the senders of the sender's address together,
    /// in all channels, at `AddressChannelRate`. If not, the sender is told as for his own pace.
    bool AllowsChannelBytesFromAddress(const NetworkUser& sender, const std::string& channel, size_t bytes);

private:
    bool Take(RateLimits& lines, const NetworkUser& sender, const std::string& place, const std::string& key,
              double cost = 1);

    RateLimits m_Lines;
    RateLimits m_AddressLines;
    RateLimits m_AddressChannelBytes;
};

/// The key under which limits per address count the user: his address, or himself when it is unknown.
std::string AddressKeyOf(const NetworkUser& user);

/// Whether one more may go under that key now, on the server's clock; if so, it is counted. If not, `retry` is called
/// once one could, for what waits to go then, the latest only.
bool TakeOrRetry(RateLimits& pace, const std::string& key, Action<> retry);

}  // namespace NORV::Chat::Server
