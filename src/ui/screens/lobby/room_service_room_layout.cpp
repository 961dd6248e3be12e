/*
 * Builds the room service's room list, password prompt, room creation, waiting room and invitation
 * screens. Each builder creates the widgets, binds their actions to the view or row component, and
 * stores in its fields the widgets that must be reached later. The text and visibility that depend
 * on a room are left to those components. Rows are not made here: the builders hand over a row
 * function or a template from which the lists are filled.
 */
#include "platform/canvas/input_field.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/postcard.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/lobby/lobby_layouts.h"
#include "ui/screens/lobby/room_service_room_views.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float DetailWidth = 560;
constexpr float SearchWidth = 420;
constexpr float RowHeight = 112;
constexpr float MembersWidth = 900;
constexpr float CreateDialogWidth = 1120;
constexpr float FriendsWidth = 560;
constexpr float FriendRowHeight = 104;

/// A tab strip whose tabs call the group, which tells its listeners.
Ref<TabGroupHandler> AddTabs(Box row, std::string_view name, std::initializer_list<Key> keys) {
    // The group sits on the strip itself, so it lives as long as its tabs do.
    const Box strip = row.TabBar().Named(std::string(name));
    const Ref<TabGroupHandler> group = strip.Add<TabGroupHandler>();
    group->selectDefaultOnEnable = false;
    int index = 0;
    for (const Key key : keys) {
        // The index is captured by value, as the counter moves on and is gone when a tab is
        // tapped. With the name "RoomSize" and three keys the tabs are called RoomSize0, RoomSize1
        // and RoomSize2 and select 0, 1 and 2.
        const auto tab = strip.Tab(key, {&*group, [group, index] { group->OnSelectTab(index); }})
                             .Named(fmt::format("{}{}", name, index))
                             .Pad(Space::Normal, 0);
        // Markers are added in tab order, so a marker's position equals the index its tab passes
        // to OnSelectTab.
        group->selectedButtons.push_back(tab->marker);
        ++index;
    }
    return group;
}

/// One player of a room: in the waiting room with a kick button for the master, or in the list's details.
void BuildPlayerLine(Box cell) {
    // The component is added first because the kick button below binds to it. The line serves as a
    // template in two screens, so a change here shows in both.
    PlayersInRoomItem& line = *cell.Add<PlayersInRoomItem>();
    const auto card = cell.Well().Named("Player").AsRow(Space::Normal).Pad(Space::Normal, Space::Tight);
    line.profileModel = AddProfileCard(card);
    const auto words = card.Column(Space::None).Grow();
    line.playerNameText = words.PlayerName();
    line.levelText = words.Caption();
    // Hidden from the start, so a line offers no kick until other code shows the button.
    line.kickButton =
        card.IconButton("person_remove", {&line, &PlayersInRoomItem::OnKickPlayerButton}).Named("Kick").Hidden();
}

// Fills an empty holder with one row of the room list; RoomListItemHandler receives this function
// as its item builder. The holder has the fixed height and the card grows to fill it.
void BuildRoomRow(SceneObject& holder) {
    holder.AddComponent<StackLayout>();
    RectTransform::Of(holder).SetHeight(RowHeight);
    RoomListItem& row = *holder.AddComponent<RoomListItem>();
    // The whole card is a button that reports a tap on the room, while the Join button inside it
    // has an action of its own.
    const auto card = Box(holder)
                          .CardButton({&row, &RoomListItem::OnRoomItemClick})
                          .Named("Room")
                          .AsRow(Space::Roomy)
                          .Pad(Space::Roomy, Space::Tight)
                          .Grow();
    row.selectedImage = card.SelectionMark().Named("Selected");
    row.indexText = card.Label().Tinted(Palette::Muted);
    const auto words = card.Column(Space::None).Grow();
    const auto title = words.Row(Space::Tight);
    row.roomNameText = title.PlayerName().Grow().Named("RoomName");
    // Starts hidden, so the row looks like a public room until the lock is shown.
    row.lockIcon = title.Icon("lock").Tinted(Palette::Muted).Named("Private").Hidden();
    const auto facts = words.Row(Space::Wide);
    row.mapText = facts.Caption().Named("Map");
    const auto count = facts.Row(Space::Tight);
    count.Icon("person", Size::Tiny).Tinted(Palette::Muted);
    row.playerCountText = count.Caption().Named("Players");
    const auto join = card.Button("Join", {&row, &RoomListItem::OnJoinClick}, "login").Named("Join");
    // The status text is the Join button's own label, not a separate one: whatever is written to
    // it replaces the word on the button.
    row.statusText = join->label;
}

