/*
 * Spawns the character that stands in the garage, then walks it about or seats it in a car as
 * screens and party events come in. A spawn has two steps: SpawnCharacter starts loading the
 * shared shell, and PlaceCharacter swaps the old character for a new one and dresses it.
 * m_IsCharacterSpawning covers the time between them and turns selection requests away.
 * m_CurrentSpawnedCharacter changes with the request, so during a load it is ahead of
 * m_CurrentCharacter, the object in the scene.
 */
#include "camera_character/garage/garage_character_manager.h"

#include "camera_character/character/character_visual_controller.h"
#include "camera_character/character/garage_character.h"
#include "car/car_properties.h"
#include "car/garage/data/car_events.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/random.h"
#include "social/data/party_service.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr float WalkDelaySeconds = 1;

}  // namespace

Pose GarageCharacterManager::GetPlayerCharacterPosition() const {
    // Must not be called before SpawnFirstCharacter has found the spawn points.
    return m_CharacterSpawnPointController->characterInitialTransform->WorldPose();
}

void GarageCharacterManager::Initialize() {
    StartTask(this, SpawnFirstCharacter());
}

Routine GarageCharacterManager::SpawnFirstCharacter() {
    // The selection is made in this frame too, and the showroom's scene may still be on its way.
    co_await NextFrame();
    co_await Until([] { return bool(Scenes::FindFirst<CharacterSpawnPointController>()); });
    m_CharacterSpawnPointController = Scenes::FindFirst<CharacterSpawnPointController>();
    SpawnSelectedCharacter();

    // The listeners come last because their handlers place and move characters by the spawn points
    // found above.
    Asset(Events::CharacterSelectionRequest)->AddListener(this, &GarageCharacterManager::OnCharacterSelectionRequest);
    Asset(Events::PoliceCharacterSelectionRequest)
        ->AddListener(this, &GarageCharacterManager::OnPoliceCharacterSelectionRequest);
    Asset(Events::ReleaseCharacter)->AddListener(this, &GarageCharacterManager::OnReleaseCharacter);
    Asset(Events::ToggleCharacterVisual)->AddListener(this, &GarageCharacterManager::OnToggleCharacterVisual);
    Asset<UIViewShownEvent>()->AddListener(this, &GarageCharacterManager::OnViewShown);
    Asset<CareerData>()->onPlayerCareerInitialized.Add(this, &GarageCharacterManager::OnPlayerCareerInitialized);
    // Without a party service the character is never seated in a car.
    if (const auto& party = Asset<PartyServiceData>()->Value()) {
        party->partyJoinAction.Add(this, &GarageCharacterManager::OnPartyJoin);
        party->partyLeftAction.Add(this, &GarageCharacterManager::OnPartyLeft);
    }
}

void GarageCharacterManager::OnManagerDestroy() {
    ReleaseInstance();
}

void GarageCharacterManager::SpawnSelectedCharacter() {
    const Ref<CharacterConfiguration> selected = m_Selected->Value().characterConfiguration;
    // Both tests are needed: ReleaseInstance drops the character but leaves
    // m_CurrentSpawnedCharacter as it was, so an equal configuration alone doesn't prove that
    // anyone is there.
    if (m_CurrentCharacter && m_CurrentSpawnedCharacter == selected) return Log::Info("Already a character spawned.");
    SpawnCharacter(selected);
    WalkToStandingSpotSoon();
}

void GarageCharacterManager::SpawnCharacter(Ref<CharacterConfiguration> configuration) {
    if (!m_Characters->garageCharacterAssetRef.IsSet()) return;

    m_IsCharacterSpawning = true;
    m_CurrentSpawnedCharacter = configuration;
    m_ShellHandle.Release();
    m_ShellHandle = Catalogue::LoadAsync<ObjectTemplate>(this, m_Characters->garageCharacterAssetRef);
    m_ShellHandle.OnCompleted(
        {this, [this, configuration](const TemplateHandle& shell) { PlaceCharacter(configuration, shell); }});
}

void GarageCharacterManager::PlaceCharacter(Ref<CharacterConfiguration> configuration, const TemplateHandle& shell) {
    // Cleared before the error check, so that a failed load doesn't block later requests.
    m_IsCharacterSpawning = false;
    if (!shell.Succeeded()) return Log::Error(shell.Error());

    // The old character is kept until the new shell has loaded; after a failed load it is still
    // the current one.
    if (m_CurrentCharacter) m_CurrentCharacter->Object().Destroy();
    // The newcomer stands on foot, so a later OnPartyLeft must not try to take it out of a car.
    m_IsInDrivingState = false;
    const Pose pose = GetPlayerCharacterPosition();
    const Ref<SceneObject> character = shell.Result()->Instantiate({pose.position, pose.rotation});
    character->MoveToScene(Object().GetScene());
    m_CurrentCharacter = character->GetComponent<GarageCharacterController>();
    const Ref<CharacterVisualController> visuals = m_CurrentCharacter->characterVisualController;
    visuals->LoadCharacterConfiguration(configuration, LodLevel::Main,
                                        {visuals, [visuals] { visuals->ToggleCameraFade(true); }});
    Asset<PlayerActorData>()->Value().garageCharacter = character;
}

