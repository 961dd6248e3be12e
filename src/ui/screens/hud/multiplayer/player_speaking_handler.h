#pragma once

#include <vector>

#include "backend/data/player_tag_data.h"
#include "platform/scene/component.h"

namespace NORV {
class Text;
}  // namespace NORV

namespace NORV::Velkor {

/// One row of the speaking strip: the name of a player who talks now.
class PlayerSpeakingItem final : public Component {
public:
    Ref<Text> playerName;

    /// Shows the name as the player wrote it.
    void ShowItemDetails(const OnlineUserModel& player);
    const OnlineUserModel& UserModel() const { return m_UserModel; }

private:
    OnlineUserModel m_UserModel;
};

/// The strip of the players who talk now. Rows are copies of `itemTemplate` under the handler's own object, made as
/// they are first needed and hidden, never destroyed, when fewer talk.
class PlayerSpeakingHandler final : public Component {
public:
    /// Hidden; it holds a `PlayerSpeakingItem`.
    Ref<SceneObject> itemTemplate;
    /// The most rows shown at once.
    int numberOfItemToShow = 3;

    /// The first `numberOfItemToShow` of them; nothing hides every row.
    void ShowSpeakingItems(const std::vector<OnlineUserModel>& players);
    const std::vector<Ref<PlayerSpeakingItem>>& CurrentItems() const { return m_CurrentItems; }

private:
    std::vector<Ref<PlayerSpeakingItem>> m_CurrentItems;
};

}  // namespace NORV::Velkor
