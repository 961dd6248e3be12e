#pragma once

// The animator's parameters, from a character's owner to everyone else. At High, Medium and Low every parameter but
// the triggers takes one byte, in the animator's order, which the template makes the same on every device; UltraLow
// carries none. Floats travel as -2 to 2 in 256 steps.

#include "camera_character/data/character_events.h"
#include "online/character/game_server_network_character.h"
#include "platform/animation/animator_controller.h"

namespace NORV {
class Animator;
}

namespace NORV::Velkor {

/// Sets an integer parameter as a received one: an index parameter also fires its change trigger when it changed.
void ApplyAnimatorInteger(Animator& animator, AnimatorId id, int value);
/// The passenger's pose that the animator shows: on or out of the window, or else seated.
HangoutState HangOutStateOf(const Animator* animator);

class GameServerCharacterAnimatorSync : public CharacterNetworkObserver {
public:
    static uint8_t EncodeFloat(float value);
    static float DecodeFloat(uint8_t code);

    /// Finds the character's animator and captures its parameters.
    void Initialize(Ref<GameServerNetworkCharacter> hub) override;

    Ref<Animator> GetAnimator() const { return m_Animator; }
    void SetAnimator(Ref<Animator> animator);

    void SerializeView(RealtimeMultiplayer::DataStreamWriter& writer,
                       RealtimeMultiplayer::NetworkPrecision level) override;
    void DeSerializeView(RealtimeMultiplayer::DataStreamReader& reader,
                         RealtimeMultiplayer::NetworkPrecision level) override;

    /// The passenger's pose that the animator shows: on or out of the window, or else seated.
    HangoutState GetHangOutState() const;

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorId> parameterHashes;

private:
    Ref<Animator> m_Animator;
    /// Not counting triggers.
    size_t m_SentCount = 0;
};

}  // namespace NORV::Velkor