void BuildRoomServiceRoomListView(RoomListView& view, Screen screen) {
    screen.Backdrop();
    const auto bar = screen.TitleBar("Room List", {&view, &RoomListView::OnBack});
    const Ref<InputField> search = bar.TextField("Search Room", "search").Named("SearchRoom").Width(SearchWidth);
    bar.PrimaryButton("Create Room", {&view, &RoomListView::OnCreateRoom}, "add").Named("CreateRoom");

    const auto body = screen.Body();
    const auto list = body.Panel().Grow().List({}, "No Rooms Found").Named("Rooms");
    // The handler sits on the list and needs the search field, the view and the row builder, all
    // given here before the screen is used.
    view.roomListItemHandler = list.Add<RoomListItemHandler>();
    view.roomListItemHandler->roomSearchInput = search;
    view.roomListItemHandler->roomListView = &view;
    view.roomListItemHandler->item = BuildRoomRow;

    // Hidden at first, as no room is selected when the screen is built.
    const auto detail = body.Panel().Width(DetailWidth).Named("RoomDetails").Hidden();
    view.roomDetailParent = detail;
    detail.Section("Room Details");
    view.roomNameText = detail.Title().Named("SelectedRoom");
    RoomListItemHandler& rooms = *view.roomListItemHandler;
    rooms.mapImage = detail.Banner(Kit::Size::Large).Named("SelectedMapPicture");
    // These are the pictures that BuildMapCards puts on the cards of the same maps. Change them in
    // both places, or a map will look different in the list and in the selection.
    rooms.fullMapSprite = Catalogue::Load<Sprite>(Postcards::HighwayAtDusk);
    rooms.liteMapSprite = Catalogue::Load<Sprite>(Postcards::HighwayAtNoon);
    rooms.cityMapSprite = Catalogue::Load<Sprite>(Postcards::CityAtDawn);
    const auto facts = detail.Row(Space::Tight);
    facts.Icon("groups").Tinted(Palette::Muted);
    // The count reads "1/8" in both languages: its two numbers keep their order when the row is mirrored.
    const auto count = facts.Row(0).Unmirrored();
    // The count is split over two labels so that the maximum can be muted. No slash is added
    // between them, so it has to come with the text of one of the two.
    view.roomCurrentPlayer = count.Label().Named("SelectedCount");
    view.roomMaxPlayer = count.Label().Tinted(Palette::Muted);
    view.roomListItemHandler->mapText = facts.Caption().Named("SelectedMap");
    const auto players = detail.Scroll(Space::Tight).Named("RoomPlayers").Grow();
    // New lines belong under the scroll's content, not under the scroll itself, so parent and
    // template are stored side by side.
    view.playerItemParent = &players.Content();
    view.playerItem = players.Template("PlayerLine", BuildPlayerLine);
}

void BuildRoomServiceRoomJoinView(RoomJoinView& view, Screen screen) {
    const auto dialog = screen.Dialog("Join Room", {&view, &RoomJoinView::OnBack});
    dialog.Emblem("lock");
    view.roomNameText = dialog.PlayerName().Centred().Named("RoomName");
    dialog.Caption("Join Room Password Hint").Centred();
    view.roomPassword = dialog.TextField("Room Password", "key").Named("RoomPassword");
    // Marks the field as a password, as the creation dialog does for the field where the password
    // is chosen.
    view.roomPassword->SetContent(InputField::Content::Password);
    dialog.PrimaryButton("Join", {&view, &RoomJoinView::OnJoinRoom}, "login").Named("JoinRoom");
}

void BuildRoomServiceRoomCreateView(RoomCreateView& view, Screen screen) {
    const auto dialog = screen.Dialog("Create Room", {&view, &RoomCreateView::OnBack}, CreateDialogWidth);
    view.roomName = dialog.SettingRow("Room Name", "edit").TextField("Room Name Hint").Named("RoomName").Grow();
    view.roomName->characterLimit = 30;
    // The edited text is dropped here: OnEndEditRoomName takes no argument, so the view has to
    // read the name from its roomName field.
    view.roomName->onEndEdit.Add(&view, [&view](const std::string&) { view.OnEndEditRoomName(); });
    // Tab 0 is public and tab 1 private. The view sees only the index, so the order of the keys is
    // part of the contract with it.
    view.roomTypeGroupHandler =
        AddTabs(dialog.SettingRow("Room Type", "lock"), "RoomType", {"Public Room", "Private Room"});
    const auto password = dialog.SettingRow("Room Password", "key");
    // Keeps the whole row, not just the field, so that hiding it takes the label and icon away as
    // well.
    view.passwordParent = &password.Object();
    view.roomPassword = password.TextField("Room Password Hint").Named("Password").Grow();
    view.roomPassword->characterLimit = 20;
    view.roomPassword->SetContent(InputField::Content::Password);
    // Tabs 0, 1 and 2 run from the standard to the large size. The numbers of players behind them
    // are not set here.
    view.numberOfPlayersGroupHandler = AddTabs(dialog.SettingRow("Room Size", "groups"), "RoomSize",
                                               {"Room Size Standard", "Room Size Medium", "Room Size Large"});
    // The order is lite, full, city, so the lite map is tab 0 here although it comes second among
    // the cards of the map selection.
    view.mapTypeGroupHandler =
        AddTabs(dialog.SettingRow("Room Map", "map"), "Map", {"Lite  Map", "Full Map", "City Map"});
    dialog.PrimaryButton("Create Room", {&view, &RoomCreateView::OnCreateRoom}, "add").Named("MakeRoom");
}

