#pragma once
/// The career feature's shared state, and the channels through which screens and gameplay reach its manager.

#include "core/data/scriptable_data.h"
#include "gameplay/career/data/career_config.h"
#include "gameplay/career/data/career_progression.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class CareerAbility;
class CarProperties;
class GameServerCareerNetworkSync;
class ICareerMessageSender;
struct PlayerAbilityData;
struct UpgradePromotionOrReduceTimeResult;

enum class ActivitySoundType {
    Player_Gain_XP = 0,
    Player_Lose_XP = 1,
    Jail_SlideGate_Open = 2,
    Jail_SlideGate_Close = 3,
    Jail_Gate_Open = 4,
    Jail_Gate_Close = 5,
    Cop_Ask_for_License = 6,
    Arrest_Handcuff = 7,
    Drifter_entering_cop_car = 8,
    Cam_Broke = 9,
    Cam_Fixed = 10
};

namespace CareerSounds {
/// One event for every `ActivitySoundType`, chosen by its parameter "Enum Value".
inline constexpr char Activity[] = "event:/Career/Activity";
inline constexpr char Bank[] = "Career";
}  // namespace CareerSounds

struct PlayerCareerConfig {
    CareerType GetCareerType() const { return playerCareerProgression->GetCareerType(); }

    /// Never null: a `NoneCareerProgression` until a career is known.
    CareerProgressionPtr playerCareerProgression = std::make_shared<NoneCareerProgression>();
    std::vector<std::shared_ptr<PlayerAbilityData>> playerAbilityProgresses;
    bool isRequestedForPromotion = false;
    bool isInvestigationOngoing = false;
};

struct CareerConfig {
    GameCareerConfig gameCareerConfig;
    PlayerCareerConfig playerCareerConfig;
    /// The catalogue keys of sprites.
    OrderedMap<CareerType, std::string> careerIcons;
    std::vector<std::shared_ptr<CareerAbility>> abilities;
};

struct NearbyPlayerData {
    std::string playerId;
    Ref<SceneObject> playerTransform;
};

struct ReduceTimeOrPromoteCompleteArgs {
    bool isTimeReduce = false;
    bool isPromotionComplete = false;
    /// Null on failure.
    Action<const UpgradePromotionOrReduceTimeResult*> responseAction;
};

class CareerData : public BaseScriptableData<CareerConfig> {
public:
    /// Success, and on failure a text for the player.
    using Response = Action<bool, const std::string&>;

    CareerType GetActiveCareerType() const { return Value().playerCareerConfig.GetCareerType(); }
    CareerType GetOppositeCareer() const { return CareerUtil::Opposite(GetActiveCareerType()); }
    /// Rank 1 and no experience while the player has no career.
    PlayerCareerProgression& Progression() const { return *Value().playerCareerConfig.playerCareerProgression; }
    /// The tuning of the player's career; null without one.
    const Career* ActiveCareer() const { return Value().gameCareerConfig.Find(GetActiveCareerType()); }

    template <class T>
    T* GetPlayerProgression() const {
        return dynamic_cast<T*>(&Progression());
    }

    template <class T>
    T* GetCareerAbility() const {
        for (const auto& ability : Value().abilities) {
            if (T* match = dynamic_cast<T*>(ability.get())) return match;
        }
        return nullptr;
    }

    bool IsInvestigationOngoing() const { return Value().playerCareerConfig.isInvestigationOngoing; }
    void SetInvestigationState(bool isOngoing) { Value().playerCareerConfig.isInvestigationOngoing = isOngoing; }

    /// The hits that stop a drifter whose engine has this level.
    int GetHitCounter(int engineLevel) const;
    /// Counts one hit. The name and the requirement are those of the first.
    void AddPlayerInHitData(uint8_t actorId, const std::string& playerName, int hitsRequiredToStopDrifter);
    void ResetDamageCounter(uint8_t actorId, bool shouldInvokeEvent);
    /// Expires counters once a second, until none is left.
    Routine ResetDamageCounterRoutine(Action<> onComplete);

    /// At sign-in and after each choice; with `None` when the player has no career.
    Multicast<CareerType> onPlayerCareerInitialized;
    /// Once the career's rank has arrived.
    Multicast<CareerType> onPlayerCareerPostInitialized;
    Multicast<CareerType, const Response&> onCareerSelection;
    /// Not for a player's first choice.
    Multicast<CareerType> onCareerSwitched;
    Multicast<const Response&> requestForPromotion;
    Multicast<const ReduceTimeOrPromoteCompleteArgs&> reduceTimeOrCompletePromotion;
    /// The rank, and whether it rose.
    Multicast<int, bool> onCareerRankChange;
    /// The experience, and whether to show the progress.
    Multicast<int, bool> onCareerXpChange;
    Multicast<Ref<GameServerCareerNetworkSync>> cacheGameServerCareerNetworkSync;
    /// The same sync, as what the role controllers send through.
    Multicast<Ref<ICareerMessageSender>> cacheCareerMessageSender;
    Multicast<Ref<CarProperties>> cacheCarProperties;
    Multicast<const std::vector<NearbyPlayerData>&> nearbyDetectedPlayers;
    Multicast<bool> onIdentityRevealed;
    Multicast<> handleSpeedCamActivity;
    Multicast<ActivitySoundType> playActivitySound;
    /// The player, the waypoints, and whether to mark the last of them.
    Multicast<Ref<SceneObject>, const std::vector<Ref<SceneObject>>&, bool> updateNavigationArrow;
    Multicast<> stopNavigationArrow;
};

}  // namespace NORV::Velkor
