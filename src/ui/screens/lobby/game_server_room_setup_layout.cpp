/*
 * Builds the widgets of the room setup screen and stores them in the fields of a
 * GameServerRoomSetupView, which then runs the screen through them. BuildRoomSetupView is the
 * entry: it lays out a panel of options, a panel of rules with the leader slots and a footer, and
 * wires them to the view's handlers. One layout serves both creating and editing a room, and the
 * parts that differ are gathered in the view's edit mode lists. The positions of the tabs made
 * here are the indexes that the view compares and casts, so the two must change together.
 */
#include "platform/canvas/input_field.h"
#include "ui/framework/kit/parts.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/lobby/game_server_room_setup_view.h"
#include "ui/screens/lobby/lobby_layouts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// Room sizes that the remote settings may list.
constexpr int RoomSizeTabCount = 5;
// Shared by the leader cards and the add button, so both take the same room in the row.
constexpr float LeaderSlotWidth = 168;

// A strip's group with its tabs in index order, for callers that also need a single tab, to hide
// it or to lay a veil over it.
struct Tabs {
    Ref<TabGroupHandler> group;
    std::vector<Piece<TabButton>> tabs;
};

// Makes one tab for each key and reports a chosen index to onChange. The order of the keys sets
// the indexes: for "RoomType" the public tab is 0 and the private one is 1.
Tabs AddTabs(Box row, std::string_view name, std::initializer_list<Key> keys, GameServerRoomSetupView& view,
             void (GameServerRoomSetupView::*onChange)(int)) {
    const Box strip = row.TabBar().Named(std::string(name));
    Tabs made{strip.Add<TabGroupHandler>(), {}};
    // The view picks the starting tab itself, from defaults or from the stored room.
    made.group->selectDefaultOnEnable = false;
    const Ref<TabGroupHandler> group = made.group;
    for (const Key key : keys) {
        // The size before this tab is added is its index: 0 for the first key, 1 for the second.
        const int index = std::ssize(made.tabs);
        const auto tab = strip.Tab(key, {&*group, [group, index] { group->OnSelectTab(index); }})
                             .Named(fmt::format("{}{}", name, index))
                             .Pad(Space::Normal, 0);
        // Markers are added in the same order as the tabs, so a marker's position equals the index
        // given to OnSelectTab.
        group->selectedButtons.push_back(tab->marker);
        made.tabs.push_back(tab);
    }
    made.group->onTabSelect.Add(&view, onChange);
    return made;
}

/// A hidden veil that dims a choice and takes its touches, with a small padlock in its upper corner at the end of
/// reading, clear of the labels under it in either language.
Box LockedChoice(Box choice) {
    // Starts hidden; the view shows it when the player's career or the room's mode rules the
    // choice out.
    const Box veil = choice.Overlay().Named("Locked").Hidden();
    Parts::Paint(veil, Palette::Ink.WithAlpha(0.72f));
    veil.Icon("lock", Size::Tiny).Pinned(Anchor::TopEnd, {-Space::Tight, -Space::Normal});
    return veil;
}

// Fills the template from which the view copies a card for each leader. The view never puts the
// template itself into use.
void BuildLeaderSlot(Box slot) {
    GameServerAssignedLeaderProfile& leader = *slot.Add<GameServerAssignedLeaderProfile>();
    const auto card = slot.Card().Width(LeaderSlotWidth).Centred().Spacing(Space::Tight);
    leader.baseProfileModel = AddProfilePicture(card, Size::Small);
    leader.leaderName = card.PlayerName().Centred();
    card.IconButton("close", {&leader, &GameServerAssignedLeaderProfile::OnRemoveLeader})
        .Named("RemoveLeader")
        .Pinned(Anchor::TopEnd, {-Space::Tight, -Space::Tight});
}

void BuildRoomOptions(GameServerRoomSetupView& view, Box panel) {
    view.roomNameInputField =
        panel.SettingRow("Room Name", "edit").TextField("Room Name Hint").Named("RoomName").Grow();
    view.roomNameInputField->characterLimit = 30;
    view.roomNameInputField->onValueChanged.Add(&view, &GameServerRoomSetupView::OnRoomNameChange);

    // Public must stay first and private second, as the view takes index 1 for a private room.
    view.roomType = AddTabs(panel.SettingRow("Room Type", "lock"), "RoomType", {"Public Room", "Private Room"}, view,
                            &GameServerRoomSetupView::OnChangeRoomType)
                        .group;
    const auto password = panel.SettingRow("Room Password", "key");
    // The whole row is kept, not just the field, so the label goes away together with the input
    // when the room is public.
    view.passwordFieldRect = password;
    view.roomPasswordInputField = password.TextField("Room Password Hint").Named("Password").Grow();
    view.roomPasswordInputField->characterLimit = 20;
    view.roomPasswordInputField->SetContent(InputField::Content::Password);
    view.roomPasswordInputField->onValueChanged.Add(&view, &GameServerRoomSetupView::OnPasswordChange);

    const auto mapRow = panel.SettingRow("Room Map", "map");
    // The view casts between these indexes and GameplayMapType, so the keys must keep the order of
    // that enum's values.
    const Tabs maps = AddTabs(mapRow, "Map", {"Full Map", "Lite  Map", "City Map"}, view,
                              &GameServerRoomSetupView::OnChangeChallengeMode);
    view.mapEnvironmentType = maps.group;
    // The tab of the lite map, which the view shows only while access is for drifters only.
    view.drifterOnlyGatheringMap = maps.tabs[1];
    // Three maps' names in tabs of one width would fill a half screen at 4:3 and squeeze the row's label out.
    maps.group->Object().GetComponent<LinearLayout>()->SetForceExpand(false);

    // Built without AddTabs because the labels are numbers from the remote settings, which the
    // view fills in on opening. No change handler is attached: the view reads the selected index
    // when it creates the room.
    const Box sizes = panel.SettingRow("Room Size", "groups").TabBar().Named("RoomSize");
    view.numberMaxOfPlayers = sizes.Add<TabGroupHandler>();
    view.numberMaxOfPlayers->selectDefaultOnEnable = false;
    const Ref<TabGroupHandler> sizeGroup = view.numberMaxOfPlayers;
    // A fixed number of tabs is made whatever the settings list. With three sizes listed, the view
    // labels tabs 0 to 2 and hides 3 and 4.
    for (int index = 0; index < RoomSizeTabCount; ++index) {
        const auto tab = sizes.Tab({}, {&*sizeGroup, [sizeGroup, index] { sizeGroup->OnSelectTab(index); }})
                             .Named(fmt::format("RoomSize{}", index))
                             .Pad(Space::Normal, 0);
        sizeGroup->selectedButtons.push_back(tab->marker);
        view.roomSizeTabs.push_back(&*tab);
    }
}

