#pragma once
/// The short path of reward steps that leads a new player into the careers. A step is completed, then claimed.

#include <array>
#include <memory>

#include "core/data/event_channel.h"
#include "core/data/scriptable_data.h"
#include "platform/backend_client/items.h"

namespace NORV::Velkor {

class CarConfiguration;

struct CareerOnBoardingRewardAction {
    virtual ~CareerOnBoardingRewardAction() = default;
    virtual bool CanCompleteAction(const CareerOnBoardingRewardAction&) const { return true; }
    bool CanClaimAction() const { return isCompleted; }
    /// As the title data spells it, or else the class's own.
    std::string ActionType() const;

    std::string type;
    std::vector<InventoryItem> rewards;
    std::string imageUrl;
    OrderedMap<std::string, std::string> titleLocalize;
    OrderedMap<std::string, std::string> descriptionLocalize;

    // Not in JSON.
    bool isCompleted = false;
    bool isClaimed = false;
};
DECLARE_JSON(CareerOnBoardingRewardAction);

/// Completes when the career rank has passed `requiredLevel`.
struct LevelCareerOnBoardingRewardAction : CareerOnBoardingRewardAction {
    bool CanCompleteAction(const CareerOnBoardingRewardAction& argument) const override;

    int requiredLevel = 0;
    /// Not in JSON.
    int currentRank = 0;
};
DECLARE_JSON(LevelCareerOnBoardingRewardAction);

struct FirstCareerOnBoardingAction : CareerOnBoardingRewardAction {};
DECLARE_JSON(FirstCareerOnBoardingAction);
struct SecondCareerOnBoardingAction : CareerOnBoardingRewardAction {};
DECLARE_JSON(SecondCareerOnBoardingAction);
struct ThirdCareerOnBoardingAction : CareerOnBoardingRewardAction {};
DECLARE_JSON(ThirdCareerOnBoardingAction);
struct FourthCareerOnBoardingAction : LevelCareerOnBoardingRewardAction {};
DECLARE_JSON(FourthCareerOnBoardingAction);
struct FifthCareerOnBoardingAction : LevelCareerOnBoardingRewardAction {};
DECLARE_JSON(FifthCareerOnBoardingAction);

using CareerOnBoardingStep = std::shared_ptr<CareerOnBoardingRewardAction>;

struct CareerOnBoardingReward {
    std::vector<InventoryItem> randomRewards;
    std::vector<CareerOnBoardingStep> onBoardingActions;
    /// Not in JSON.
    bool isOnBoardingCompleted = false;
};
DECLARE_JSON(CareerOnBoardingReward);

struct PlayerCareerOnBoardingAction {
    std::string type;
    bool isCompleted = false;
    bool isClaimed = false;
    std::string claimedItemId;
};
DECLARE_JSON(PlayerCareerOnBoardingAction);

struct PlayerCareerOnBoardingData {
    bool isOnBoardingCompleted = false;
    std::vector<PlayerCareerOnBoardingAction> playerProgress;
};
DECLARE_JSON(PlayerCareerOnBoardingData);

struct CareerOnBoardingRewardData {
    /// Both ask the configured step of exactly this class; false when there is none.
    bool CanCompleteAction(const CareerOnBoardingRewardAction& step) const;
    bool CanClaimAction(const CareerOnBoardingRewardAction& step) const;
    /// Marks the configured steps as the player's progress says.
    void ApplyPlayerProgress();

    /// It has no steps when the title data offers no path.
    CareerOnBoardingReward gameOnBoardingConfig;
    PlayerCareerOnBoardingData playerOnBoardingConfig;
};

class CareerOnBoardingRewardScriptableData : public BaseScriptableData<CareerOnBoardingRewardData> {
public:
    /// A step was completed or claimed.
    Multicast<> onStepsChanged;
};

struct CareerOnBoardingData {
    int currentProgressPathIndex = 0;
    std::array<Ref<CarConfiguration>, 4> carToChooseFrom;
    std::vector<Ref<CarConfiguration>> selectedCarConfigurations;
};

class CareerOnBoardingScriptableData : public BaseScriptableData<CareerOnBoardingData> {};

struct CareerOnBoardingCompleteArgs {
    CareerOnBoardingStep onBoardingAction;
    /// Always answered: whether the step is now completed. A report that cannot be made is answered with false.
    Action<bool> responseAction;
};

struct OnClaimCareerOnBoardingActionEventArgs {
    bool claimWithoutRandomReward = false;
    CareerOnBoardingStep actionReward;
    /// Success, and the id of a granted car or the reason for failure.
    Action<bool, const std::string&> responseAction;
};

class CareerOnBoardingEventCollection : public ScriptableEventCollection {
public:
    Event<CareerOnBoardingCompleteArgs> onCareerOnBoardingActionCompleted{"onCareerOnBoardingActionCompleted"};
    Event<OnClaimCareerOnBoardingActionEventArgs> onCareerOnBoardingActionClaimed{"onCareerOnBoardingActionClaimed"};
};

}  // namespace NORV::Velkor
