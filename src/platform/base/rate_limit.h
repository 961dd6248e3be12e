#pragma once

// A pace for what a person does by hand, such as lines of chat: a burst at once, then a steady rate. One table of
// buckets serves a whole server, each bucket under a key that names who does it and where.
//
//     RateLimits lines({.burst = 10, .perSecond = 1});
//     if (!lines.Take(senderId + "\n" + channel, nowSeconds)) return Refuse(sender, "too fast");

#include <cstddef>
#include <string>
#include <unordered_map>

#include "platform/base/json.h"

namespace NORV {

struct RateLimit {
    /// How many may go at once, from rest.
    double burst = 10;
    /// How many come back each second, up to the burst.
    double perSecond = 1;
};
DECLARE_JSON(RateLimit);

/// Token buckets by key, on a clock in seconds that only moves forward. A bucket that has filled up again is
/// forgotten, so the table holds only the keys used lately. Call it from one thread only.
class RateLimits {
public:
    /// `longestLateSeconds` is the most that a Take's `lateSeconds` will be: a bucket is forgotten only once it has
    /// been full for that long besides, so that a late one under a key forgotten meanwhile draws on no more than the
    /// bucket held.
    explicit RateLimits(RateLimit limit, double longestLateSeconds = 0)
        : m_Limit(limit), m_LongestLateSeconds(longestLateSeconds) {}

    /// Whether one more may go under that key now; if so, it is counted. One that may have waited up to `lateSeconds`
    /// on the counter's own side (a server that reads late) may also draw on what that wait would have brought back
    /// beyond the burst, so that what the delay bunched up is not refused for it. At most `longestLateSeconds` of it
    /// counts. A `cost` other than one counts as so many (a size such as bytes).
    bool Take(const std::string& key, double nowSeconds, double lateSeconds = 0, double cost = 1);
    /// Whether `cost` more (a size such as bytes) may go under that key now; if so, they are counted. A cost beyond
    /// the burst never goes.
    bool TakeCost(const std::string& key, double nowSeconds, double cost);
    /// How long until `cost` more could go under that key, in seconds; 0 when they could now.
    double WaitSeconds(const std::string& key, double nowSeconds, double cost = 1) const;
    /// Keys remembered now.
    size_t Size() const { return m_Buckets.size(); }

private:
    struct Bucket {
        double tokens = 0;
        /// When `tokens` was counted, in seconds.
        double at = 0;
    };

    double TokensAt(const Bucket& bucket, double nowSeconds, double most) const;
    bool Draw(const std::string& key, double nowSeconds, double lateSeconds, double cost);
    void ForgetFullBuckets(double nowSeconds);

    RateLimit m_Limit;
    double m_LongestLateSeconds = 0;
    std::unordered_map<std::string, Bucket> m_Buckets;
    double m_ForgottenAt = 0;
};

}  // namespace NORV
