#pragma once

#include "camera_character/data/character_configuration.h"
#include "car/garage/data/car_data_assets.h"
#include "core/base/manager.h"

namespace NORV::Velkor {

class CharacterSpawnPointController;
class GarageCharacterController;

/// Shows the player's character in the garage, or the one that the player is looking at, and moves it as the screens
/// change. One request loads at a time; others that arrive meanwhile are dropped.
class GarageCharacterManager : public VelkorManager {
public:
    /// Where a character appears.
    Pose GetPlayerCharacterPosition() const;

protected:
    void Initialize() override;
    void OnManagerDestroy() override;

private:
    Routine SpawnFirstCharacter();
    void SpawnSelectedCharacter();
    void SpawnCharacter(Ref<CharacterConfiguration> configuration);
    void PlaceCharacter(Ref<CharacterConfiguration> configuration, const TemplateHandle& shell);
    void ReleaseInstance();
    void WalkToStandingSpotSoon();

    void OnCharacterSelectionRequest(const std::string& characterId);
    void OnPoliceCharacterSelectionRequest(int rank);
    void OnReleaseCharacter();
    void OnPlayerCareerInitialized(CareerType career);
    void OnViewShown(const TypeId& view);
    void OnPartyJoin();
    void OnPartyLeft();
    void OnToggleCharacterVisual(bool isShown);

    Asset<CharacterContainer> m_Characters;
    Asset<SelectedCharacterData> m_Selected;
    Ref<CharacterSpawnPointController> m_CharacterSpawnPointController;
    Ref<GarageCharacterController> m_CurrentCharacter;
    /// The one last asked for.
    Ref<CharacterConfiguration> m_CurrentSpawnedCharacter;
    std::string m_LastSpawnCharacterId;
    TemplateHandle m_ShellHandle;
    bool m_IsCharacterSpawning = false;
    bool m_IsInDrivingState = false;
};

}  // namespace NORV::Velkor
