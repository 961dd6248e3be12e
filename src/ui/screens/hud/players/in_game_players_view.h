#pragma once

#include <map>

#include "backend/data/player_tag_data.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

class BackgroundProfileModel;
class PlayerVoiceMark;

inline constexpr const char* FreeRoamingSection = "FreeRoaming";
inline constexpr const char* InChallengeSection = "InChallenge";

/// One player; the first of a section carries its heading.
class InGamePlayersItem final : public Component {
public:
    /// Height with the heading, and without.
    static constexpr float HeaderRowHeight = 150, PlainRowHeight = 105;

    Ref<Text> playerName, playerId, tabTitle;
    Ref<SceneObject> itemLabel;
    Ref<BackgroundProfileModel> profileModel;
    /// Offered for a player who is in no challenge.
    Ref<SceneObject> challengeButton;
    Ref<PlayerVoiceMark> voiceMark;

    void InitializeItem(const OnlineUserModel& player, int position, const std::string& title, const std::string& key);
    const std::string& Key() const { return m_ItemKey; }
    bool HasLabel() const { return m_IsHasLabel; }
    void OnChallenge();

private:
    OnlineUserModel m_OnlineUserModel;
    std::string m_ItemKey;
    bool m_IsHasLabel = false;
};

/// The other players of the game in sections, in the order `dataPriorities` gives. It follows every change of the
/// players and of the challenges, shown or not.
class InGamePlayersHandler final : public RecyclingListHelper {
public:
    Ref<Text> playersNotFound;
    std::vector<std::string> dataPriorities = {FreeRoamingSection, InChallengeSection};

    void ProvideData(SceneObject& cell, int index) override;
    void UpdateData();
    const std::vector<OnlineUserModel>& Players() const { return m_OnlineUserModels; }
    void InitializeItems();

protected:
    void Init() override {}
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetOnlineUserModelData();
    /// The row's section key and title, and its place in the section; -1 past the end.
    int GetIndex(int index);

    std::map<const SceneObject*, Ref<InGamePlayersItem>> m_CachedItems;
    std::vector<OnlineUserModel> m_FreeRoamingPlayers, m_InChallengePlayers, m_OnlineUserModels;
    std::string m_ItemKey, m_TabTitleText;
    bool m_IsStarted = false;
};

class InGamePlayersView final : public VelkorBaseView {
public:
    Ref<InGamePlayersHandler> gamePlayersHandler;

    void OnBack();

protected:
    void OnViewShown() override;
};

}  // namespace NORV::Velkor
