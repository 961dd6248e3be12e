#pragma once

// Every sound of the cars, the world and the music, made from recipes.

#include "platform/audio/sound_definition.h"

namespace NORV::Velkor {

class CarProperties;

void RegisterGameSounds();
/// For the builder of a played car.
void AddCarAudio(CarProperties& hub);

// The pieces of RegisterGameSounds, and what they share.

void RegisterEngineSounds();
void RegisterCarSounds();
void RegisterMusicAndAmbience();
/// The sliding gates of the police station and its cells.
void RegisterDoorSounds();
/// What the player hears when the career rewards, penalises or arrests.
void RegisterCareerActivitySounds();

/// Scaled so that it sounds about as loud as others of that level, without passing full scale.
Wave AtLoudness(Wave wave, float rms);
/// Heard at full volume from the chase camera, and to `reach` metres.
SoundEventDefinition CarSound(std::string path, const char* bus, float reach, std::vector<SoundLayer> layers,
                              std::vector<SoundParameter> parameters = {});

}  // namespace NORV::Velkor
