/*
 * Copies a character's animator parameters from its owner to the other clients, one byte for each
 * parameter that is not a trigger. SetAnimator lists the parameters, and SerializeView and
 * DeSerializeView both walk that list in order; no names or counts are sent, so both sides need
 * the same parameters in the same order. Triggers are not sent: the receiver fires them itself
 * when an index parameter changes.
 */
#include "online/character/game_server_character_animator_sync.h"

#include "platform/animation/animator.h"

namespace NORV::Velkor {

using namespace RealtimeMultiplayer;

namespace {

// Floats are sent for the range -2 to 2; anything outside is clamped to its ends.
constexpr float FloatRange = 2;
constexpr AnimatorId LegIndex{"LegIndex"};
constexpr AnimatorId AbilityIntData{"AbilityIntData"};

/// The index parameters, and the trigger that each fires when it changes.
struct IndexParameter {
    AnimatorId index;
    AnimatorId change;
};
constexpr IndexParameter IndexParameters[] = {
    {"AbilityIndex", "AbilityChange"},
    {"ConcurrentAbilityIndex", "AbilityChange"},
    {"Slot0ItemStateIndex", "Slot0ItemStateIndexChange"},
    {"Slot1ItemStateIndex", "Slot1ItemStateIndexChange"},
    {"Slot0ItemSubstateIndex", "Slot0ItemSubstateIndexChange"},
    {"Slot1ItemSubstateIndex", "Slot1ItemSubstateIndexChange"},
};

// Both directions must ask this same question, or the reader would look for bytes that were never
// written.
bool CarriesParameters(NetworkPrecision level) {
    return level != NetworkPrecision::UltraLow;
}

}  // namespace

// Maps -2 to 2 onto 0 to 255 and cuts off the fraction. For 1 the share is 0.75, so 191 is sent,
// which DecodeFloat turns into about 0.996; one step is about 0.016.
uint8_t GameServerCharacterAnimatorSync::EncodeFloat(float value) {
    const float share = std::clamp((value + FloatRange) / (2 * FloatRange), 0.0f, 1.0f);
    return static_cast<uint8_t>(share * 255);
}

float GameServerCharacterAnimatorSync::DecodeFloat(uint8_t code) {
    return std::min(code / 255.0f, 1.0f) * 2 * FloatRange - FloatRange;
}

void GameServerCharacterAnimatorSync::Initialize(Ref<GameServerNetworkCharacter> hub) {
    CharacterNetworkObserver::Initialize(hub);
    const Ref<SceneObject> character = hub->GeneratedCharacter();
    SetAnimator(character ? character->GetComponentInChildren<Animator>(Search::IncludeInactive) : nullptr);
}

// Must run again whenever the animator changes, as the lists and the byte count belong to one
// animator. With none, all are empty and nothing is sent or read.
void GameServerCharacterAnimatorSync::SetAnimator(Ref<Animator> animator) {
    m_Animator = animator;
    parameters.clear();
    parameterHashes.clear();
    m_SentCount = 0;
    if (!animator) return;
    for (const AnimatorParameter& parameter : animator->Parameters()) {
        parameters.push_back(parameter);
        parameterHashes.emplace_back(parameter.name);
        if (parameter.type != AnimatorParameter::Type::Trigger) ++m_SentCount;
    }
}

void GameServerCharacterAnimatorSync::SerializeView(DataStreamWriter& writer, NetworkPrecision level) {
    if (!CarriesParameters(level)) return;
    for (size_t index = 0; index < parameters.size(); ++index) {
        const AnimatorId id = parameterHashes[index];
        switch (parameters[index].type) {
            case AnimatorParameter::Type::Float:
                // A byte is written even if the animator is gone, so that the block keeps its
                // length and what follows it stays in place.
                writer.Write(m_Animator ? EncodeFloat(m_Animator->GetFloat(id)) : EncodeFloat(0));
                break;
            case AnimatorParameter::Type::Bool:
                writer.Write(static_cast<uint8_t>(m_Animator && m_Animator->GetBool(id)));
                break;
            case AnimatorParameter::Type::Int:
                writer.Write(static_cast<uint8_t>(m_Animator ? m_Animator->GetInteger(id) & 0xFF : 0));
                break;
            case AnimatorParameter::Type::Trigger:
                break;
        }
    }
}

void GameServerCharacterAnimatorSync::DeSerializeView(DataStreamReader& reader, NetworkPrecision level) {
    if (!CarriesParameters(level)) return;
    // The whole block is taken before any test, so the reader moves past it even when there is no
    // animator to set.
    const std::string_view bytes = reader.ReadBytes(m_SentCount);
    // A block that was cut short, or that an earlier observer could not read, would set nonsense.
    if (reader.HasFailedReads() || !m_Animator) return;
    size_t next = 0;
    for (size_t index = 0; index < parameters.size(); ++index) {
        const AnimatorId id = parameterHashes[index];
        const AnimatorParameter::Type type = parameters[index].type;
        if (type == AnimatorParameter::Type::Trigger) continue;
        // The byte is used up before LegIndex is skipped below; otherwise every later parameter
        // would read its neighbour's value.
        const auto code = static_cast<uint8_t>(bytes[next++]);
        if (type == AnimatorParameter::Type::Float) {
            if (!(id == LegIndex)) m_Animator->SetFloat(id, DecodeFloat(code));
        } else if (type == AnimatorParameter::Type::Bool) {
            m_Animator->SetBool(id, code != 0);
        } else {
            ApplyAnimatorInteger(*m_Animator, id, code);
        }
    }
}

void ApplyAnimatorInteger(Animator& animator, AnimatorId id, int value) {
    // An unchanged value must stop here, or each update would fire the change trigger again.
    if (animator.GetInteger(id) == value) return;
    // The value is set before the trigger, so that a transition set off by it sees the new index.
    animator.SetInteger(id, value);
    for (const IndexParameter& index : IndexParameters) {
        if (index.index == id) return animator.SetTrigger(index.change);
    }
}

HangoutState GameServerCharacterAnimatorSync::GetHangOutState() const {
    return HangOutStateOf(m_Animator.Get());
}

// Any pose other than the two window ones, and a missing animator, counts as Hangout.
HangoutState HangOutStateOf(const Animator* animator) {
    const int pose = animator ? animator->GetInteger(AbilityIntData) : 0;
    return pose == static_cast<int>(HangoutState::OnWindow) || pose == static_cast<int>(HangoutState::OutOfWindow)
               ? static_cast<HangoutState>(pose)
               : HangoutState::Hangout;
}

}  // namespace NORV::Velkor
