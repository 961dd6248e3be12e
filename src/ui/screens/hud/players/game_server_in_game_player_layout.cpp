/*
 * Builds the dialog that lists the other players of a game, and the popup of actions that opens
 * beside a row. BuildGameServerInGamePlayerView makes the list and hands BuildPlayerRow to its
 * handler, which uses it to build the cells. Both builders store the widgets they make in the row
 * or the view, whose methods later use those references, most of them without a null check. What a
 * widget shows and whether it is visible is decided there, not here.
 */
#include "platform/canvas/scroll_view.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/card_beside_row.h"
#include "ui/framework/widgets/layout_utilities.h"
#include "ui/screens/hud/players/game_server_in_game_player_view.h"
#include "ui/screens/hud/players/player_voice_mark.h"
#include "ui/screens/hud/players/players_layouts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// Wide enough for a name of the longest kind beside a row's picture, marks and three buttons.
constexpr float PlayersWidth = Measure::Dialog;

// A fixed height, so the dialog keeps its size whether the list holds one player or many.
constexpr float ListHeight = 560;
/// Wide enough for its actions at the size of the menu's words in either language, and narrow enough to stand beside
/// the players' list on a 16:9 screen.
constexpr float PopupWidth = 420;

// Builds the widgets of one cell once; InitializeItem then fills the same widgets anew for
// whichever player the cell is to show. A reference dropped here would be null there.
void BuildPlayerRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    GameServerInGamePlayersItem& row = *cell.AddComponent<GameServerInGamePlayersItem>();
    const auto card = Box(cell).Card().Named("InGamePlayer").AsRow(Space::Normal).Pad(Space::Normal, Space::Tight);
    row.itemRect = card;
    row.profileModel = AddProfileCard(card);
    const auto words = card.Column(Space::None).Grow();
    row.playerName = words.PlayerName();
    // The three chips share this parent so that a row without marks can hide the whole line at
    // once.
    const auto marks = words.Row(Space::Tight).Named("Marks");
    row.playerInfoParent = marks;
    row.playerOwnerObject = marks.Chip("Room Owner");
    row.playerLeaderObject = marks.Chip("Room Leader", Palette::Police);
    row.playerInChallengeObject = marks.Chip("In Challenge", Palette::Drifter);
    row.careerBadgeUiItem = AddCareerBadge(card, Size::Medium);
    row.voiceMark = AddPlayerVoiceMark(card);
    // Kept as a plain object because the row only shows or hides it, while the action button below
    // is kept as a Button for its interactable state.
    row.challengeButton = &card.IconButton("sports_score", {&row, &GameServerInGamePlayersItem::OnChallenge})
                               .Named("ChallengePlayer")
                               .Object();
    row.actionButton =
        card.IconButton("more_vert", {&row, &GameServerInGamePlayersItem::OnActionButton}).Named("PlayerActions");
}

/// Beside the chosen row, anywhere on the screen.
void BuildActionPopup(GameServerInGamePlayerView& view, Screen screen, Box dialog) {
    const auto popup = dialog.Child("ActionPopup").Pinned(Anchor::End);
    view.actionPopupRect = popup;
    view.actionPopupTween = AddSlidingPanel(popup.Object());
    // The panel is placed beside its row as it comes, so it only fades.
    for (UITweenDataPreset* direction : {&view.actionPopupTween->inTween, &view.actionPopupTween->outTween}) {
        std::erase_if(direction->uiTweeners,
                      [](const UITweenerPreset& tweener) { return tweener.tweenType == UITweenTypePreset::Position; });
    }
    const auto panel = popup.Panel().Named("PlayerActionsCard").Width(PopupWidth).Spacing(Space::Tight);
    // Needs both the popup and its finished panel, so it comes after them; OnActionButton places
    // the panel through it.
    view.beside = AddCardBesideRow(popup, panel, screen, "PopupArrow");
    const auto head = panel.Row();
    head.Label("Player Actions").Grow().Tinted(Palette::Muted);
    head.IconButton("close", {&view, &GameServerInGamePlayerView::OnCloseActionPopup}).Named("ClosePlayerActions");
    panel.MenuRow("person_remove", "Kick Player", {&view, &GameServerInGamePlayerView::OnKickPlayerBtnClick})
        .Named("KickPlayer");
    panel.MenuRow("block", "Ban Player", {&view, &GameServerInGamePlayerView::OnBanPlayerBtnClick}).Named("BanPlayer");
    // The view keeps the two leader buttons because it shows at most one of them, depending on the
    // chosen player. Kick and ban are the same for any row, so they are not stored.
    view.makeLeaderBtn =
        panel.MenuRow("star", "Assign Leader", {&view, &GameServerInGamePlayerView::OnMakeLeaderBtnClick})
            .Named("MakeLeader");
    view.removeLeaderBtn =
        panel.MenuRow("star_border", "Remove Leader", {&view, &GameServerInGamePlayerView::OnRemoveLeaderBtnClick})
            .Named("RemoveLeader");
}

}  // namespace

void BuildGameServerInGamePlayerView(GameServerInGamePlayerView& view, Screen screen) {
    const auto dialog = screen.Dialog("In Game Players", {&view, &GameServerInGamePlayerView::OnBack}, PlayersWidth);
    const auto list = dialog.List({}, "No Player Found").Named("InGamePlayers").Height(ListHeight);
    view.gamePlayersHandler = list.Add<GameServerInGamePlayersHandler>();
    // The handler must have its builder before the list makes its first cell.
    view.gamePlayersHandler->item = BuildPlayerRow;
    // Reuses the text the list was given for its empty state, which the handler shows or hides
    // with each rebuild.
    view.gamePlayersHandler->playersNotFound = EmptyStateText(*list);
    BuildActionPopup(view, screen, dialog);
}

}  // namespace NORV::Velkor
