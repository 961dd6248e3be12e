/*
 * Runs the challenge popups: picking a type to send, answering a challenge that came in, the
 * versus card and a short notice about two other players. Showing a view fills its widgets from
 * the data passed in, and the sending and receiving popups keep the part that their button
 * handlers need later. The player's choice leaves as an event; the views only raise it and close.
 * Sending and accepting both go through the same daily limit check. The two views that close by
 * themselves start their delay once the show animation is over and kill it when hiding begins.
 */
#include "ui/screens/hud/challenge/challenge_popup_views.h"

#include <cmath>

#include "backend/data/remote_settings.h"
#include "camera_character/abilities/vehicle_drive.h"
#include "core/data/player_actor_data.h"
#include "core/data/sound_assets.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/challenge_events.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/enum_names.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/render/window.h"
#include "platform/scene/catalogue.h"
#include "ui/data/interface_sounds.h"
#include "ui/framework/views/ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/players/players_views.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr float TabletInches = 7;
constexpr float DefaultDpi = 160;
constexpr char LimitMessage[] = "Challenge limit Message";

// Returns a reference into the settings asset, not a copy, so iterators from separate calls can be
// compared, as the limit check does with find and end.
const OrderedMap<ChallengeModeType, ChallengeConfig>& ChallengeSettings() {
    return Asset<RemoteSettingsData>()->remoteSettings.gameSettings.challengeSettings;
}

}  // namespace

// The count is compared with >=, so with a limit of 5 a count of 4 still passes and a count of 5
// is refused. Sending and accepting both ask here, which keeps the two sides under one rule.
bool HasReachedDailyLimit(ChallengeModeType type) {
    const auto& counters = Asset<ChallengeCountersData>()->Value();
    const auto played = counters.find(type);
    if (played == counters.end()) return false;
    const auto config = ChallengeSettings().find(type);
    // A type that has a count but no settings gets a limit of 0, so even a count of 0 reports the
    // limit as reached.
    const int limit = config == ChallengeSettings().end() ? 0 : config->second.dailyPlayLimit;
    return played->second >= limit;
}

// Measures the diagonal in inches, so swapping width and height in a rotation changes nothing. For
// example, 1536 by 2048 pixels at 264 dpi is 2560 / 264, about 9.7 inches, a tablet; 1080 by 2400
// at 400 dpi is about 6.6, not one.
bool IsTabletScreen(float width, float height, float dpi) {
    // Must come before the division: a zero dpi would otherwise give an infinite size. Negative
    // values get the default as well.
    if (dpi <= 0) dpi = DefaultDpi;
    return std::hypot(width / dpi, height / dpi) >= TabletInches;
}

void ChallengeButtonItem::InitItem(bool state, bool lineState) {
    Object().SetActive(state);
    if (lineImage) lineImage->SetActive(lineState);
}

// Sending

void SendChallengePopupView::OnDataShown(const SendChallengePopupViewData& data) {
    // The buttons are set up on every show, so a change in the settings or the selected map is
    // picked up the next time the popup opens.
    SetButtons();
    m_UserIdToChallenge = data.userIdToChallenge;
}

// Works in two passes, because which button goes without a separator is known only after all
// settings have been read. With types A and B enabled and C disabled, in that order, the last
// enabled one is B: A keeps its line and B has none.
void SendChallengePopupView::SetButtons() {
    const auto& settings = ChallengeSettings();
    std::optional<ChallengeModeType> lastEnabled;
    for (const auto& [mode, config] : settings) {
        if (config.enabled) lastEnabled = mode;
    }
    // With nothing enabled there is no last type to compare with, and the dereference further down
    // relies on this return.
    if (!lastEnabled) {
        for (const auto& [mode, button] : mappingOfButtons) button->InitItem(false, false);
        return;
    }
    const bool isCity = Asset<SelectedMapTypeData>()->SelectedMap() == GameplayMapType::CityMap;
    for (const auto& [mode, button] : mappingOfButtons) {
        const auto config = settings.find(mode);
        // The button keeps whatever state it had; the remaining ones are still set up.
        if (config == settings.end()) {
            Log::Error("{0} challenge module was not found in the remote settings", EnumName(mode));
            continue;
        }
        // Nobody climbs in the city.
        const bool isShown = config->second.enabled && !(mode == ChallengeModeType::ClimbingChallenge && isCity);
        button->InitItem(isShown, mode != *lastEnabled);
    }
}

