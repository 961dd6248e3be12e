#pragma once

#include "gameplay/career/data/career_data.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"

namespace NORV {
class Image;
class Text;
class UITweenPreset;
}  // namespace NORV

namespace NORV::Velkor {

/// Shows for a moment how much career experience a change during play gave or took, on a bar of the present rank.
/// A loss that costs a rank first drains the old rank's bar, then the new one's from full.
class GameplayXPProgressHandler final : public Component {
public:
    Ref<SceneObject> xpProgressParent;
    Ref<Text> xpProgressText;
    Ref<Image> increasedXPFill, decreasedXPFill;
    Ref<UITweenPreset> uiTweenPreset;

    void OnCareerXPChange(int updatedXP, bool shouldShowXpProgress);
    /// Takes the bar off at once: a jailed drifter's cell shows his clock and the lock where it would stand.
    void PutAway();

private:
    void OnCreate() override;
    void OnDisable() override;

    /// A jailed drifter's losses and gains wait for his profile: the cell keeps to its clock and its lock.
    bool IsJailed() const;
    /// The requirement of the rank list's entry, capped at its last entry.
    int RequiredXp(const std::vector<CareerRank>& ranks, int entry) const;
    void PlaySound(ActivitySoundType sound);
    void UpdateSlider(Ref<Image> image, float from, float to, float of, bool hideAfterwards, Action<> onDone = {});
    void HandleRankDownTwoPhase(int previousRank, int previousXp, int rank, int xp,
                                const std::vector<CareerRank>& ranks);
    void ResetAfterDelay();
    void ResetToDefaultState();
    void OnOutTweenComplete();

    Asset<CareerData> m_Career;
    int m_PreviousRank = 1;
    int m_PreviousXP = 0;
    Tween m_ResetDelay;
};

}  // namespace NORV::Velkor
