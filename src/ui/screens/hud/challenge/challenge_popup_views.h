#pragma once

#include "core/data/sound_assets.h"
#include "platform/tween/tween.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/hud/challenge/challenge_views.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;

/// Whether the player has played that type as often today as its settings allow. A type without a count never has.
bool HasReachedDailyLimit(ChallengeModeType type);
/// Whether a screen of that size, in pixels and dots per inch, is a tablet's: 7 inches across or more. A dpi of 0
/// counts as 160.
bool IsTabletScreen(float width, float height, float dpi);

/// One type's button in the send popup, with the separator that follows it.
class ChallengeButtonItem final : public Component {
public:
    /// May be empty.
    Ref<SceneObject> lineImage;

    void InitItem(bool state, bool lineState);
};

/// Picks the type of challenge to send to another player. The types come from the remote settings, in their order;
/// the climbing race is not run on the city map.
class SendChallengePopupView final : public VelkorDataView<SendChallengePopupViewData> {
public:
    OrderedMap<ChallengeModeType, Ref<ChallengeButtonItem>> mappingOfButtons;

    /// Bound to each type's button, with the type's name.
    void OnChallengeModeSelect(const std::string& mode);
    void OnCloseView();

protected:
    void OnDataShown(const SendChallengePopupViewData& data) override;

private:
    void SetButtons();

    std::string m_UserIdToChallenge;
};

/// A challenge that another player sent: accept, decline or ignore him for a while. Unanswered, it goes by itself.
class IncomingChallengeView final : public VelkorDataView<IncomingChallengeViewData> {
public:
    /// Seconds after the show animation, in real time.
    float delayBeforeHide = 8;
    /// The vertical position of the content on a tablet.
    static constexpr float TabletContentY = -250;

    Ref<Text> playerNameText, challengeText, ignoreText;
    Ref<BaseProfileModel> baseProfileModel;
    Ref<SceneObject> ignoreRequestInnerObject;
    /// The content, moved on a tablet.
    Ref<SceneObject> tabletItems;

    void AcceptChallenge();
    void DeclineChallenge();
    void IgnoreRequest();

protected:
    void OnDataShown(const IncomingChallengeViewData& data) override;
    void OnViewHiding() override;
    void OnViewShowOver() override;

private:
    void HideSelf();

    IncomingChallengeArgs m_IncomingChallengeArgs;
    Tween m_AutoHide;
};

}  // namespace NORV::Velkor

namespace NORV::Velkor {

class LevelProfileModel;

/// The versus card as a challenge starts: each side's name, car and picture over the type's picture.
class MatchMakingView final : public VelkorDataView<MatchMakingViewData> {
public:
    Ref<Image> bg;
    Ref<Text> playerOneNameText, playerTwoNameText, playerOneCarNameText, playerTwoCarNameText;
    Ref<LevelProfileModel> playerOneBaseProfileModel, playerTwoBaseProfileModel;
    /// The catalogue key of each type's picture.
    OrderedMap<ChallengeModeType, std::string> mapping;
    /// Loops while the card shows.
    SoundEvent matchingBGMAudioEvent{InterfaceSounds::MatchingLoop};

protected:
    void OnDataShown(const MatchMakingViewData& data) override;
    void OnViewHiding() override;
};

/// Tells of two other players' challenge, and goes two seconds after it has come in.
class OtherPlayerChallengeStartedView final : public VelkorDataView<OtherPlayerChallengeStartedViewData> {
public:
    static constexpr float ShownSeconds = 2;

    Ref<Text> opponentNameOne, opponentNameTwo, challengeTypeText;
    /// One icon for each type; the one of the challenge shows.
    OrderedMap<ChallengeModeType, Ref<SceneObject>> mapping;

protected:
    void OnDataShown(const OtherPlayerChallengeStartedViewData& data) override;
    void OnViewHiding() override;
    void OnViewShowOver() override;

private:
    Tween m_AutoHide;
};

}  // namespace NORV::Velkor
