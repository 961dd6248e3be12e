/*
 * Plays the ambience, the indoor snapshot and the chase music, and switches the sound of a train.
 * The player's career decides at creation which wanted events steer the music. Traffic noise takes
 * two steps: a repeating call picks a target from how the player moves, and each frame eases the
 * current value towards it. The train component shares no state with the manager and flips its
 * sound at each marker it enters.
 */
#include "gameplay/audio/gameplay_audio_manager.h"

#include "camera_character/abilities/character_locomotion_controller.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "car/car_properties.h"
#include "car/data/car_layers.h"
#include "core/data/player_actor_data.h"
#include "gameplay/career/data/career_data.h"
#include "online/data/wanted_system_events.h"
#include "platform/vehicle/vehicle_controller.h"

namespace NORV::Velkor {
namespace {

// Speeds must exceed these limits: a car at 30 km/h gives 0.5, one at exactly 20 gives 0. Driving
// is measured in km/h but walking in m/s, so the two limits do not compare.
constexpr float DrivingTraffic = 0.5f;
constexpr float DrivingSpeed = 20;  // km/h
constexpr float WalkingTraffic = 0.3f;
constexpr float WalkingSpeed = 1;  // m/s
/// From this many stars the music picks up again when the wanted level stops falling.
constexpr int ChaseStars = 3;

}  // namespace

void GameplayAudioManager::OnManagerCreate() {
    for (const SoundBank& bank : gameplayBanksToPreload) bank.Load();
    gameplayAmbianceEvent.Play();
    CallRepeating(1, 1, {this, &GameplayAudioManager::UpdateTrafficTarget});
    Asset(Events::CharacterIndoorStateChange)->AddListener(this, &GameplayAudioManager::OnCharacterIndoorStateChange);
    // The career is read once, here; a later change of career does not move the listeners.
    const CareerType career = Asset<CareerData>()->GetActiveCareerType();
    if (career == CareerType::Drifter) ListenAsDrifter();
    if (career == CareerType::Police) ListenAsPolice();
}

void GameplayAudioManager::OnManagerDestroy() {
    // The sounds stop before the banks are unloaded, so that none is still playing from a bank on
    // its way out.
    for (SoundEvent* sound : {&gameplayAmbianceEvent, &indoorSnapshotEvent, &wantedChaseMusicEvent}) sound->Stop(true);
    for (const SoundBank& bank : gameplayBanksToPreload) {
        if (bank.HasBankLoaded()) bank.Unload();
    }
}

void GameplayAudioManager::ListenAsDrifter() {
    WantedSystemEventCollection& wanted = *Asset<WantedSystemEventCollection>();
    wanted.OnDrifterWantedLevelChanged.AddListener(this, [this](const DrifterWantedLevelChangedEventArgs& change) {
        // Kept because the decay event below brings no star count of its own.
        m_WantedStars = change.currentWantedStars;
        if (m_WantedStars == 0) StopPoliceChaseSound();
    });
    wanted.OnWantedPlayerChasing.AddListener(this, [this](const OnWantedPlayerChasingArgs& chase) {
        // Either kind of pursuer starts the music. With both counts at 0 it is left as it is, not
        // stopped.
        if (chase.chasingRealPoliceCount != 0 || chase.chasingAgentCount != 0) PlayPoliceChaseSound(false);
    });
    wanted.OnDrifterDecayStateChange.AddListener(this, [this](const DrifterDecayStateChangeEventArgs& decay) {
        // Decay starting always switches to the decaying variant. Decay ending at 3 stars or more
        // brings the full chase back; at 2 stars nothing is called, so the decaying variant stays
        // on.
        if (decay.isDecaying || m_WantedStars >= ChaseStars) PlayPoliceChaseSound(decay.isDecaying);
    });
    wanted.OnWantedDrifterBusted.AddListener(this, &GameplayAudioManager::StopPoliceChaseSound);
}

void GameplayAudioManager::ListenAsPolice() {
    WantedSystemEventCollection& wanted = *Asset<WantedSystemEventCollection>();
    wanted.OnStartPoliceChaseSound.AddListener(this, [this] { PlayPoliceChaseSound(false); });
    wanted.OnStartSoundDecayingSoundForPolice.AddListener(this, [this] { PlayPoliceChaseSound(true); });
    wanted.OnStopPoliceChaseSound.AddListener(this, &GameplayAudioManager::StopPoliceChaseSound);
}

void GameplayAudioManager::PlayPoliceChaseSound(bool isDecaying) {
    Log::Info("Playing police chase music. Decay state: {0} : {1}", isDecaying, wantedChaseMusicEvent.IsPlaying());
    wantedChaseMusicEvent.Play();
    wantedChaseMusicEvent.SetParameter("Enum Value", isDecaying ? 1 : 0);
}

void GameplayAudioManager::UpdateTrafficTarget() {
    const ActorData& actor = Asset<PlayerActorData>()->Value();
    // Until both the character and the car exist, the target keeps its last value.
    if (!actor.gameplayCharacter || !actor.gameplayCar) return;
    if (actor.gameplayCharacter->IsAbilityActive<VehicleDrive>()) {
        m_TargetTrafficValue = actor.gameplayCar->carController->Speed() > DrivingSpeed ? DrivingTraffic : 0;
    } else {
        m_TargetTrafficValue = Length(actor.gameplayCharacter->Velocity()) > WalkingSpeed ? WalkingTraffic : 0;
    }
}

void GameplayAudioManager::OnFrame() {
    // Each frame covers a share of the remaining gap equal to the frame time. At 60 frames a
    // second, going from 0 to 0.5 starts with a step of about 0.008, and about 63% of the way is
    // done after one second.
    m_TrafficValue = Lerp(m_TrafficValue, m_TargetTrafficValue, Time::Delta());
    gameplayAmbianceEvent.SetParameter("Traffic", m_TrafficValue);
}

void GameplayAudioManager::OnCharacterIndoorStateChange(bool isIndoors) {
    Log::Info("Indoor state changed: {0}", isIndoors);
    isIndoors ? indoorSnapshotEvent.Play() : indoorSnapshotEvent.Stop();
}

void MetroTrainAudioEventEmmiter::OnEnable() {
    // Reset together with "Scale", as the flag and the parameter must agree for the next marker to
    // flip the sound the right way.
    m_InLoop = false;
    metroTrainAudioEvent.Play(ObjectRef(), {{"Scale", 0}});
}

void MetroTrainAudioEventEmmiter::OnTriggerEnter(Collider& other) {
    if (other.Tag() != CarTags::Obstacle) return;
    // Only entering counts: the first marker sets "Scale" to 1, the second sets it back to 0. The
    // state rests on the number of markers passed, not on which marker it was.
    m_InLoop = !m_InLoop;
    metroTrainAudioEvent.SetParameter("Scale", m_InLoop ? 1 : 0);
    Log::Info("setting parameter");
}

}  // namespace NORV::Velkor
