#pragma once
/// The player's own state in a career. Its JSON is the display properties of the career's inventory item; everything
/// else here is in-play state that the role controllers and the screens share.

#include <memory>

#include "backend/data/player_tag_data.h"
#include "gameplay/career/data/career_type.h"
#include "platform/base/date_time.h"
#include "platform/base/delegate.h"
#include "platform/base/json.h"

namespace NORV {
class SceneObject;
}
namespace NORV::RealtimeMultiplayer {
class NetworkPlayer;
}

namespace NORV::Velkor {

enum class InteractionTimerType : uint8_t {
    None = 0,
    StopDrifterTimer = 1,
    AskForIdTimer = 2,
    ShowIdTimer = 3,
    ArrestOrReleaseDrifterTimer = 4,
    MakeDrifterSitInCarTimer = 5,
    EscortToJailTimer = 6,
    PostJailCooldown = 7
};

/// Metres from an officer's car or character to the drifter's within which he may stop it or hold it for its ID. The
/// game server allows a little more, for the delay of what it sees.
inline constexpr float StopReachMetres = 50;

/// One officer's hits on a drifter.
struct HitData {
    int hitCounter = 0;
    std::string playerName;
    DateTime resetAt;
    int hitsRequiredToStopDrifter = 0;
};

struct DrifterArrestRecord {
    std::string policeBackendId;
    int64_t releaseAtTicks = 0;
};
DECLARE_JSON(DrifterArrestRecord);

/// The licence, real or fake, that a stopped drifter shows.
struct LicenseIdData {
    std::string playerName;
    std::string accountCreated;
    int numberOfTimesStopped = 0;
    int driftPoints = 0;
    int highestSpeed = 0;
    bool isPlayerRisky = false;
    bool isRealIdShown = false;
    std::string drifterBackendId;
    PlayerTagData playerTag;
    std::string profileAvatarUrl;
};
DECLARE_JSON(LicenseIdData);

struct PlayerCareerProgression {
    virtual ~PlayerCareerProgression() = default;
    virtual CareerType GetCareerType() const = 0;

    bool isActive = false;
    /// When the promotion wait ends; 0 or less without one.
    int64_t promotionCompleteTicks = 0;
    /// In ticks.
    int64_t activatedAt = 0;

    std::optional<DateTime> rankUpdatedTime;
    int currentRank = 1;
    /// Gathered within the current rank.
    int rankXp = 0;
    /// By the other player's actor id.
    OrderedMap<uint8_t, HitData> hitData;
    Multicast<> updateInHitDataAction;
    Multicast<uint8_t> removeInHitDataAction;
    Multicast<> disableDamageCounterUI;
};
DECLARE_JSON(PlayerCareerProgression);

struct NoneCareerProgression : PlayerCareerProgression {
    CareerType GetCareerType() const override { return CareerType::None; }
};

struct DrifterCareerProgression : PlayerCareerProgression {
    CareerType GetCareerType() const override { return CareerType::Drifter; }

    std::optional<DrifterArrestRecord> arrestRecord;

    bool isInJail = false;
    int numberOfTimesStopped = 0;
    bool drifterIgnoredFakeId = false;
    bool isDrifterArrestedInCurrentSession = false;
    uint8_t currentlyUnderInvestigationActorId = 0;
    std::string currentlyInvestigatingPoliceBackendId;
    /// The police's registry entry as it was when it asked for the ID; readable after it has left.
    std::shared_ptr<const RealtimeMultiplayer::NetworkPlayer> currentlyInvestigatingPoliceNetworkPlayer;
    uint16_t currentInteractionTimerId = 0;
    InteractionTimerType currentInteractionTimerType = InteractionTimerType::None;

    Multicast<> onDrifterStopped;
    Multicast<> onDisableDrifterControls;
    Multicast<> onUnfreezeDrifter;
    Multicast<bool, const DrifterArrestRecord&> onEscortDrifterToJail;
    Multicast<const Action<bool>&> showIdPopupAction;
    Multicast<const Action<bool>&> onForceFakeIdUsed;
    Multicast<const Action<bool>&> onFakeIdAbilityUsed;
    Multicast<> onReleaseFromJail;
    Multicast<> onDrifterArrested;
    Multicast<const DrifterArrestRecord&, int> onPlayerArreseted;
    Multicast<const DrifterArrestRecord&, int> checkAndUpdatePlayerInJail;
    /// The wanted chase has caught the drifter: the back-end's record of its sentence. The jail asks the game server
    /// for its cell.
    Multicast<const DrifterArrestRecord&> onWantedPlayerCaught;
    Multicast<const Action<bool>&> onMiniGameWon;
    Multicast<> drifterSitInCar;
    Multicast<const Action<bool>&> onPayMoneyToGetReleased;
    Multicast<InteractionTimerType> onInteractionTimerExpire;
};
DECLARE_JSON(DrifterCareerProgression);

struct PoliceCareerProgression : PlayerCareerProgression {
    CareerType GetCareerType() const override { return CareerType::Police; }

    bool isTutorialRunning = false;
    uint8_t currentlyInvestigatingDrifterActorId = 0;
    std::string currentlyInvestigatingDrifterBackendId;
    /// The drifter's registry entry as it was when it was chosen; readable after it has left.
    std::shared_ptr<const RealtimeMultiplayer::NetworkPlayer> currentlyInvestigatingDrifterNetworkPlayer;
    bool disableAskForId = false;
    bool shouldAddCooldownOnDrifter = false;
    bool isPaymentRequiredForEscort = false;
    uint16_t currentInteractionTimerId = 0;
    InteractionTimerType currentInteractionTimerType = InteractionTimerType::None;
    std::optional<LicenseIdData> currentLicenseIdData;

    Multicast<const std::string&> onIncreaseDamageCounter;
    /// The drifter's name, and the seconds left to stop them.
    Multicast<const std::string&, uint16_t> onNotifyPoliceAboutCanStopDrifter;
    Multicast<bool, const Action<bool, uint16_t>&> onStopDrifter;
    Multicast<const std::vector<std::string>&, const Action<bool>&> onAskForId;
    /// The answer says whether to arrest, and whether that must be paid for.
    Multicast<const LicenseIdData&, const Action<bool, bool>&, const Action<>&> checkIdPopupAction;
    Multicast<> onDrifterArrested;
    Multicast<const Action<bool, int>&> onMakeDrifterSitInCar;
    Multicast<> onReachAtPoliceStation;
    Multicast<Ref<SceneObject>> OnSetPoliceJailPoint;
    Multicast<> onStopTimer;
    Multicast<> onBribeSuccess;
    Multicast<InteractionTimerType> onInteractionTimerExpire;
    Multicast<const Action<>&> onCheckReachedAtPrison;
    /// The drifter's actor id; the answer is the cell.
    Multicast<uint8_t, const Action<uint8_t>&> onCheckReachedAtJailPoint;
    Multicast<> investigationOverForPolice;
    Multicast<> showCooldownMessageForPolice;
};
DECLARE_JSON(PoliceCareerProgression);

using CareerProgressionPtr = std::shared_ptr<PlayerCareerProgression>;

/// Reads a career item's display properties as that career's progression. Null JSON gives a new, inactive one.
CareerProgressionPtr ReadCareerProgression(CareerType career, const Json& displayProperties);
Json WriteCareerProgression(const CareerProgressionPtr& progression);

}  // namespace NORV::Velkor
