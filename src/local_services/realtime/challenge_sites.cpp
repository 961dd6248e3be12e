/*
 * Reads the maps' challenge slots into one table on first use and derives from it how soon a
 * challenge could be decided. A caller that knows the map takes its sites and measures one against
 * the target in play. One that knows just the kind and slot id gets the minimum over the maps, a
 * bound that holds whichever map it is.
 */
#include "local_services/realtime/challenge_sites.h"

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>

#include "gameplay/missions/data/challenge_data.h"
#include "local_services/backend/play_bounds.h"
#include "platform/base/enum_names.h"
#include "platform/base/json.h"

namespace NORV::LocalServices {
namespace {

// The first call fills the table and nothing writes to it afterwards, so references into it stay
// good. If filling it throws, the static stays unset and the next call reads the file again.
const std::map<std::string, std::vector<ChallengeSite>>& Maps() {
    static const auto maps = [] {
        const auto tuning = LoadTuning<Json>("tuning/challenge_slots.json");
        std::map<std::string, std::vector<ChallengeSite>> sites;
        const auto point = [](const Json& xz) { return Vector2(xz.at(0).get<float>(), xz.at(1).get<float>()); };
        for (const auto& [map, slots] : tuning.items()) {
            for (const Json& slot : slots) {
                const auto kind = ParseEnum<Velkor::ChallengeModeType>(slot.at("kind").get<std::string>());
                if (!kind) throw std::invalid_argument("challenge_slots.json: no kind " + slot.at("kind").dump());
                // A map gets its entry with its first slot, so one listed without slots looks the
                // same as one not listed.
                ChallengeSite& site = sites[map].emplace_back();
                site.slotId = slot.at("slotId").get<uint8_t>();
                site.kind = static_cast<uint8_t>(*kind);
                site.maxTime = slot.at("maxTime").get<int>();
                site.target = point(slot.at("target"));
                for (const Json& candidate : slot.value("targets", Json::array()))
                    site.targets.push_back(point(candidate));
                site.reach = slot.value("reach", 10.f);
                for (const Json& spawn : slot.value("spawns", Json::array())) site.spawns.push_back(point(spawn));
            }
        }
        return sites;
    }();
    return maps;
}

}  // namespace

const std::vector<ChallengeSite>& ChallengeSitesOf(const std::string& environment) {
    static const std::vector<ChallengeSite> none;
    const auto found = Maps().find(environment);
    return found == Maps().end() ? none : found->second;
}

double LeastRacingSeconds(const ChallengeSite& site, Vector2 target) {
    // With a maxTime of 64 this gives (64 - 4) / 2 = 30 seconds; a maxTime within the countdown
    // gives 0.
    if (site.kind == static_cast<uint8_t>(Velkor::ChallengeModeType::DriftPoint))
        return std::max(site.maxTime - ChallengeCountDownSeconds, 0.0) / 2;
    // A slot without starts of its own has the cars start anywhere: nothing bounds its race.
    double metres = site.spawns.empty() ? 0 : std::numeric_limits<double>::max();
    // The nearest start decides: starts 510 and 600 metres away with a reach of 10 leave 500
    // metres. A start already within reach gives a negative distance, which the return raises to
    // 0.
    for (const Vector2& spawn : site.spawns) metres = std::min<double>(metres, Distance(spawn, target) - site.reach);
    return std::max(metres, 0.0) / PlayBounds::Game().carMetresPerSecond;
}

double LeastRacingSeconds(uint8_t kind, int slotId) {
    std::optional<double> ofSlot, ofKind;
    const auto least = [](std::optional<double>& held, double seconds) {
        held = std::min(held.value_or(seconds), seconds);
    };
    for (const auto& [map, sites] : Maps()) {
        for (const ChallengeSite& site : sites) {
            if (site.kind != kind) continue;
            // A random point may end at any of its candidates.
            std::vector<Vector2> targets = site.targets;
            if (targets.empty()) targets.push_back(site.target);
            for (const Vector2& target : targets) {
                const double seconds = LeastRacingSeconds(site, target);
                least(ofKind, seconds);
                if (site.slotId == slotId) least(ofSlot, seconds);
            }
        }
    }
    // If the slot id yields 12 and 9 on two maps and another slot of the kind yields 7, the answer
    // is 9; an id found on no map gets 7.
    return ofSlot.value_or(ofKind.value_or(0));
}

double LeastChallengeSeconds(uint8_t kind, int slotId, double fallback) {
    std::optional<double> ofSlot, ofKind;
    for (const auto& [map, sites] : Maps()) {
        for (const ChallengeSite& site : sites) {
            if (site.kind != kind) continue;
            ofKind = std::min<double>(ofKind.value_or(site.maxTime), site.maxTime);
            if (site.slotId == slotId) ofSlot = std::min<double>(ofSlot.value_or(site.maxTime), site.maxTime);
        }
    }
    return ofSlot.value_or(ofKind.value_or(fallback));
}

}  // namespace NORV::LocalServices
