/*
 * Parses the title data that comes with a login result and puts it into the assets of several
 * features. Each key is read independently, so a bad entry does not stop the ones after it.
 */
#include "backend/services/title_data_service.h"

#include "backend/data/backend_events.h"
#include "car/garage/data/car_engine.h"
#include "core/data/title_configs.h"
#include "economy/data/reward_event_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "gameplay/missions/data/challenge_data.h"
#include "social/data/profile_badge_data.h"
#include "ui/data/social_media_data.h"

namespace NORV::Velkor {
namespace {

/// Returns whether `target` was replaced.
template <class T>
bool Read(const TextMap& titleData, const char* key, T& target) {
    const std::string* text = titleData.Find(key);
    if (!text) return false;
    std::string fault;
    // Parsing goes into a temporary value, so a faulty text cannot leave the target half filled.
    // An absent key returns earlier without a log entry; only unreadable text is reported.
    std::optional<T> value = TryFromJson<T>(*text, &fault);
    if (!value) Log::Error("The title data {} cannot be read: {}", key, fault);
    if (value) target = std::move(*value);
    return value.has_value();
}

}  // namespace

void TitleDataService::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this,
                                                      [](const LoginResult& result) { SetData(result.TitleData); });
}

void TitleDataService::SetData(const TextMap& titleData) {
    // The wheel is read into a local first because its asset must take the data through
    // `Initialize`, which runs only if the key could be read.
    if (SpinWheelDataConfig wheel; Read(titleData, "SpinWheelData", wheel.spinWheelTitleData)) {
        Asset<SpinWheelData>()->Initialize(std::move(wheel));
    }
    Read(titleData, "FailedStackData", Asset<FailedStackTitleData>()->Value());
    Read(titleData, "LevelData", Asset<GameLevelsScriptableData>()->Value());
    Read(titleData, "ChallengeRewards", Asset<ChallengeRewardsData>()->Value());
    Read(titleData, "LoadingTagLines", Asset<LoadingTagLineData>()->Value());
    Read(titleData, "SocialMediaConfig", Asset<SocialMediaData>()->Value());
    // Only this member is replaced; the rest of the asset's value stays as it is. The same holds
    // for the badges below.
    Read(titleData, "MysteriousFalconData", Asset<MysteriousFalconData>()->Value().mysteriousFalconConfig);
    Read(titleData, "ProfileBadgeData", Asset<ProfileBadgeData>()->Value().badges);
}

}  // namespace NORV::Velkor
