/*
 * Builds the widgets of the room list screen in code and stores them in the fields of the view, of
 * its row components and of the profile card, which fill and toggle them later. BuildRoomListView
 * is the entry point: it lays out the title bar and the rooms panel, then the detail panel, and
 * ends with the profile overlay, which needs the finished body. The own room's row is built at
 * once, while list and player rows come from builders handed over for later use. Pieces that
 * depend on a room or player mostly start hidden or without text.
 */
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/screens/lobby/game_server_room_list_view.h"
#include "ui/screens/lobby/lobby_layouts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

constexpr float DetailWidth = 560;
constexpr float SearchWidth = 420;
constexpr float ProfileCardWidth = 440;

/// A hidden frame in that colour around the card, to mark what kind of room or player it holds.
Piece<Image> Frame(Box card, Color color, std::string name) {
    // The border takes the colour exactly as passed, so the owned rooms' frame is drawn at 0.45
    // alpha, while the fill stays faint at 0.08.
    const auto frame = card.SelectionMark().Named(std::move(name));
    frame->SetColor(color.WithAlpha(0.08f));
    frame->SetBorder(3, color);
    return frame;
}

/// A room's row; the own room's row is the same, outside the list.
void BuildRoomRow(SceneObject& holder, bool isOwnRoom) {
    holder.AddComponent<StackLayout>();
    // A list row starts at 112, the height without a heading. The own room's row has its heading
    // at all times and so takes 160.
    RectTransform::Of(holder).SetHeight(isOwnRoom ? RoomRowWithTabHeight : RoomRowHeight);
    GameServerRoomListItem& row = *holder.AddComponent<GameServerRoomListItem>();
    const Box cell = Box(holder).Column(Space::Tight);
    // The own row gets a plain heading, so leaderTabGameObject is assigned for list rows only.
    if (isOwnRoom) {
        cell.Section("Your Room");
    } else {
        const auto tab = cell.Row(Space::Tight).Named("LeaderRooms");
        tab.Icon("star").Tinted(Palette::Accent);
        tab.Caption("Leader Rooms").Bold().Tinted(Palette::Accent);
        row.leaderTabGameObject = tab;
    }
    // The whole card is a button that selects the room, and Join below is a second button inside
    // it. Both are bound to the row component, which therefore has to be added first.
    const auto card = cell.CardButton({&row, &GameServerRoomListItem::OnRoomItemClick})
                          .Named("Room")
                          .AsRow(Space::Roomy)
                          .Pad(Space::Roomy, Space::Tight)
                          .Grow();
    // The card is its own plain background. The two frames and the selection mark are separate
    // pieces on it, so each can be toggled without touching the row's content.
    row.backgroundImage = card;
    row.leaderBackgroundImage = Frame(card, Palette::Police, "LeaderFrame");
    row.vipBackgroundImage = Frame(card, Palette::Accent.WithAlpha(0.45f), "OwnedFrame");
    row.selectedBackgroundImage = card.SelectionMark().Named("Selected");

    row.gameModeImage = card.Icon(row.drifterAndPoliceSprite, Size::Medium).Tinted(Palette::Muted);
    const auto words = card.Column(Space::None).Grow();
    const auto title = words.Row(Space::Tight);
    row.leaderStarImage = title.Icon("star").Tinted(Palette::Police).Hidden();
    row.vipBadgeIcon = title.Icon("workspace_premium").Tinted(Palette::Accent).Hidden();
    row.roomNameText = title.PlayerName().Grow().Named("RoomName");
    row.lockIcon = title.Icon("lock").Tinted(Palette::Muted).Hidden();
    const auto facts = words.Row(Space::Wide);
    row.mapType = facts.Caption().Named("Map");
    const auto count = facts.Row(Space::Tight);
    count.Icon("person", Size::Tiny).Tinted(Palette::Muted);
    row.playersCount = count.Caption().Named("Players");

    row.roomFullGameObject = card.Chip("Room Full Chip", Palette::Bad).Named("RoomFull").Hidden();
    const auto join = card.Button("Join", {&row, &GameServerRoomListItem::JoinRoom}, "login").Named("Join");
    row.joinRoomButton = join;
}

void BuildPlayerRow(Box cell) {
    // ShowPlayers copies this row once for each player, so what is set here is the state every
    // copy starts from: no name, no marks, and no kick or ban button.
    GameServerPlayerInRoomItem& row = *cell.Add<GameServerPlayerInRoomItem>();
    const auto card = cell.CardButton({&row, &GameServerPlayerInRoomItem::OnPlayerProfileClick})
                          .Named("Player")
                          .AsRow(Space::Normal)
                          .Pad(Space::Normal, Space::Tight);
    row.itemRect = card;
    // This is the card itself, which also holds the words and the buttons. Deactivating it would
    // hide the whole row, unlike the owner's and leader's frames.
    row.normalBackgroundImage = card;
    row.ownerBackgroundImage = Frame(card, Palette::Accent, "OwnerFrame");
    row.leaderBackgroundImage = Frame(card, Palette::Police, "LeaderFrame");
    const auto words = card.Column(Space::None).Grow();
    row.playerNameText = words.PlayerName();
    row.ownerMark = words.Caption("Room Owner").Tinted(Palette::Accent).Hidden();
    row.leaderMark = words.Caption("Room Leader").Tinted(Palette::Police).Hidden();
    row.kickPlayerButton =
        card.IconButton("person_remove", {&row, &GameServerPlayerInRoomItem::KickPlayer}).Named("Kick").Hidden();
    row.banPlayerButton =
        card.IconButton("block", {&row, &GameServerPlayerInRoomItem::BanPlayer}).Named("Ban").Hidden();
}

