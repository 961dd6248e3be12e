#include "local_services/realtime/realtime_rules.h"

#include "local_services/backend/title_content.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {

DEFINE_JSON(InterestRules, (), (cellSize, maxViewsPerPlayer, maxBufferedCalls));
DEFINE_JSON(WantedRules, (),
            (baseHits, hitsPerStar, maxChasers, arrestWindowSeconds, alertRepeatSeconds, calmSeconds, secondsPerStar,
             hideoutDecayMultiplier, advertSeconds));
DEFINE_JSON(SpeedCameraSite, (), (position, heading));
DEFINE_JSON(PrisonPlan, (), (id, cells));
DEFINE_JSON(HideoutSite, (), (position, width, depth));
DEFINE_JSON(MapRules, (), (speedCameras, prisons, hideouts));
DEFINE_JSON(RealtimeRules, (),
            (snapshotsPerSecond, maxConnections, timeoutSeconds, approvalSeconds, handOffSeconds, maxPlayersPerGame,
             defaultPlayersPerGame, gameLifetimeDays, expiryWarningSeconds, defaultChallengeSeconds, interest, wanted,
             maps));

RealtimeRules RealtimeRules::Load(const TitleContent& title) {
    auto rules = LoadTuning<RealtimeRules>("tuning/game_server.json");
    const Json& wanted = title.Data("WantedSystem");
    if (!wanted.contains("wantedSystemPoints")) return rules;
    for (const Json& level : wanted.at("wantedSystemPoints")) {
        rules.wanted.starThresholds.push_back(level.at("maxHitPoints").get<int>());
    }
    std::ranges::sort(rules.wanted.starThresholds);
    if (!wanted.contains("drifterConfig") || !wanted.at("drifterConfig").contains("gainHitPoints")) return rules;
    for (const auto& [source, gain] : wanted.at("drifterConfig").at("gainHitPoints").items()) {
        rules.wanted.largestGain = std::max(rules.wanted.largestGain, gain.value("gainHitPoint", 0));
    }
    return rules;
}

}  // namespace NORV::LocalServices