void BuildRoomRules(GameServerRoomSetupView& view, Box panel) {
    const Tabs access =
        AddTabs(panel.SettingRow("Career Access", "badge"), "CareerAccess", {"Drifters And Police", "Drifters Only"},
                view, &GameServerRoomSetupView::OnCareerAccessChange);
    view.careerAccess = access.group;
    // The veil over tab 0, open to both careers, is the one shown to a drifter; the veil over tab
    // 1 is shown to police.
    view.policeLockIcon = LockedChoice(access.tabs[0]);
    view.drifterLockIcon = LockedChoice(access.tabs[1]);

    view.challengeMode = AddTabs(panel.SettingRow("Room Challenges", "sports_score"), "Challenges",
                                 {"Setting On", "Setting Off"}, view, &GameServerRoomSetupView::OnChangeChallengeMode)
                             .group;
    const auto wantedRow = panel.SettingRow("Room Wanted System", "local_police");
    view.wantedSystemMode = AddTabs(wantedRow, "WantedSystem", {"Setting On", "Setting Off"}, view,
                                    &GameServerRoomSetupView::OnChangeWantedSystemMode)
                                .group;
    // This veil covers the whole strip, so neither On nor Off can be touched while it is shown.
    view.wantedSystemLockIcon = LockedChoice(Box(view.wantedSystemMode->Object()));

    panel.Section("Room Leaders");
    const auto leaders = panel.Row(Space::Normal).Named("Leaders");
    const auto slot = leaders.Template("LeaderSlot", BuildLeaderSlot);
    view.leaderProfileItem = slot.Object().GetComponent<GameServerAssignedLeaderProfile>();
    const auto add = leaders.CardButton({&view, &GameServerRoomSetupView::OnAssignLeader})
                         .Named("AddLeader")
                         .Width(LeaderSlotWidth)
                         .Centred();
    add.Icon("person_add", Size::Medium).Tinted(Palette::Accent);
    add.Caption("Add Leader");
    // Kept by the view, which moves it behind the last leader card and hides it when the slots are
    // used up.
    view.addLeaderButton = &*add;
}

}  // namespace

void BuildRoomSetupView(GameServerRoomSetupView& view, Screen screen) {
    // Each opening is meant to start from a new view: edit mode is switched on in the view but
    // never switched back.
    view.destroyOnHide = true;
    screen.Backdrop();
    view.titleText = screen.TitleBar("Create A Room", {&view, &GameServerRoomSetupView::OnBack});
    const auto body = screen.Body();
    const auto options = body.Panel().Grow().Spacing(Space::Normal);
    BuildRoomOptions(view, options);
    const auto rules = body.Panel().Grow().Spacing(Space::Normal);
    BuildRoomRules(view, rules);
    // A room's map, size and career access are fixed once it exists. The canvas group on each
    // strip lets edit mode dim it and stop its input as a whole.
    for (const Ref<TabGroupHandler>& locked : {view.mapEnvironmentType, view.numberMaxOfPlayers, view.careerAccess}) {
        view.lockOnEditMode.push_back(locked->Object().GetOrAddComponent<CanvasGroup>());
    }

    const auto footer = screen.Footer();
    footer.Button("Cancel", {&view, &GameServerRoomSetupView::OnCancelRoom}).Named("CancelRoom");
    footer.Spacer();
    // Delete and Update start hidden and Create starts visible, so the footer suits a new room
    // until a stored one is found.
    view.showOnEditMode.push_back(
        footer.DangerButton("Delete Room", {&view, &GameServerRoomSetupView::OnDeleteRoom}, "delete")
            .Named("DeleteRoom")
            .Hidden());
    const auto update = footer.PrimaryButton("Update Room", {&view, &GameServerRoomSetupView::OnApplyRoom}, "check")
                            .Named("UpdateRoom");
    view.updateRoomButton = &*update;
    view.showOnEditMode.push_back(update.Hidden());
    view.hideOnEditMode.push_back(
        footer.PrimaryButton("Create Room", {&view, &GameServerRoomSetupView::OnCreateRoom}, "add").Named("MakeRoom"));
}

}  // namespace NORV::Velkor
