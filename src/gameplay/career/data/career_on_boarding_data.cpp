/*
 * Loads the onboarding path, whose steps are of different classes, and decides whether a step can
 * be completed or claimed. The caller passes a step as an argument; the configured step of the
 * same class is looked up, and that one gives the verdict. `ApplyPlayerProgress` copies the
 * player's saved flags onto the configured steps, so it must run after both configurations are
 * loaded and before any check that should reflect the player.
 */
#include "gameplay/career/data/career_on_boarding_data.h"

#include <algorithm>

#include "gameplay/data/stored_type.h"
#include "platform/base/json_record.h"

namespace NORV::Velkor {
namespace {

// Replaces whatever the list held. An element for which `Read` yields no step is skipped, so the
// result can be shorter than the JSON array. A new step class has to join the candidates here to
// be read as itself.
void ReadSteps(const JsonReader& in, std::vector<CareerOnBoardingStep>& steps) {
    steps.clear();
    in.ForEachElement([&](const JsonReader& element) {
        auto step =
            StoredType::Read<CareerOnBoardingRewardAction, FirstCareerOnBoardingAction, SecondCareerOnBoardingAction,
                             ThirdCareerOnBoardingAction, FourthCareerOnBoardingAction, FifthCareerOnBoardingAction,
                             LevelCareerOnBoardingRewardAction>(element);
        if (step) steps.push_back(std::move(step));
    });
}

// Fills the writing half of the converter pair, so serialising a `CareerOnBoardingReward` throws.
void RefuseToWrite(const JsonWriter&, const std::vector<CareerOnBoardingStep>&) {
    throw std::logic_error("Custom converter should only be used while deserializing.");
}

const CareerOnBoardingRewardAction* StepOfSameClass(const CareerOnBoardingReward& path,
                                                    const CareerOnBoardingRewardAction& step) {
    for (const CareerOnBoardingStep& configured : path.onBoardingActions) {
        // Compares the exact class: a fourth step never matches the fifth, though both derive from
        // the level step. The first match wins if a class is configured twice.
        if (TypeId::OfObject(*configured) == TypeId::OfObject(step)) return configured.get();
    }
    return nullptr;
}

}  // namespace

DEFINE_JSON(CareerOnBoardingRewardAction, (), (type, rewards, imageUrl, titleLocalize, descriptionLocalize));
DEFINE_JSON(LevelCareerOnBoardingRewardAction, (CareerOnBoardingRewardAction), (requiredLevel));
// These classes add no JSON members; they exist to be told apart by type, both when read and in
// `StepOfSameClass`.
DEFINE_JSON(FirstCareerOnBoardingAction, (CareerOnBoardingRewardAction), ());
DEFINE_JSON(SecondCareerOnBoardingAction, (CareerOnBoardingRewardAction), ());
DEFINE_JSON(ThirdCareerOnBoardingAction, (CareerOnBoardingRewardAction), ());
DEFINE_JSON(FourthCareerOnBoardingAction, (LevelCareerOnBoardingRewardAction), ());
DEFINE_JSON(FifthCareerOnBoardingAction, (LevelCareerOnBoardingRewardAction), ());
DEFINE_JSON(CareerOnBoardingReward, (), (randomRewards, onBoardingActions),
            .Convert<&ReadSteps, &RefuseToWrite>(&R::onBoardingActions));
DEFINE_JSON(PlayerCareerOnBoardingAction, (), (type, isCompleted, isClaimed, claimedItemId));
DEFINE_JSON(PlayerCareerOnBoardingData, (), (isOnBoardingCompleted, playerProgress));

std::string CareerOnBoardingRewardAction::ActionType() const {
    return type.empty() ? StoredType::Of(TypeId::OfObject(*this)) : type;
}

// Runs on the configured step, while `argument` brings the player's rank in `currentRank`. The
// comparison is strict: a `requiredLevel` of 3 is passed at rank 4, not at 3. An argument that is
// not a level step is logged and refused.
bool LevelCareerOnBoardingRewardAction::CanCompleteAction(const CareerOnBoardingRewardAction& argument) const {
    if (isCompleted) return false;
    const auto* levelStep = dynamic_cast<const LevelCareerOnBoardingRewardAction*>(&argument);
    if (!levelStep) Log::Error("Action Reward Argument is not of type LevelCareerOnBoardingRewardAction");
    return levelStep && requiredLevel < levelStep->currentRank;
}

bool CareerOnBoardingRewardData::CanCompleteAction(const CareerOnBoardingRewardAction& step) const {
    const CareerOnBoardingRewardAction* configured = StepOfSameClass(gameOnBoardingConfig, step);
    return configured && configured->CanCompleteAction(step);
}

bool CareerOnBoardingRewardData::CanClaimAction(const CareerOnBoardingRewardAction& step) const {
    const CareerOnBoardingRewardAction* configured = StepOfSameClass(gameOnBoardingConfig, step);
    return configured && configured->CanClaimAction();
}

void CareerOnBoardingRewardData::ApplyPlayerProgress() {
    const auto& progress = playerOnBoardingConfig.playerProgress;
    gameOnBoardingConfig.isOnBoardingCompleted = playerOnBoardingConfig.isOnBoardingCompleted;
    for (const CareerOnBoardingStep& step : gameOnBoardingConfig.onBoardingActions) {
        // Matches by the `type` text, not by class as the checks above do. A step with no saved
        // entry keeps the flags it already has.
        const auto saved = std::ranges::find(progress, step->type, &PlayerCareerOnBoardingAction::type);
        if (saved == progress.end()) continue;
        step->isCompleted = saved->isCompleted;
        step->isClaimed = saved->isClaimed;
    }
}

}  // namespace NORV::Velkor
