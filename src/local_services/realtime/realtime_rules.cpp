/*
 * Assembles the rules of the realtime servers from two sources: the tuning file and the title
 * data. The JSON definitions name the fields read from the file; the star thresholds, star
 * sources, stop timers and undercover rank are not among them, and Load fills these from the title
 * data afterwards. Load reads the file first, since it yields the whole object that the later
 * steps add to.
 */
#include "local_services/realtime/realtime_rules.h"

#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_progression.h"
#include "local_services/backend/title_content.h"
#include "platform/base/json_record.h"

namespace NORV::LocalServices {

DEFINE_JSON(InterestRules, (),
            (cellSize, maxViewsPerPlayer, maxBufferedCalls, maxBufferedCallBytes, maxGameBufferedCallBytes));
// starThresholds and starSources are left out on purpose of this list: they come from the title
// data, so entries for them in the tuning file have no effect here.
DEFINE_JSON(WantedRules, (),
            (baseHits, hitsPerStar, maxChasers, arrestWindowSeconds, alertRepeatSeconds, calmSeconds, secondsPerStar,
             hideoutDecayMultiplier, advertSeconds));
DEFINE_JSON(SpeedCameraSite, (), (position, heading));
DEFINE_JSON(PrisonPlan, (), (id, cells, jailPoint));
DEFINE_JSON(HideoutSite, (), (position, width, depth));
DEFINE_JSON(PropSite, (), (kind, position));
DEFINE_JSON(MapRules, (), (speedCameras, prisons, hideouts, props));
DEFINE_JSON(RealtimeRules, (),
            (snapshotsPerSecond, maxConnections, timeoutSeconds, approvalSeconds, handOffSeconds, keptPlaceSeconds,
             maxPlayersPerGame, defaultPlayersPerGame, gameLifetimeDays, expiryWarningSeconds, defaultChallengeSeconds,
             interest, wanted, maps));

namespace {

/// Each timer lasts what the games are told to ask for it, whatever a game asks.
StopTimerRules StopTimersOf(const TitleContent& title) {
    using Velkor::InteractionTimerType;
    // The empty handler lets loading go on past a reported error instead of logging it here.
    const auto config = FromJsonTree<Velkor::GameCareerConfig>(title.Data(Velkor::Constant::GameCareerConfig),
                                                               {.onError = [](const JsonError&) {}});
    const Velkor::PoliceCareer& police = config.policeCareer;
    StopTimerRules rules{.escortSecondsPerMetre = std::max(police.secondsToEscortPerMeter, 0.0f),
                         .riskPointThreshold = config.drifterCareer.riskPointThreshold};
    // The first entry spells out std::pair so that the compiler can deduce the list's type; the
    // others can then be bare braces. The clamp keeps each timer within 16 unsigned bits: -5
    // becomes 0, and 70000 becomes 65535.
    for (const auto& [type, seconds] :
         {std::pair{InteractionTimerType::StopDrifterTimer, police.stopDrifterTimer},
          {InteractionTimerType::AskForIdTimer, police.askForIdTimer},
          {InteractionTimerType::ShowIdTimer, config.drifterCareer.showIdTimer},
          {InteractionTimerType::ArrestOrReleaseDrifterTimer, police.arrestOrReleaseTimer},
          {InteractionTimerType::MakeDrifterSitInCarTimer, police.makeDrifterSitInCarTimer},
          {InteractionTimerType::PostJailCooldown, police.interactionCooldownDuration}})
        rules.seconds[static_cast<uint8_t>(type)] = std::clamp(seconds, 0, 0xFFFF);
    return rules;
}

}  // namespace

RealtimeRules RealtimeRules::Load(const TitleContent& title) {
    auto rules = LoadTuning<RealtimeRules>("tuning/game_server.json");
    rules.stopTimers = StopTimersOf(title);
    rules.undercoverRank = FromJsonTree<Velkor::GameCareerConfig>(title.Data(Velkor::Constant::GameCareerConfig),
                                                                  {.onError = [](const JsonError&) {}})
                               .policeCareer.minLevelForSecretPolice;
    const Json& wanted = title.Data("WantedSystem");
    // Without points there are no star sources either, even if drifterConfig is present; the
    // timers and the rank set above are kept.
    if (!wanted.contains("wantedSystemPoints")) return rules;
    for (const Json& level : wanted.at("wantedSystemPoints")) {
        rules.wanted.starThresholds.push_back(level.at("maxHitPoints").get<int>());
    }
    // The thresholds must ascend whatever order the title data lists them in: 300, 100, 200
    // becomes 100, 200, 300.
    std::ranges::sort(rules.wanted.starThresholds);
    if (!wanted.contains("drifterConfig") || !wanted.at("drifterConfig").contains("gainHitPoints")) return rules;
    for (const auto& [source, gain] : wanted.at("drifterConfig").at("gainHitPoints").items()) {
        // A missing number counts as 0, so a source without gainHitPoint is still listed but adds
        // nothing.
        rules.wanted.starSources.push_back({.name = source,
                                            .gain = gain.value("gainHitPoint", 0),
                                            .coolDownSeconds = gain.value("hitCoolDownInSec", 0.0),
                                            .maxStars = gain.value("maxHitForStar", 0)});
    }
    return rules;
}

}  // namespace NORV::LocalServices
