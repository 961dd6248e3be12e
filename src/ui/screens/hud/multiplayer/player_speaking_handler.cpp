/*
 * Fills a growing pool of rows by position, so a row may show a different player after each call.
 */
#include "ui/screens/hud/multiplayer/player_speaking_handler.h"

#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/widgets/shown_player_name.h"

namespace NORV::Velkor {

void PlayerSpeakingItem::ShowItemDetails(const OnlineUserModel& player) {
    m_UserModel = player;
    // A name is shown as typed: it is the player's own, not a text of the game.
    playerName->SetText(ShownPlayerName(player.playerName));
    // A reused row may have been hidden by an earlier call.
    Object().SetActive(true);
}

void PlayerSpeakingHandler::ShowSpeakingItems(const std::vector<OnlineUserModel>& players) {
    if (players.empty()) {
        for (const Ref<PlayerSpeakingItem>& row : m_CurrentItems) row->Object().SetActive(false);
        return;
    }
    // A negative limit becomes 0 before the cast, which would otherwise make it huge; 5 players
    // with a limit of 3 give 3.
    const size_t shown = std::min(players.size(), size_t(std::max(numberOfItemToShow, 0)));
    while (m_CurrentItems.size() < shown) {
        const Ref<SceneObject> copy = Copy(*itemTemplate, Placement(&Object()));
        const Ref<PlayerSpeakingItem> row = copy ? copy->GetComponent<PlayerSpeakingItem>() : nullptr;
        if (!row) return Log::Error("Could not make a row of the speaking players");
        m_CurrentItems.push_back(row);
    }
    // Covers the rows beyond `shown` too, or old names would stay: with 3 rows and 1 player, rows
    // 1 and 2 are hidden.
    for (size_t index = 0; index < m_CurrentItems.size(); ++index) {
        if (index < shown) {
            m_CurrentItems[index]->ShowItemDetails(players[index]);
        } else {
            m_CurrentItems[index]->Object().SetActive(false);
        }
    }
}

}  // namespace NORV::Velkor
