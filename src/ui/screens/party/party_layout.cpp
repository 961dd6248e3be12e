/*
 * Builds the widgets of the three party views and registers their builders on the main layer. Each
 * builder fills the public fields of its view or component and binds taps to its methods, and the
 * view code later switches these parts on and off. Parts that depend on the party's state start
 * hidden, so a view shows nothing of a party before data arrives. Member labels are built as a
 * template, which PartyView copies for the members it has to show.
 */
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/custom_toggle.h"
#include "ui/screens/party/party_invite_view.h"
#include "ui/screens/party/party_view.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// Where the home screen keeps its top bar and its footer, which the party layer leaves free.
constexpr float HomeBands = 200;

/// A button that shows one of two icons, and flips before it tells the view.
Ref<CustomToggle> AddIconToggle(Box parent, std::string name, IconName on, IconName off, Action<> onTap) {
    // The button is made with the "on" icon, which fits the starting value of isOn below; the
    // "off" icon is added hidden.
    const auto button = parent.IconButton(on).Named(std::move(name));
    const Ref<CustomToggle> toggle = button.Add<CustomToggle>();
    toggle->isOn = true;
    // Looked up before the second icon is added, so the search finds the "on" icon and cannot pick
    // the other.
    toggle->onObject = &button.Object().GetComponentInChildren<Icon>(Search::IncludeInactive)->Object();
    toggle->offObject = button.Icon(off, Size::Medium).Tinted(Palette::Muted).Hidden();
    // The order matters to the handlers: they read isOn as the state after the tap. A tap on a
    // speaker that is on makes isOn false, and the handler then mutes.
    const auto flipThenTell = [toggle = toggle.Get(), onTap] {
        toggle->OnToggle();
        onTap();
    };
    button->onClick.Add({&*toggle, flipThenTell});
    return toggle;
}

// The component sits on the hidden panel itself, so opening and closing the options is a matter of
// the panel's active state. All five buttons are built here; PartyOptions::ShowOptions picks those
// that fit the member and the local player.
void BuildOptions(PartyMemberUIItem& label, Box card) {
    const auto panel = card.Column(Space::Tight).Named("PartyOptions").Hidden();
    const Ref<PartyOptions> options = panel.Add<PartyOptions>();
    label.partyOptions = options;
    options->makeLeader =
        panel.Button("Make Leader", {&*options, &PartyOptions::OnMakeLeader}, "star").Named("MakeLeader");
    options->viewProfile =
        panel.Button("View Profile", {&*options, &PartyOptions::OnViewProfile}, "person").Named("ViewProfile");
    options->addFriends =
        panel.Button("Add Friend", {&*options, &PartyOptions::OnAddFriend}, "person_add").Named("AddPartyFriend");
    options->kick = panel.DangerButton("Kick", {&*options, &PartyOptions::OnKickMember}, "block").Named("KickMember");
    options->leaveParty =
        panel.DangerButton("Leave Party", {&*options, &PartyOptions::OnLeaveParty}, "logout").Named("LeaveParty");
}

// The component goes on the cell, the root of each copy, because PartyView asks the copy itself
// for its PartyMemberUIItem. The card inside it takes the tap that opens the options.
void BuildMemberLabel(Box cell) {
    const Ref<PartyMemberUIItem> label = cell.Add<PartyMemberUIItem>();
    const auto card = cell.CardButton({&*label, &PartyMemberUIItem::OnOptions}).Named("PartyMemberCard");
    const auto row = card.Row(Space::Tight);
    label->baseProfileModel = AddProfilePicture(row, Size::Small);
    const auto words = row.Column(Space::None);
    const auto nameRow = words.Row(Space::Tight);
    label->leaderIcon = nameRow.Icon("star", Size::Small).Tinted(Palette::Accent).Named("LeaderMark").Hidden();
    label->playerNameText = nameRow.PlayerName().Named("PartyMemberName").MaxWidth(Measure::Narrow / 2);
    // Beside the name, where it catches the eye while the member talks.
    label->speakingMark = nameRow.Icon("graphic_eq", Size::Medium).Tinted(Palette::Good).Named("SpeakingMark").Hidden();
    // An empty holder: PartyMemberUIItem::LoadNameTag places the loaded name tag in it.
    label->nameTagParent = words.Child("NameTag");
    const auto status = words.Row(Space::Tight).Named("InGameStatus");
    label->onlineStatusImage = status.Icon("sports_esports", Size::Small).Tinted(Palette::Drifter).Hidden();
    label->inGame = status.Caption("In Game").Hidden();
    // Dims the card of a member who is in a game; SetMemberData shows it together with the icon
    // and the caption.
    const auto veil = card.Overlay().Named("InGameVeil");
    veil.Add<Image>()->SetColor(Palette::Ink.WithAlpha(0.4f));
    label->disableImage = veil.Hidden();
    label->speakerToggle =
        AddIconToggle(row, "MemberSpeaker", "volume_up", "volume_off", {&*label, &PartyMemberUIItem::OnSpeakerToggle});
    label->speakerButton = &label->speakerToggle->Object();
    BuildOptions(*label, card);
}

