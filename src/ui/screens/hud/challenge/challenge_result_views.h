#pragma once

#include <memory>
#include <optional>

#include "platform/scene/routine.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/hud/challenge/challenge_views.h"

namespace NORV {
class Image;
class Text;
class UITweenSlowMoSequence;
}  // namespace NORV

namespace NORV::Velkor {

class InventoryInformation;
struct Inventory;

/// "02:05": whole minutes and seconds, two digits each.
std::string ChallengeTimeText(double seconds);

/// One reward of a challenge: a catalogue item with its count, or the experience.
class ChallengeRewardItem final : public Component {
public:
    /// May be empty.
    Ref<Text> rewardItemName;
    Ref<Text> rewardCount;
    Ref<Image> rewardImage;
    /// Shown instead of the picture on the experience tile.
    Ref<SceneObject> xpIcon;

    /// Without an item it is the experience tile, with that amount.
    void Init(const Inventory* item, bool isXp, int xp);

private:
    void OnDestroy() override;
    void ShowEntry(const Inventory& entry);

    std::string m_ItemRewardId;
    std::shared_ptr<InventoryInformation> m_InventoryInformation;
};

/// The rewards of a challenge type, as tiles copied from `tile` under `parent`: the items, then the experience.
/// A type without rewards shows none. Returns the tiles made.
std::vector<Ref<ChallengeRewardItem>> AddChallengeRewardTiles(ChallengeModeType type, const SceneObject& tile,
                                                              const Ref<SceneObject>& parent);

class ResultWinnerView final : public VelkorDataView<ResultWinnerViewData> {
public:
    Ref<Text> challengeNameText;
    Ref<SceneObject> challengeRewardItem, challengeRewardItemParent;
    /// Stands in for the rewards until the back-end has paid the win: the game server may not have seen it yet.
    Ref<Text> rewardPendingText;
    /// The banner's slow passes: the first to end brings the details. Each runs once, so the screen is made afresh
    /// for each showing.
    std::vector<Ref<UITweenSlowMoSequence>> allSlowMoSequences;

protected:
    void OnDataShown(const ResultWinnerViewData& data) override;
    void OnViewHiding() override;

private:
    void OnSequenceComplete();
    void OnRewardsPaid(ChallengeModeType type);

    Ref<ChallengeMode> m_ChallengeMode;
    bool m_IsRewardPaid = false;
};

/// The loser's banner, and then the result at rest for as long as the winner's details stay up: the loser is not left
/// with nothing while the winner still reads his.
class ResultLoseView final : public VelkorDataView<ResultLoseViewData> {
public:
    Ref<Text> opponentNameText, challengeNameText;
    /// The banner's slow passes: the first to end brings the result at rest.
    std::vector<Ref<UITweenSlowMoSequence>> allSlowMoSequences;
    /// The result at rest, hidden until the passes end, with the winner's name, the challenge and tap to continue.
    Ref<SceneObject> resting;
    Ref<Text> restingOpponentNameText, restingChallengeNameText;
    /// Real seconds that the result rests before the screen closes by itself, as the winner's details do.
    float delayBeforeHide = 6;

    void OnTapToContinue();

protected:
    void OnDataShown(const ResultLoseViewData& data) override;
    /// Once hidden by a tap, the delay must not hide it again nor ask for the room twice.
    bool CanHide() const override { return IsOpen(); }
    void OnViewHiding() override;
    void OnViewHideOver() override;

private:
    void ShowResting();

    Tween m_AutoHide;
};

class ResultDetailsView final : public VelkorDataView<ResultDetailsViewData> {
public:
    Ref<Text> completedTimeText, challengeTypeText;
    Ref<SceneObject> challengeRewardItem, challengeRewardItemParent;
    /// As on the winner's banner.
    Ref<Text> rewardPendingText;
    Ref<SceneObject> tapToContinue;
    /// Real seconds after the show animation.
    float delayBeforeHide = 6;

    void OnTapToContinue();

protected:
    void OnDataShown(const ResultDetailsViewData& data) override;
    void OnViewShowOver() override;
    /// Once hidden by a tap, the delay must not hide it again nor ask for the room twice.
    bool CanHide() const override { return IsOpen(); }
    void OnViewHiding() override;
    void OnViewHidden() override;
    void OnViewHideOver() override;

private:
    void OnRewardsPaid(ChallengeModeType type);

    Tween m_AutoHide;
    std::optional<ChallengeModeType> m_Type;
};

}  // namespace NORV::Velkor
