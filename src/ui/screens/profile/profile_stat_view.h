#pragma once

// The stats panel of the player's own profile page: name, id, level and experience, cars, games played, career rank
// and the three achievement badges. The player renames themself here.

#include <string>
#include <vector>

#include "ui/framework/kit/kit.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Image;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class CareerBadgeUiItem;
struct PlayerProfileUpdatedArgs;
struct UpdatePlayerNameConfig;
struct UpdatePlayerNameResponseArgs;

/// One of the player's own badges, by its slot.
class PlayerBadgeItem final : public Component {
public:
    int slotNo = 0;
    Ref<Image> badgeImage;
    Ref<Text> badgeName;

    /// A slot for which the player has no badge stays as it was.
    void Init();
};

class ProfileStatView final : public VelkorBaseView {
public:
    /// The shortest and longest names, in UTF-16 units once cleaned.
    static constexpr int ShortestName = 3, LongestName = 16;

    Ref<Text> playerName, playerId, playerLevel, xpText, ownedCars, gamesPlayed, rankName;
    Ref<Image> xpBar;
    Ref<InputField> playerInputField;
    Ref<SceneObject> editButton, saveButton;
    /// Round the input while the player renames; a tap on it leaves renaming.
    Ref<SceneObject> deselectObject;
    Ref<BaseProfileModel> profilePicture;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    std::vector<Ref<PlayerBadgeItem>> badgeItems;
    /// In the dynamic table, with the level as its argument.
    std::string levelMessage = "Level";

    void OnEditPlayerName();
    void OnEditNameDeselect();
    void OnSavePlayerName();
    void OnPlayerNameChanged();
    void OnCopyPlayerId();
    /// Leaves the page for the customisation screen.
    void OnProfileEdit();

    /// False for an empty name, and for one of exactly the longest length made only of ASCII letters and digits.
    static bool IsValidPlayerName(const std::string& name);
    /// What the next change of name costs, in the rename rules that the back-end charges by: free, with how many free
    /// ones follow it, or its price in keys.
    static std::string RenameNotice(const UpdatePlayerNameConfig& config, int changesSoFar);

    /// The name that waits for the player's yes.
    const std::string& PendingName() const { return m_PlayerName; }

protected:
    void OnViewShown() override;
    void OnViewHidden() override;
    void OnViewCreate() override;
    void OnDestroy() override;

private:
    void UpdatePlayerName(const UpdatePlayerNameResponseArgs& answer);
    void OnPlayerProfile(const PlayerProfileUpdatedArgs& update);
    void HandleKeyboardStatusChange(const std::string& text);
    void FillLevel();
    void TypeAfresh();

    std::string m_PlayerName;
};

/// The panel, as the page lays it out.
Ref<ProfileStatView> AddProfileStatView(Kit::Box parent);

}  // namespace NORV::Velkor