// Works like BuildRoomRow, for the waiting room's list of online friends: a holder of fixed
// height, the row component on it, and a card that grows to fill it.
void BuildFriendRow(SceneObject& holder) {
    holder.AddComponent<StackLayout>();
    RectTransform::Of(holder).SetHeight(FriendRowHeight);
    OnlineFriendsContentItem& row = *holder.AddComponent<OnlineFriendsContentItem>();
    const auto card = Box(holder).Well().Named("Friend").AsRow(Space::Normal).Pad(Space::Normal, Space::Tight).Grow();
    row.profileModel = AddProfileCard(card);
    row.friendName = card.PlayerName().Grow();
    // Stores the button's scene object and not the button, which lets the row show or hide it as a
    // whole.
    row.inviteFriendButton = &card.Button("Invite", {&row, &OnlineFriendsContentItem::InviteFriendInMap}, "person_add")
                                  .Named("Invite")
                                  .Object();
}

void BuildPlayersInRoomView(PlayersInRoomView& view, Screen screen) {
    screen.Backdrop();
    // The back arrow has the same handler as the Leave Room button below, so going back from this
    // screen means leaving the room.
    const auto bar = screen.TitleBar("Waiting Room", {&view, &PlayersInRoomView::OnLeaveRoom});
    view.roomNameText = bar.PlayerName().Named("WaitingRoomName");
    const auto body = screen.Body();
    const auto friends = body.Panel().Width(FriendsWidth).Named("OnlineFriends");
    friends.Section("Online Friends");
    const auto list = friends.List({}, "No Friends Online").Grow();
    view.onlineFriendsContentHandler = list.Add<OnlineFriendsContentHandler>();
    // The handler gets the row builder, while the members further down use a template and a parent
    // that the view itself holds.
    view.onlineFriendsContentHandler->item = BuildFriendRow;
    const auto panel = body.Panel().Width(MembersWidth).Grow();
    panel.Section("Players In Room");
    const auto members = panel.Scroll(Space::Tight).Named("Members").Grow();
    view.playerItemParent = &members.Content();
    view.playerItem = members.Template("PlayerLine", BuildPlayerLine);
    const auto actions = panel.Row(Space::Normal);
    actions.Button("Leave Room", {&view, &PlayersInRoomView::OnLeaveRoom}, "logout").Named("LeaveRoom");
    // Both share buttons sit in one hidden row, so that showing shareButtonParent reveals them
    // together.
    const auto share = actions.Row(Space::Normal).Named("Share").Hidden();
    view.shareButtonParent = share;
    share.IconButton("forum", {&view, &PlayersInRoomView::OnGlobalChatShare}).Named("ShareInChat");
    share.IconButton("share", {&view, &PlayersInRoomView::OnGeneralShare}).Named("ShareOutside");
    // Starts hidden like the share row, so nobody can start the game from here until the button is
    // shown.
    view.createButton = actions.PrimaryButton("Start Game", {&view, &PlayersInRoomView::OnStartGame}, "play_arrow")
                            .Named("StartGame")
                            .Hidden();
}

void BuildRoomInviteView(RoomInviteView& view, Screen screen) {
    // Closing the dialog runs the same handler as Decline, so an invitation cannot be put away
    // without answering it.
    const auto dialog = screen.Dialog("Room Invitation", {&view, &RoomInviteView::OnNegativeClicked});
    view.baseProfileModel = AddProfilePicture(dialog, Size::Medium);
    view.playerNameText = dialog.PlayerName().Centred().Named("Inviter");
    dialog.Caption("Room Invitation Message").Centred();
    // Created without text; the countdown has to be written into it while the dialog is open.
    view.popupTimerText = dialog.Heading().Centred().Named("InviteTimer");
    const auto buttons = dialog.Row(Space::Normal);
    buttons.Button("Decline", {&view, &RoomInviteView::OnNegativeClicked}).Named("DeclineInvite").Grow();
    buttons.PrimaryButton("Accept", {&view, &RoomInviteView::OnAffirmativeClicked}).Named("AcceptInvite").Grow();
}

}  // namespace

// The builders above are local to this source file, so they have to be registered from here.
// RegisterLobbyViews makes the call, and a new room-service screen built here needs its own line
// below.
void RegisterRoomServiceRoomViews() {
    RegisterView({ViewLayer::Main}, BuildRoomInviteView);
    RegisterView({ViewLayer::Main}, BuildRoomServiceRoomListView);
    RegisterView({ViewLayer::Main}, BuildRoomServiceRoomJoinView);
    RegisterView({ViewLayer::Main}, BuildRoomServiceRoomCreateView);
    RegisterView({ViewLayer::Main}, BuildPlayersInRoomView);
}

}  // namespace NORV::Velkor
