#pragma once

namespace NORV::Velkor {

class CharacterAudioController;

void RegisterCharacterSounds();
/// Gives a character its bank, its three sounds and the surfaces that they tell apart.
void AssignFootsteps(CharacterAudioController& audio);

}  // namespace NORV::Velkor