// The checks run before the event is raised, and each failed one returns with this popup still
// open, so after a limit message the player can pick another type.
void SendChallengePopupView::OnChallengeModeSelect(const std::string& mode) {
    // The name arrives as text from the button binding and has to match an enum name; anything
    // else ends here with a log entry.
    const std::optional<ChallengeModeType> type = ParseEnum<ChallengeModeType>(mode);
    if (!type) return Log::Error("No challenge type is called {0}", mode);
    if (HasReachedDailyLimit(*type)) return GlobalUI()->ShowToastMessageView(LimitMessage, MessageType::Error);
    ContextUIManager()->HideView<InGamePlayersView>();
    ContextUIManager()->HideView<GameServerInGamePlayerView>();
    if (m_UserIdToChallenge.empty()) return Log::Error("Challenge id is null or empty");
    Asset<ChallengePlayerEvent>()->Raise({.playerId = m_UserIdToChallenge, .challengeModeType = *type});
    Hide(false, false);
}

void SendChallengePopupView::OnCloseView() {
    Hide(false, false);
}

// Receiving

void IncomingChallengeView::OnDataShown(const IncomingChallengeViewData& data) {
    // Kept as a member because the accept, decline and ignore handlers run later, when the view
    // data is no longer at hand.
    m_IncomingChallengeArgs = data.incomingChallengeArgs;
    if (tabletItems && IsTabletScreen(float(Screen::Width()), float(Screen::Height()), Screen::Dpi())) {
        RectTransform& content = RectTransform::Of(*tabletItems);
        // Only y changes, and it is set to a fixed value rather than shifted, so showing the popup
        // repeatedly does not make the content drift.
        content.SetLocalPosition({content.LocalPosition().x, TabletContentY});
    }
    SoundEvent{InterfaceSounds::Notification}.PlayOneShot(Object().Position());
    // Ignoring a challenger turns this object on, so it has to be turned off again before the next
    // challenge is shown.
    if (ignoreRequestInnerObject) ignoreRequestInnerObject->SetActive(false);

    const OnlineUserModel& challenger = m_IncomingChallengeArgs.onlineUserModel;
    playerNameText->SetText(ShownPlayerName(challenger.playerName));
    challengeText->SetText(
        LocalizedDynamic("Challenge Invite Message", ChallengeModeTitle(m_IncomingChallengeArgs.challengeModeType)));
    ignoreText->SetText(LocalizedDynamic("Ignore Player Invitation", ShownPlayerName(challenger.playerName)));
    baseProfileModel->SetProfile(challenger.userId, &challenger.extraPayload.playerTagData,
                                 challenger.extraPayload.avatarUrl);
}

void IncomingChallengeView::OnViewShowOver() {
    // An unanswered challenge simply goes away.
    m_AutoHide.Kill();
    m_AutoHide = Tweens::DelayedCall(delayBeforeHide, {this, &IncomingChallengeView::HideSelf}, true);
}

void IncomingChallengeView::OnViewHiding() {
    // A delay left running would close the next challenge's popup early.
    m_AutoHide.Kill();
}

void IncomingChallengeView::HideSelf() {
    Hide(false, false);
}

// The refusals are checked in order and the first that applies is the one the player reads.
// Investigation, jail and the general check leave the popup open, so the player may try again
// until the delay closes it; a reached daily limit closes it at once, since waiting would not
// help.
void IncomingChallengeView::AcceptChallenge() {
    const Asset<CareerData> career;
    if (career->IsInvestigationOngoing())
        return GlobalUI()->ShowToastMessageView("Challenge Blocked By Investigation", MessageType::Error);
    const auto* drifter = career->GetPlayerProgression<DrifterCareerProgression>();
    // The jail flag counts only while the drifter career is the active one. The progression
    // pointer is tested before it is read, as it may be null.
    if (career->GetActiveCareerType() == CareerType::Drifter && drifter && drifter->isInJail)
        return GlobalUI()->ShowToastMessageView("Cannot Accept Challenge While In Jail", MessageType::Error);
    if (HasReachedDailyLimit(m_IncomingChallengeArgs.challengeModeType)) {
        GlobalUI()->ShowToastMessageView(LimitMessage);
        return HideSelf();
    }
    // Filled in by the check below when it refuses; the same text goes to the log and to the
    // player.
    std::string reason;
    if (!CanAcceptOrRequestChallenge(Asset<PlayerActorData>()->Value(), reason)) {
        Log::Error("{0}", reason);
        return GlobalUI()->ShowToastMessageView(reason, MessageType::Error);
    }
    Asset<AcceptChallengeEvent>()->Raise();
    HideSelf();
}