void BuildDetail(GameServerRoomListView& view, Box panel) {
    panel.Section("Room Details");
    view.roomDetailRoomNameText = panel.Title().Named("SelectedRoom");

    // Stays hidden until the view has received the owner's profile, which then takes the place of
    // the header below.
    const auto owner = panel.Well().AsRow(Space::Normal).Named("Owner").Hidden();
    view.ownerParentGameObject = owner;
    view.ownerBackgroundProfileModel = AddProfileCard(owner);
    const auto ownerWords = owner.Column(Space::None).Grow();
    ownerWords.Caption("Room Owner").Tinted(Palette::Accent);
    view.ownerPlayerNameText = ownerWords.PlayerName();
    view.ownerPlayerIdText = ownerWords.Caption();
    view.careerBadgeUiItem = AddCareerBadge(owner, Size::Medium);

    const auto header = panel.Row(Space::Tight).Named("DetailTop").Hidden();
    header.Icon("groups").Tinted(Palette::Muted);
    header.Label("Players In Room").Tinted(Palette::Muted);
    view.roomDetailTopGameObject = header;

    // The hint and the player list take turns: ShowPlayers turns the list on and the hint off, and
    // HideRoomDetails does the reverse.
    const auto hint = panel.Centre().Named("DetailHint");
    hint.EmptyState("groups", "Choose A Room Hint");
    view.roomDetailHint = hint;
    const auto players = panel.Scroll(Space::Tight).Named("RoomPlayers").Grow().Hidden();
    view.roomDetailGameObject = players;
    // Rows go into the scroll's content, while the view shows and hides the scroll as a whole.
    view.gameServerPlayerItemParent = &players.Content();
    view.gameServerPlayerItemPrefab = players.Template("PlayerRow", BuildPlayerRow);
}

/// Beside the player's row of the detail panel, over the room list, under the title bar.
void BuildProfileCard(GameServerRoomListView& view, Screen screen, Box body) {
    const auto layer = screen.Overlay().Named("PlayerProfile");
    GameServerPlayerProfile& card = *layer.Add<GameServerPlayerProfile>();
    view.gameServerPlayerProfile = &card;
    view.gameServerPlayerProfileTween = AddSlidingPanel(layer.Object());
    // The card is placed beside its row as it comes, so it only fades.
    for (UITweenDataPreset* direction :
         {&view.gameServerPlayerProfileTween->inTween, &view.gameServerPlayerProfileTween->outTween}) {
        // Both directions need this, or the card would fade in but still slide on closing.
        // Tweeners of other types stay.
        std::erase_if(direction->uiTweeners,
                      [](const UITweenerPreset& tweener) { return tweener.tweenType == UITweenTypePreset::Position; });
    }
    // Closing goes through the view, because the view holds the tween that plays the card out.
    layer.TouchArea({&view, &GameServerRoomListView::OnCloseFriendProfile}).Named("CloseProfile");

    const auto panel =
        layer.Child("ProfilePlace").Card().Named("ProfileCard").Width(ProfileCardWidth).AsRow(Space::Normal);
    card.beside = AddCardBesideRow(layer, panel, body, "ProfileArrow");
    card.backgroundProfileModel = AddProfileCard(panel, Size::Medium);
    const auto words = panel.Column(Space::Tight).Grow();
    card.playerNameText = words.PlayerName();
    card.playerIdText = words.Caption();
    card.careerBadgeUiItem = AddCareerBadge(panel, Size::Medium);
}

}  // namespace

void BuildRoomListView(GameServerRoomListView& view, Screen screen) {
    // The view's methods use most of the fields set here without a null check, so this has to run
    // before the view is first shown.
    screen.Backdrop();
    const auto bar = screen.TitleBar("Room List", {&view, &GameServerRoomListView::OnBack});
    const Ref<InputField> search = bar.TextField("Search Room", "search").Named("SearchRoom").Width(SearchWidth);
    const auto create =
        bar.PrimaryButton("Create Room", {&view, &GameServerRoomListView::OnCreateRoom}, "add").Named("CreateRoom");
    // One button serves for creating and editing, so the view keeps its label and icon and swaps
    // them in ShowOwnRoomRow.
    view.createOrEditRoomButtonText = create->label;
    view.createOrEditRoomImage = create.Object().GetComponentInChildren<Icon>(Search::IncludeInactive);

    const auto body = screen.Body();
    const auto rooms = body.Panel().Grow().Spacing(Space::Normal);
    // Hidden until a listing contains the player's own room.
    SceneObject& own = rooms.Child("OwnRoom").Hidden().Object();
    BuildRoomRow(own, true);
    view.ownGameServerRoomItem = own.GetComponent<GameServerRoomListItem>();

    const auto list = rooms.List({}, "No Rooms Found").Named("Rooms");
    view.gameServerRoomListHandler = list.Add<GameServerRoomListHandler>();
    // Three listings go by before a selected room's players are asked for again.
    view.roomPlayersDataFetchCooldown = 30;
    view.gameServerRoomListHandler->roomSearchInput = search;
    // The builder only makes the widgets of a cell; the handler's ProvideData receives the cell
    // and an index separately.
    view.gameServerRoomListHandler->item = [](SceneObject& cell) { BuildRoomRow(cell, false); };

    // The detail panel keeps a fixed width, and the rooms panel grows into what is left.
    const auto detail = body.Panel().Width(DetailWidth);
    BuildDetail(view, detail);
    BuildProfileCard(view, screen, body);
}

}  // namespace NORV::Velkor
