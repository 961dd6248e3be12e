#include "online/challenges/challenge_props.h"

#include "gameplay/missions/data/challenge_mode_data.h"
#include "platform/particles/particle_system.h"

namespace NORV::Velkor {

void ChallengePropsController::OnStart() {
    m_ChallengeModeData = challengeModeData->Slot(slotId);
    if (!m_ChallengeModeData) return;
    for (const Ref<ChallengePropBase>& prop : m_ChallengeProps) {
        if (prop) prop->Initialize(*m_ChallengeModeData);
    }
}

void ChallengePropsController::OnFrame() {
    if (!m_ChallengeModeData) return;
    for (const Ref<ChallengePropBase>& prop : m_ChallengeProps) {
        if (prop) prop->UpdateData(*m_ChallengeModeData);
    }
}

void ChallengeConfettiProp::UpdateData(ChallengeMode& challenge) {
    const std::vector<CurrentChallengeStats>& stats = challenge.challengeStats;
    if (m_Playing || stats.size() < 2) return;
    if (stats[0].distanceCovered <= FinishShare && stats[1].distanceCovered <= FinishShare) return;
    for (const Ref<ParticleSystem>& confetti : m_ConfettiParticles) {
        if (confetti) confetti->Play();
    }
    m_Playing = true;
}

}  // namespace NORV::Velkor
