#pragma once
/// What both role controllers do to get their career's abilities: make sure the player's ability items of the career's
/// collection are held locally, then build one ability for each item of the ranks reached so far.

#include <functional>
#include <memory>

#include "gameplay/career/data/career_ability.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/delegate.h"

namespace NORV::Velkor {

struct GameCareerAbilityData;
struct PlayerAbilityData;

namespace CareerAbilityLoader {

/// Null for an ability class outside the controller's table; the player record may be null.
using Factory = std::function<std::shared_ptr<CareerAbility>(
    const std::string& abilityType, std::shared_ptr<GameCareerAbilityData>, std::shared_ptr<PlayerAbilityData>)>;

/// Calls `then` once the collection's items are held: at once when they already are, or when the back-end holds none,
/// else after the pages have been taken over. A failed page is logged and ends the load. `location` names the caller.
void FetchCollection(const Owner* owner, const std::string& collectionId, const char* location, Action<> then);

/// Adds to the career data's list the abilities of ranks 1 to `rank` that it does not hold yet. `careerName` is
/// "police" or "drifter", for log lines. A rank beyond the ladder loads nothing.
void CreateRankAbilities(CareerData& careerData, const Career& career, int rank, const char* careerName,
                         const Factory& make);

/// Hands each ability of the career data that belongs to `Controller`'s role its controller.
template <class Controller>
void InitializeRoleAbilities(CareerData& careerData, Controller& controller) {
    for (const auto& ability : careerData.Value().abilities) {
        if (auto* role = dynamic_cast<RoleCareerAbility<Controller>*>(ability.get()))
            role->InitializeAbility(controller);
    }
}

/// Takes the abilities of `Controller`'s role off the career data, the last added first, and switches each off; the
/// player's ability progress goes with them.
template <class Controller>
void RemoveRoleAbilities(CareerData& careerData) {
    auto& abilities = careerData.Value().abilities;
    for (auto it = abilities.rbegin(); it != abilities.rend();) {
        if (auto* role = dynamic_cast<RoleCareerAbility<Controller>*>(it->get())) {
            role->DeActiveAbility();
            it = decltype(it)(abilities.erase(std::next(it).base()));
        } else {
            ++it;
        }
    }
    careerData.Value().playerCareerConfig.playerAbilityProgresses.clear();
}

/// The two log lines of a refused store: one for a back-end error, one for a refusal; each takes the message.
struct StoreFailureTexts {
    const char* backendError;
    const char* refusal;
};

/// Stores an ability's state on the player's career item through "Update Career Ability". `onStored` gets the data once
/// stored, or null when the call failed.
void StoreAbilityData(const Owner* owner, CareerType career, const std::string& itemId,
                      std::shared_ptr<PlayerAbilityData> data, StoreFailureTexts texts,
                      Action<std::shared_ptr<PlayerAbilityData>> onStored);

}  // namespace CareerAbilityLoader
}  // namespace NORV::Velkor
