#pragma once

#include "core/base/manager.h"
#include "core/data/audio_events.h"
#include "core/data/sound_assets.h"
#include "platform/physics/contact.h"

namespace NORV::Velkor {

/// The sound of play that belongs to no car: the ambience, the hush indoors and the music of a chase.
class GameplayAudioManager : public VelkorManager {
public:
    std::vector<SoundBank> gameplayBanksToPreload;
    SoundEvent gameplayAmbianceEvent{GameSounds::Ambience};
    SoundEvent indoorSnapshotEvent{GameSounds::IndoorSnapshot};
    SoundEvent wantedChaseMusicEvent{GameSounds::ChaseMusic};

    /// The decaying variant is for a chase that is cooling off.
    void PlayPoliceChaseSound(bool isDecaying);
    void StopPoliceChaseSound() { wantedChaseMusicEvent.Stop(); }

protected:
    void OnManagerCreate() override;
    void OnManagerDestroy() override;

private:
    void OnFrame() override;
    void ListenAsDrifter();
    void ListenAsPolice();
    void UpdateTrafficTarget();
    void OnCharacterIndoorStateChange(bool isIndoors);

    float m_TrafficValue = 0;
    float m_TargetTrafficValue = 0;
    int m_WantedStars = 0;
};

/// On a train: its sound changes each time it passes a marker, as into and out of a station.
class MetroTrainAudioEventEmmiter : public Component, public ContactListener {
public:
    SoundEvent metroTrainAudioEvent{GameSounds::MetroTrain};

    void OnTriggerEnter(Collider& other) override;

private:
    void OnEnable() override;
    void OnDisable() override { metroTrainAudioEvent.Stop(true); }

    bool m_InLoop = false;
};

}  // namespace NORV::Velkor
