/*
 * Builds the widgets of the in-game players list and connects them to the components that fill
 * them. BuildInGamePlayersView makes the dialog and its list, and gives the handler BuildPlayerRow
 * as the function that builds a cell. The builders set only structure, names and click targets;
 * the players' names, ids and icons arrive later, when InGamePlayersHandler passes a player to the
 * row's InGamePlayersItem.
 */
#include "platform/canvas/scroll_view.h"
#include "ui/framework/views/view_registry.h"
#include "ui/framework/widgets/layout_utilities.h"
#include "ui/screens/hud/players/game_server_in_game_player_view.h"
#include "ui/screens/hud/players/in_game_players_view.h"
#include "ui/screens/hud/players/player_voice_mark.h"
#include "ui/screens/hud/players/players_layouts.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {
namespace {

using namespace Kit;

/// Wide enough for a name of the longest kind beside a row's picture, marks and three buttons.
constexpr float PlayersWidth = Measure::Dialog;

constexpr float ListHeight = 600;

void BuildPlayerRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    // A row starts in its plain form, 105 high with the heading hidden. InitializeItem switches
    // height and heading together for the first player of a section.
    RectTransform::Of(cell).SetHeight(InGamePlayersItem::PlainRowHeight);
    InGamePlayersItem& row = *cell.AddComponent<InGamePlayersItem>();
    const auto column = Box(cell).Column(Space::Tight);
    const auto label = column.Row(Space::Tight).Named("SectionLabel").Hidden();
    row.itemLabel = label;
    row.tabTitle = label.Section().Grow();
    const auto card = column.Card().Named("Player").AsRow(Space::Normal).Pad(Space::Normal, Space::Tight).Grow();
    row.profileModel = AddProfileCard(card);
    const auto words = card.Column(Space::None).Grow();
    row.playerName = words.PlayerName();
    row.playerId = words.Caption();
    row.voiceMark = AddPlayerVoiceMark(card);
    row.challengeButton =
        &card.IconButton("sports_score", {&row, &InGamePlayersItem::OnChallenge}).Named("ChallengePlayer").Object();
}

}  // namespace

void BuildInGamePlayersView(InGamePlayersView& view, Screen screen) {
    const auto dialog = screen.Dialog("In Game Players", {&view, &InGamePlayersView::OnBack}, PlayersWidth);
    const auto list = dialog.List({}, "No Player Found").Named("Players").Height(ListHeight);
    view.gamePlayersHandler = list.Add<InGamePlayersHandler>();
    view.gamePlayersHandler->item = BuildPlayerRow;
    // The handler keeps the list's own empty text, so that it can localize it and show it only
    // while there are no players.
    view.gamePlayersHandler->playersNotFound = EmptyStateText(*list);
}

void RegisterHudPlayersViews() {
    RegisterView({ViewLayer::Gameplay}, BuildGameServerInGamePlayerView);
    RegisterView({ViewLayer::Gameplay}, BuildInGamePlayersView);
}

}  // namespace NORV::Velkor