void BuildPartyView(PartyView& view, Screen screen) {
    // Two switches guard this area. The outer object is on while the party controls are shown, and
    // the touch area inside it only while a label's options are open, so that it does not take
    // taps meant for the home screen. It is built before the labels, which therefore lie above it.
    const auto closer = screen.Overlay(Padding::Sides(0, HomeBands)).Named("PartyOptionsCloser").Hidden();
    view.disablePartyOptionsObject = closer;
    view.closeOptionsArea =
        closer.TouchArea({&view, &PartyView::DisableOptionsMenuButtonClick}).Named("ClosePartyOptions").Hidden();

    const auto labels = screen.Overlay().Named("PartyMembers");
    view.partyMemberLayoutRect = labels;
    view.partyMemberPreset = labels.Template("PartyMember", BuildMemberLabel);

    const auto invites = screen.Overlay().Named("PartyInvites");
    // The key is the number of places that RemainingPartySlot reports: 3 picks the button stored
    // under 3, while 1 or 5 finds none. PartyView::OnLateFrame moves the chosen button over the
    // free place in the garage.
    for (int places = 2; places <= 4; ++places) {
        view.buttonsMapping[places] =
            invites.Button("Invite Friend", {&view, &PartyView::ShowFriendsView}, "person_add")
                .Named("InviteToParty")
                .Hidden();
    }

    const auto corner = screen.At(Anchor::BottomStart).AsRow(Space::Normal).Named("PartyControls");
    view.inviteAndLeaveButtonsObject = corner;
    // Stays off until PartyView::ShowAfterDelay turns it on. The back button and the voice
    // controls inside have switches of their own and need both to be seen.
    corner.Object().SetActive(false);
    view.backFromPartyBtn =
        corner.IconButton("arrow_back", {&view, &PartyView::OnBackFromPartyBtnClick}).Named("BackFromParty").Hidden();
    const auto voice = corner.Row(Space::Normal).Named("PartyVoice").Hidden();
    view.partySoundControlObject = voice;
    view.micToggle = AddIconToggle(voice, "PartyMic", "mic", "mic_off", {&view, &PartyView::OnMicToggle});
    // AddIconToggle starts a toggle as on, but the microphone must start closed: OnChannelJoined
    // keeps it muted while isOn is false.
    view.micToggle->isOn = false;
    view.micButton = &view.micToggle->Object();
    // Shown once the voice channel is joined, since there is nothing to open before that.
    view.micButton->SetActive(false);
    view.speakerToggle =
        AddIconToggle(voice, "PartySpeaker", "volume_up", "volume_off", {&view, &PartyView::OnSpeakerToggle});
}

void BuildPartyInviteView(PartyInviteView& view, Screen screen) {
    // Closing the dialog counts as a refusal, just like the Decline button, so the server gets an
    // answer either way.
    const auto dialog = screen.Dialog("Party Invitation", {&view, &PartyInviteView::OnNegativeClicked});
    view.baseProfileModel = AddProfilePicture(dialog, Size::Medium);
    view.playerNameText = dialog.PlayerName().Centred().Named("PartyInviter");
    dialog.Caption("Party Invitation Message").Centred();
    view.popupTimerText = dialog.Heading().Centred().Named("PartyInviteTimer");
    const auto buttons = dialog.Row(Space::Normal);
    buttons.Button("Decline", {&view, &PartyInviteView::OnNegativeClicked}).Named("DeclinePartyInvite").Grow();
    buttons.PrimaryButton("Accept", {&view, &PartyInviteView::OnAffirmativeClicked}).Named("AcceptPartyInvite").Grow();
}

// The panel has no button: PartyMatchingView::CountDown hides the view when the count is over.
void BuildPartyMatchingView(PartyMatchingView& view, Screen screen) {
    const auto panel = screen.Centre().Panel().Width(Measure::Narrow).Centred();
    panel.Emblem("groups");
    panel.Heading("Party Matching").Centred();
    view.countDownTimerText = panel.Display().Centred().Named("PartyCountDown");
    panel.Caption("Party Matching Hint").Centred().Lines(2);
}

}  // namespace

// PartyView is registered without motion because it comes and goes with the home screen.
// PartyInviteView compares managers with MainUI, so its layer here and that check must change
// together.
void RegisterPartyViews() {
    RegisterView({ViewLayer::Main}, BuildPartyView, ViewMotion::None);
    RegisterView({ViewLayer::Main}, BuildPartyInviteView);
    RegisterView({ViewLayer::Main}, BuildPartyMatchingView);
}

}  // namespace NORV::Velkor
