#include "platform/base/rate_limit.h"

#include <algorithm>
#include <limits>

#include "platform/base/json_record.h"

namespace NORV {

DEFINE_JSON(RateLimit, (), (burst, perSecond));

double RateLimits::TokensAt(const Bucket& bucket, double nowSeconds, double most) const {
    return std::min(most, bucket.tokens + std::max(0.0, nowSeconds - bucket.at) * m_Limit.perSecond);
}

bool RateLimits::Take(const std::string& key, double nowSeconds, double lateSeconds, double cost) {
    return Draw(key, nowSeconds, lateSeconds, cost);
}

bool RateLimits::TakeCost(const std::string& key, double nowSeconds, double cost) {
    return Draw(key, nowSeconds, 0, cost);
}

double RateLimits::WaitSeconds(const std::string& key, double nowSeconds, double cost) const {
    const auto bucket = m_Buckets.find(key);
    const double tokens =
        bucket == m_Buckets.end() ? m_Limit.burst : TokensAt(bucket->second, nowSeconds, m_Limit.burst);
    if (tokens >= cost) return 0;
    return m_Limit.perSecond > 0 ? (cost - tokens) / m_Limit.perSecond : std::numeric_limits<double>::infinity();
}

bool RateLimits::Draw(const std::string& key, double nowSeconds, double lateSeconds, double cost) {
    // A bucket fills up again within this time, so looking more often would find nothing to forget.
    const double refillSeconds = m_Limit.perSecond > 0 ? m_Limit.burst / m_Limit.perSecond : 60;
    if (nowSeconds - m_ForgottenAt >= refillSeconds) ForgetFullBuckets(nowSeconds);

    const double late = std::clamp(lateSeconds, 0.0, m_LongestLateSeconds);
    // A key without a bucket has been full since before any wait.
    Bucket& bucket = m_Buckets.try_emplace(key, Bucket{m_Limit.burst, nowSeconds - late}).first->second;
    const double most = m_Limit.burst + late * m_Limit.perSecond;
    bucket = {TokensAt(bucket, nowSeconds, most), std::max(bucket.at, nowSeconds)};
    if (bucket.tokens < cost) return false;
    bucket.tokens -= cost;
    return true;
}

void RateLimits::ForgetFullBuckets(double nowSeconds) {
    m_ForgottenAt = nowSeconds;
    // A new bucket counts as full for as long as a late one may have waited, so this one must have been full as long.
    std::erase_if(m_Buckets, [&](const auto& entry) {
        const Bucket& bucket = entry.second;
        if (bucket.tokens >= m_Limit.burst) return bucket.at <= nowSeconds - m_LongestLateSeconds;
        if (m_Limit.perSecond <= 0) return false;
        const double fullSince = bucket.at + (m_Limit.burst - bucket.tokens) / m_Limit.perSecond;
        return fullSince <= nowSeconds - m_LongestLateSeconds;
    });
}

}  // namespace NORV
