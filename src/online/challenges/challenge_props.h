#pragma once

// The props of a challenge slot's own scene, which loads while the slot is occupied. A controller finds the slot's
// challenge once it starts and hands it to each prop: once to begin with, again whenever the challenge's players
// become known or change sides, and every frame after.
//
//     const auto props = course.AddComponent<ChallengePropsController>();
//     props->slotId = 0;
//     props->m_ChallengeProps = {finish.AddComponent<ChallengeConfettiProp>()};

#include "gameplay/missions/data/challenge_mode.h"

namespace NORV {
class ParticleSystem;
}

namespace NORV::Velkor {

class ChallengeModeData;

class ChallengePropBase : public Component {
public:
    virtual void Initialize(ChallengeMode& challenge) {}
    virtual void UpdateData(ChallengeMode& challenge) {}
};

class ChallengePropsController : public Component {
public:
    int slotId = 0;
    /// In the order they are driven.
    std::vector<Ref<ChallengePropBase>> m_ChallengeProps;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void InitializeProps();
    /// "own/opponent" by back-end id; empty without participants.
    static std::string ParticipantsOf(const ChallengeMode& challenge);

    Asset<ChallengeModeData> challengeModeData;
    Ref<ChallengeMode> m_ChallengeModeData;
    std::string m_InitializedFor;
};

/// Bursts over the finish once either car has come most of the way, and only once.
class ChallengeConfettiProp : public ChallengePropBase {
public:
    /// A share of the way to the target.
    static constexpr float FinishShare = 0.95f;

    std::vector<Ref<ParticleSystem>> m_ConfettiParticles;

    void UpdateData(ChallengeMode& challenge) override;
    bool HasPlayed() const { return m_Playing; }

private:
    bool m_Playing = false;
};

}  // namespace NORV::Velkor
