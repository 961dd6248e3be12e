/*
 * Lists the other players of the game in sections and keeps the rows in step with the player and
 * challenge data. A change in either source makes InGamePlayersHandler sort the players into two
 * section lists, join them in the order of dataPriorities and refill the list. For a cell,
 * ProvideData has GetIndex turn the flat index into a section and a place in it, and
 * InGamePlayersItem shows the result. The joined list and GetIndex must walk the sections in the
 * same order, or rows get the wrong heading.
 */
#include "ui/screens/hud/players/in_game_players_view.h"

#include "core/data/player_config.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "online/data/online_player_data.h"
#include "platform/canvas/scroll_view.h"
#include "platform/localization/localization.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/hud/challenge/challenge_views.h"
#include "ui/screens/hud/players/player_voice_mark.h"
#include "ui/screens/profile/profile_models.h"

namespace NORV::Velkor {

// A row

void InGamePlayersItem::InitializeItem(const OnlineUserModel& player, int position, const std::string& title,
                                       const std::string& key) {
    m_OnlineUserModel = player;
    m_ItemKey = key;
    voiceMark->SetPlayer(player.userId);
    playerName->SetText(ShownPlayerName(player.playerName));
    if (playerId) playerId->SetText("#" + player.userId);
    // Place 0 in a section carries the heading. A cell may have shown another player before, so
    // heading and height are set both ways.
    m_IsHasLabel = position == 0;
    if (m_IsHasLabel) tabTitle->SetText(title);
    itemLabel->SetActive(m_IsHasLabel);
    Object().GetComponent<RectTransform>()->SetHeight(m_IsHasLabel ? HeaderRowHeight : PlainRowHeight);
    Object().SetActive(true);
    profileModel->SetProfile(player.userId, &player.extraPayload.playerTagData, player.extraPayload.avatarUrl);
    if (challengeButton) challengeButton->SetActive(key != InChallengeSection);
}

void InGamePlayersItem::OnChallenge() {
    Asset(Events::ChallengePlayerTypeText)->Raise(m_OnlineUserModel.userId);
}

// The list

void InGamePlayersHandler::OnEnable() {
    // The guard keeps the subscriptions single when the object is enabled again; they last until
    // OnDestroy.
    if (m_IsStarted) return;
    m_IsStarted = true;
    Log::Info("Starting");
    Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.Add(this, &InGamePlayersHandler::UpdateData);
    Asset<ChallengeModeData>()->challengeDataUpdated.Add(this, &InGamePlayersHandler::UpdateData);
    SetOnlineUserModelData();
}

void InGamePlayersHandler::OnDestroy() {
    Asset<GamePlayNetworkPlayerData>()->onDictionaryUpdate.RemoveAll(this);
    Asset<ChallengeModeData>()->challengeDataUpdated.RemoveAll(this);
}

void InGamePlayersHandler::UpdateData() {
    Log::Info("Updated member wise.");
    SetOnlineUserModelData();
}

void InGamePlayersHandler::SetOnlineUserModelData() {
    const std::string& ownId = Asset<PlayerConfigScriptableData>()->Value().playerBackendId;
    const Asset<ChallengeModeData> challenges;
    m_FreeRoamingPlayers.clear();
    m_InChallengePlayers.clear();
    for (const auto& [id, player] : Asset<GamePlayNetworkPlayerData>()->Value()) {
        // The player's own entry is left out, so a game with nobody else in it counts as empty.
        if (player.userId == ownId) continue;
        (challenges->CanChallengeOtherPlayer(player.userId) ? m_FreeRoamingPlayers : m_InChallengePlayers)
            .push_back(player);
    }
    m_OnlineUserModels.clear();
    // A name in dataPriorities that is neither section adds nobody here, and GetIndex skips it
    // likewise, so the indices still match.
    for (const std::string& section : dataPriorities) {
        const auto& players = section == FreeRoamingSection   ? m_FreeRoamingPlayers
                              : section == InChallengeSection ? m_InChallengePlayers
                                                              : std::vector<OnlineUserModel>{};
        m_OnlineUserModels.insert(m_OnlineUserModels.end(), players.begin(), players.end());
    }
    InitializeItems();
}

void InGamePlayersHandler::InitializeItems() {
    playersNotFound->SetText(Localized("No Player Found"));
    playersNotFound->Object().SetActive(m_OnlineUserModels.empty());
    List().SetTotalCount(static_cast<int>(m_OnlineUserModels.size()));
    List().RefillCells();
}

// Takes off the size of each section it passes. With 3 free roamers and 2 players in a challenge,
// index 4 becomes 1 in the second section, and index 3 becomes 0, which gives that row the
// heading. The section's key and title are left in m_ItemKey and m_TabTitleText for ProvideData to
// pass on.
int InGamePlayersHandler::GetIndex(int index) {
    for (const std::string& section : dataPriorities) {
        const bool isFree = section == FreeRoamingSection, isInChallenge = section == InChallengeSection;
        if (!isFree && !isInChallenge) continue;
        const int count = static_cast<int>((isFree ? m_FreeRoamingPlayers : m_InChallengePlayers).size());
        if (index < count) {
            m_ItemKey = section;
            m_TabTitleText = Localized(isFree ? "Free Roaming" : "In Challenge");
            return index;
        }
        index -= count;
    }
    return -1;
}

void InGamePlayersHandler::ProvideData(SceneObject& cell, int index) {
    auto cached = m_CachedItems.find(&cell);
    if (cached == m_CachedItems.end()) {
        const Ref<InGamePlayersItem> item = cell.GetComponent<InGamePlayersItem>();
        if (!item) return;
        cached = m_CachedItems.emplace(&cell, item).first;
    }
    if (index < 0 || index >= std::ssize(m_OnlineUserModels)) return;
    const int position = GetIndex(index);
    cached->second->InitializeItem(m_OnlineUserModels[index], position, m_TabTitleText, m_ItemKey);
}

// The view

void InGamePlayersView::OnViewShown() {
    // Gathers nothing anew: it redraws from the lists the handler built at the last change.
    gamePlayersHandler->InitializeItems();
}

void InGamePlayersView::OnBack() {
    Hide(false, false);
}

}  // namespace NORV::Velkor