void IncomingChallengeView::DeclineChallenge() {
    HideSelf();
}

void IncomingChallengeView::IgnoreRequest() {
    const OnlineUserModel& challenger = m_IncomingChallengeArgs.onlineUserModel;
    GlobalUI()->ShowToastMessageView(
        LocalizedDynamic("Ignore Player Invitation", ShownPlayerName(challenger.playerName)));
    if (ignoreRequestInnerObject) ignoreRequestInnerObject->SetActive(true);
    Asset<IgnoreChallengeRequestEvent>()->Raise(challenger.userId);
    HideSelf();
}

// The versus card

void MatchMakingView::OnDataShown(const MatchMakingViewData& data) {
    const Ref<ChallengeMode> challenge = data.challengeMode;
    // Returning before the music starts means that a card without participants never begins the
    // loop.
    if (!challenge || !challenge->challengeParticipantsData) return;
    matchingBGMAudioEvent.Play(ObjectRef());
    const ChallengeParticipantsData& sides = *challenge->challengeParticipantsData;
    // A type without an entry in the mapping, or a load that fails, leaves the background with the
    // sprite it already had. The load is asynchronous, so the names and pictures below are filled
    // in without waiting for it.
    if (const auto picture = mapping.find(challenge->GetChallengeModeType()); picture != mapping.end()) {
        Catalogue::LoadAsync<Sprite>(this, picture->second).OnCompleted({this, [this](const AssetHandle<Sprite>& load) {
                                                                             if (load.Succeeded())
                                                                                 bg->SetSprite(load.Result());
                                                                         }});
    }
    // Both sides go through the same steps, so a change to how a player is presented applies to
    // the two halves of the card alike.
    const auto fill = [](const OnlineUserModel& player, const std::string& car, Text& name, Text& carName,
                         LevelProfileModel& picture) {
        name.SetText(ShownPlayerName(player.playerName));
        carName.SetText(car);
        picture.SetProfile(player.userId, &player.extraPayload.playerTagData, player.extraPayload.avatarUrl);
    };
    fill(sides.ownUserModel, sides.ownCarName, *playerOneNameText, *playerOneCarNameText, *playerOneBaseProfileModel);
    fill(sides.opponentUserModel, sides.opponentCarName, *playerTwoNameText, *playerTwoCarNameText,
         *playerTwoBaseProfileModel);
}

// The music is a loop and would not end by itself, so it is stopped as the card starts to go.
void MatchMakingView::OnViewHiding() {
    matchingBGMAudioEvent.Stop(true);
}

// Other players' challenge

void OtherPlayerChallengeStartedView::OnDataShown(const OtherPlayerChallengeStartedViewData& data) {
    Asset(Events::OnOtherPlayerChallengeViewOpen)->Raise(true);
    const ChallengeStartedViewArgs& args = data.challengeStartedViewArgs;
    opponentNameOne->SetText(ShownPlayerName(args.opponentNameOne));
    opponentNameTwo->SetText(ShownPlayerName(args.opponentNameTwo));
    challengeTypeText->SetText(ChallengeModeTitle(args.challengeType));
    // Every icon is set, not just the matching one, which also clears the icon left on by an
    // earlier notice.
    for (const auto& [type, icon] : mapping) icon->SetActive(type == args.challengeType);
}

void OtherPlayerChallengeStartedView::OnViewShowOver() {
    // At most one delay runs at a time; a leftover one could otherwise close this notice before
    // its two seconds are up.
    m_AutoHide.Kill();
    m_AutoHide = Tweens::DelayedCall(ShownSeconds,
                                     {this,
                                      [this] {
                                          Hide(false, false);
                                          Asset(Events::OnOtherPlayerChallengeViewOpen)->Raise(false);
                                      }},
                                     true);
}

void OtherPlayerChallengeStartedView::OnViewHiding() {
    m_AutoHide.Kill();
}

}  // namespace NORV::Velkor
