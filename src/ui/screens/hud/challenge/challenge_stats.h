#pragma once

/// The live standings of the local player's one-on-one challenge on the HUD: a row per player, best first, with the
/// progress to the target or the drift points, and the time left. The panel listens to the challenge's start and end
/// by itself, from its creation to its destruction.

#include <vector>

#include "gameplay/missions/data/challenge_events.h"
#include "platform/scene/component.h"
#include "platform/scene/routine.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// The signed-in player's own row, known by the back-end id, is in this yellow; the others are white.
inline constexpr Color OwnStandingColor{1, 0.92156863f, 0.015686275f, 1};

class ChallengeStatItem final : public Component {
public:
    Ref<Text> rankText, playerNameText, driftPoints;
    Ref<SceneObject> progressChallengeItem, driftChallengeItem;
    /// Its fill is the progress.
    Ref<Image> progress;

    void InitItem(const CurrentChallengeStats& stats, int rank);
    void ClearItems();

private:
    void OnEnable() override;

    /// The signed-in player's back-end id, taken when the row is enabled: names are not unique, guests have none.
    std::string m_OwnId;
};

class ChallengeStats final : public Component {
public:
    /// Seconds between two refreshes.
    static constexpr double RefreshSeconds = 0.1;

    Ref<SceneObject> panel;
    /// Hidden; rows are copies of it under `playerItemParent`.
    Ref<SceneObject> playerItem;
    Ref<SceneObject> playerItemParent;
    Ref<Text> timerText;

    const std::vector<Ref<ChallengeStatItem>>& Items() const { return m_ChallengeStatItems; }

private:
    void OnCreate() override;
    void OnDestroy() override;

    void OnChallengeStart(Ref<ChallengeMode> challenge);
    void OnChallengeResult(const GameplayChallengeCompleteArgs& result);
    void OnCountDownOver();
    void TopUp(size_t count);
    void Fill(const ChallengeMode& challenge);
    Routine Refresh();

    std::vector<Ref<ChallengeStatItem>> m_ChallengeStatItems;
    Ref<ChallengeMode> m_Challenge;
    RoutineHandle m_Refresh;
};

}  // namespace NORV::Velkor
