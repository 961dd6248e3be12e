#include "online/challenges/challenge_props.h"

#include "gameplay/missions/data/challenge_mode_data.h"
#include "platform/particles/particle_system.h"

namespace NORV::Velkor {

void ChallengePropsController::OnStart() {
    m_ChallengeModeData = challengeModeData->Slot(slotId);
    InitializeProps();
}

void ChallengePropsController::InitializeProps() {
    if (!m_ChallengeModeData) return;
    m_InitializedFor = ParticipantsOf(*m_ChallengeModeData);
    for (const Ref<ChallengePropBase>& prop : m_ChallengeProps) {
        if (prop) prop->Initialize(*m_ChallengeModeData);
    }
}

std::string ChallengePropsController::ParticipantsOf(const ChallengeMode& challenge) {
    const auto& sides = challenge.challengeParticipantsData;
    return sides ? sides->ownUserModel.userId + "/" + sides->opponentUserModel.userId : std::string();
}

void ChallengePropsController::OnFrame() {
    if (!m_ChallengeModeData) return;
    // The course may stand before its players are known, or before a player's own side is put first: the props
    // then start again with them. A record that is cleared at the end changes nothing.
    if (const std::string now = ParticipantsOf(*m_ChallengeModeData); !now.empty() && now != m_InitializedFor)
        InitializeProps();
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
