#pragma once

#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class CarProperties;
class CharacterLocomotionController;

/// Solo play: puts the selected car on the road with the player at its wheel, and takes him back to the garage.
class GameplayCarManager : public VelkorManager {
public:
    /// What the career adds to the player's car, here and in online play: police equipment and extra strength.
    static void SetCareerSettingsForCar(CarProperties& car);

protected:
    void AddListeners() override;
    void OnStart() override;
    void OnManagerDestroy() override;

private:
    void OnGameStateChanged(GameState state);
    Routine SpawnSelectedCar();
    Routine SpawnCharacter();
    void SeatCharacter(CharacterLocomotionController& character);
    Routine WaitAndCompleteSceneLoading();
    void OnReturnToGarage();

    TemplateHandle m_CurrentCarHandle;
    Ref<CarProperties> m_CurrentCarProperties;
    RoutineHandle m_Spawning;
    bool m_CarLodSwitched = false;
};

}  // namespace NORV::Velkor
