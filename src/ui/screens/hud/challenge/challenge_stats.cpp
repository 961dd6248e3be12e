/*
 * Drives the standings panel from the challenge's events and keeps a pool of rows that serves one
 * challenge after another. The start event only stores the challenge and subscribes to the end of
 * its countdown. That end shows the panel, makes the rows still lacking and starts a routine that
 * rewrites the clock and the rows. The result event hides the panel, blanks the rows and drops the
 * challenge, which also ends the routine's loop.
 */
#include "ui/screens/hud/challenge/challenge_stats.h"

#include "backend/data/backend_player.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/challenge/challenge_result_views.h"

namespace NORV::Velkor {

// A row

void ChallengeStatItem::OnEnable() {
    m_OwnId = Asset<BackendPlayerScriptableData>()->BackendId();
}

void ChallengeStatItem::InitItem(const CurrentChallengeStats& stats, int rank) {
    Object().SetActive(true);
    // Fetched again if the id was still empty when the row was enabled, so a later sign-in is
    // picked up at the next refresh.
    if (m_OwnId.empty()) m_OwnId = Asset<BackendPlayerScriptableData>()->BackendId();
    rankText->SetText(std::to_string(rank));
    playerNameText->SetText(ShownPlayerName(stats.playerName));
    // Without the test for an empty id, a guest would match a local player whose own id is empty
    // and be coloured as the local player.
    playerNameText->SetColor(!stats.playerId.empty() && stats.playerId == m_OwnId ? OwnStandingColor : Colors::White);
    progressChallengeItem->SetActive(stats.showProgress);
    driftChallengeItem->SetActive(!stats.showProgress);
    if (stats.showProgress) {
        progress->SetFillAmount(stats.distanceCovered);
    } else {
        driftPoints->SetText(std::to_string(stats.driftPoints));
    }
}

void ChallengeStatItem::ClearItems() {
    Object().SetActive(false);
    progressChallengeItem->SetActive(false);
    driftChallengeItem->SetActive(false);
    playerNameText->SetText("");
    driftPoints->SetText("");
    progress->SetFillAmount(0);
}

// The panel

void ChallengeStats::OnCreate() {
    Asset<GamePlayChallengeStartEvent>()->AddListener(this, &ChallengeStats::OnChallengeStart);
    Asset<GamePlayChallengeCompleteEvent>()->AddListener(this, &ChallengeStats::OnChallengeResult);
    TopUp(2);
}

void ChallengeStats::OnDestroy() {
    Asset<GamePlayChallengeStartEvent>()->RemoveListener(this, &ChallengeStats::OnChallengeStart);
    Asset<GamePlayChallengeCompleteEvent>()->RemoveListener(this, &ChallengeStats::OnChallengeResult);
    // The subscription lies on the challenge and not on the shared events, so it has to be taken
    // off separately.
    if (m_Challenge) m_Challenge->onCountDownOverAndDataInitialized.RemoveAll(this);
    m_Refresh.Stop();
}

void ChallengeStats::TopUp(size_t count) {
    // Only adds rows, up to `count`. A failed copy must leave the function, because the vector
    // would not grow and the loop would never end.
    while (m_ChallengeStatItems.size() < count) {
        const Ref<SceneObject> copy = Copy(*playerItem, Placement(playerItemParent));
        const Ref<ChallengeStatItem> item = copy ? copy->GetComponent<ChallengeStatItem>() : nullptr;
        if (!item) return Log::Error("Could not make a standings row");
        item->ClearItems();
        m_ChallengeStatItems.push_back(item);
    }
}

void ChallengeStats::OnChallengeStart(Ref<ChallengeMode> challenge) {
    // A start may follow another without a result between them; the earlier challenge must not
    // call this panel any more.
    if (m_Challenge) m_Challenge->onCountDownOverAndDataInitialized.RemoveAll(this);
    m_Challenge = challenge;
    if (challenge) challenge->onCountDownOverAndDataInitialized.Add(this, &ChallengeStats::OnCountDownOver);
}

void ChallengeStats::OnCountDownOver() {
    if (!m_Challenge) return;
    panel->SetActive(true);
    TopUp(m_Challenge->challengeStats.size());
    timerText->SetText(ChallengeTimeText(m_Challenge->challengeMaxTime));
    Fill(*m_Challenge);
    // Stopping the former routine first keeps a single one writing to the rows.
    m_Refresh.Stop();
    m_Refresh = StartRoutine(Refresh());
}

void ChallengeStats::Fill(const ChallengeMode& challenge) {
    // Rows can be fewer than the standings if a copy failed, or more after a larger challenge.
    // With two standings and three rows, only indices 0 and 1 are written, as ranks 1 and 2.
    const size_t count = std::min(challenge.challengeStats.size(), m_ChallengeStatItems.size());
    for (size_t i = 0; i < count; ++i) {
        if (m_ChallengeStatItems[i]) m_ChallengeStatItems[i]->InitItem(challenge.challengeStats[i], int(i) + 1);
    }
}

Routine ChallengeStats::Refresh() {
    while (m_Challenge) {
        co_await Seconds(RefreshSeconds);
        // The challenge can be dropped during the wait, so it is tested again before it is read.
        if (!m_Challenge) break;
        timerText->SetText(LocalizedDynamic("Time", ChallengeTimeText(m_Challenge->remainingTimeInChallenge)));
        Fill(*m_Challenge);
    }
}

void ChallengeStats::OnChallengeResult(const GameplayChallengeCompleteArgs&) {
    panel->SetActive(false);
    for (const Ref<ChallengeStatItem>& item : m_ChallengeStatItems) {
        if (item) item->ClearItems();
    }
    m_Refresh.Stop();
    if (m_Challenge) m_Challenge->onCountDownOverAndDataInitialized.RemoveAll(this);
    m_Challenge = nullptr;
}

}  // namespace NORV::Velkor