void GarageCharacterManager::ReleaseInstance() {
    m_ShellHandle.Release();
    // The member is emptied before the object is destroyed, so nothing that runs during the
    // destruction can reach it through the manager.
    if (m_CurrentCharacter) std::exchange(m_CurrentCharacter, {})->Object().Destroy();
    m_IsCharacterSpawning = false;
    // Lets the same id be requested again after a release.
    m_LastSpawnCharacterId.clear();
}

void GarageCharacterManager::WalkToStandingSpotSoon() {
    // The showroom, and its spots with it, may have gone by then, as when play starts straight after the garage.
    const auto walk = [this] {
        if (m_CurrentCharacter && m_CharacterSpawnPointController)
            m_CurrentCharacter->SetInitialTarget(m_CharacterSpawnPointController->characterStandingTransform);
    };
    // The character is looked up when the second is over, not now, so the walk goes to whoever is
    // there by then. Real time keeps the delay independent of the game's time scale.
    CallAfter(WalkDelaySeconds, {this, walk}, TimeKind::Real);
}

void GarageCharacterManager::OnCharacterSelectionRequest(const std::string& characterId) {
    if (characterId == m_LastSpawnCharacterId || m_IsCharacterSpawning) return;

    m_LastSpawnCharacterId = characterId;
    const auto configuration = m_Characters->FindCharacterByCharacterId(characterId, CareerType::Drifter);
    // An unknown id gives the container's fallback character, so this is reached only when no
    // fallback is set.
    if (!configuration) return Log::Error("Character with id {} not found in character container.", characterId);
    SpawnCharacter(configuration);
}

void GarageCharacterManager::OnPoliceCharacterSelectionRequest(int rank) {
    if (m_IsCharacterSpawning) return;

    // Forgets the last drifter id; otherwise choosing that same drifter after a police character
    // would be ignored as a repeat.
    m_LastSpawnCharacterId.clear();
    const auto configuration = m_Characters->FindCharacterByCharacterId(std::to_string(rank), CareerType::Police);
    if (!configuration) return Log::Error("Character with rank {0} not found in character container.", rank);
    SpawnCharacter(configuration);
}

void GarageCharacterManager::OnReleaseCharacter() {
    // Ends a preview. If B is on show while A is selected, B is removed and A spawned; if A is
    // already on show, nothing happens.
    if (m_CurrentSpawnedCharacter == m_Selected->Value().characterConfiguration) return;
    ReleaseInstance();
    SpawnSelectedCharacter();
}

void GarageCharacterManager::OnPlayerCareerInitialized(CareerType career) {
    Log::Info(" OnPlayerCareerInitialized: {0}", career);
    // The character manager has heard first, and has selected the career's character or outfit.
    OnReleaseCharacter();
    // OnReleaseCharacter returns early when the selected character is already shown, and this call
    // still sends that one to its spot.
    WalkToStandingSpotSoon();
}

void GarageCharacterManager::OnViewShown(const TypeId& view) {
    Log::Info("View shown: {}", view.Name());
    // A character seated in a car stays there whatever screen opens.
    if (!m_CurrentCharacter || m_IsInDrivingState) return;

    const CharacterSpawnPointController& spots = *m_CharacterSpawnPointController;
    if (view.Name() == "CarUpgradeView" || view.Name() == "CarSelectionView") {
        // The car screens send it to a random side spot and the home screen brings it back. Other
        // views leave it where it is.
        m_CurrentCharacter->SetTargetPosition(Random::Shared().Pick(spots.characterOtherTransforms)->Position());
    } else if (view.Name() == "HomeView") {
        m_CurrentCharacter->SetInitialTarget(spots.characterStandingTransform);
    }
}

void GarageCharacterManager::OnPartyJoin() {
    if (m_IsInDrivingState || !m_CurrentCharacter) return;
    for (const Ref<CarProperties>& car : Scenes::FindAll<CarProperties>()) {
        // Picks the first car that isn't the player's own. When there is none, the flag stays
        // false and the character remains on foot.
        if (car == Asset<PlayerActorData>()->Value().garageCar) continue;
        m_IsInDrivingState = true;
        return m_CurrentCharacter->ToggleDrivingRig(true, car);
    }
}

void GarageCharacterManager::OnPartyLeft() {
    // The flag is cleared even if the character has gone, and leaving a party without having been
    // seated does nothing.
    if (std::exchange(m_IsInDrivingState, false) && m_CurrentCharacter) m_CurrentCharacter->ToggleDrivingRig(false);
}

void GarageCharacterManager::OnToggleCharacterVisual(bool isShown) {
    if (m_CurrentCharacter) m_CurrentCharacter->characterVisualController->ToggleCharacterVisuals(isShown);
}

}  // namespace NORV::Velkor
