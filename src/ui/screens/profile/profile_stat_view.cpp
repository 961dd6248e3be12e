/*
 * Fills the player's own stats panel each time it is shown, and runs the renaming. A rename goes
 * from OnEditPlayerName to OnSavePlayerName, which cleans and checks the text and asks for a yes,
 * then to OnPlayerNameChanged, which filters it and raises the request; UpdatePlayerName takes the
 * answer. m_PlayerName carries the candidate between these steps. Player data is read afresh from
 * the config asset and not kept in the view.
 */
#include "ui/screens/profile/profile_stat_view.h"

#include <algorithm>
#include <regex>

#include "car/garage/data/car_configuration.h"
#include "core/data/player_config.h"
#include "core/data/title_configs.h"
#include "core/utility/user_input_util.h"
#include "gameplay/career/data/career_badge_data.h"
#include "gameplay/career/data/game_levels_data.h"
#include "platform/base/preferences.h"
#include "platform/base/text.h"
#include "platform/canvas/image.h"
#include "platform/canvas/input_field.h"
#include "platform/canvas/text.h"
#include "platform/input/clipboard.h"
#include "platform/localization/localization.h"
#include "social/data/bad_word_data.h"
#include "social/data/profile_badge_data.h"
#include "social/data/profile_events.h"
#include "ui/data/message_data.h"
#include "ui/data/ui_events.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/screens/profile/player_profile_view.h"
#include "ui/screens/profile/profile_customization_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr const char* ProfileCustomizationVisited = "ProfileCustomizationVisited";

/// The name's first two words, which name its text.
std::string LabelKey(const std::string& name) {
    // Empty parts are dropped, so "Road King Gold" gives "Road King" even with double spaces. A
    // single word gives an empty key, at which Init leaves the slot alone.
    const std::vector<std::string> words = Split(name, ' ', EmptyParts::Drop);
    return words.size() < 2 ? std::string() : words[0] + " " + words[1];
}

const PlayerConfig& Player() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

/// A player who has never named themself is shown as a guest.
std::string ShownName() {
    const std::string& name = Player().playerName;
    return name == Constant::UnnamedPlayer ? Localized("Guest Driver") : name;
}

}  // namespace

// The sprite is looked up by the full badge name and then by tier, while the label uses only the
// first two words. If no sprite is found, the image stays and the label is still set.
void PlayerBadgeItem::Init() {
    const Asset<ProfileBadgeData> data;
    const auto& badges = data->Value().playerBadges;
    const auto badge = std::ranges::find(badges, slotNo, &PlayerBadge::slotNo);
    if (badge == badges.end()) return;
    const std::string key = LabelKey(badge->badgeName);
    if (key.empty()) return;
    const auto* tiers = data->spriteMapping.Find(badge->badgeName);
    const SpritePtr* sprite = tiers ? tiers->Find(badge->tierType) : nullptr;
    if (sprite) badgeImage->SetSprite(*sprite);
    badgeName->SetText(Localized(key));
}

// Counts as if the coming change were already made: with 3 free changes left it announces 2. With
// 1 left and a price of 50 after it, it warns of the 50. The max keeps the count from reaching -1
// when none are left.
std::string ProfileStatView::RenameNotice(const UpdatePlayerNameConfig& config, int changesSoFar) {
    const int price = config.PriceOfNextChange(changesSoFar);
    if (price > 0) return LocalizedDynamic("Name Change Price", price);
    const int freeLeft = config.FreeChangesLeft(changesSoFar);
    const int nextPrice = config.PriceOfNextChange(changesSoFar + 1);
    if (freeLeft == 1 && nextPrice > 0) return LocalizedDynamic("Name Change Last Free", nextPrice);
    return LocalizedDynamic("Name Change Free", std::max(0, freeLeft - 1));
}

bool ProfileStatView::IsValidPlayerName(const std::string& name) {
    if (name.empty()) return false;
    static const std::regex PlainName("^[a-zA-Z0-9]+$");
    // Sixteen letters "a" are refused and fifteen pass; sixteen units with a space among them pass
    // too, because the pattern no longer matches.
    return !(Utf16Length(name) == LongestName && std::regex_match(name, PlainName));
}

// Profile updates are heard from creation until OnDestroy, even while the panel is hidden; rename
// answers are heard only while it is shown.
void ProfileStatView::OnViewCreate() {
    Asset<PlayerProfileUpdatedEvent>()->AddListener(this, &ProfileStatView::OnPlayerProfile);
    playerInputField->onEndEdit.Add(this, &ProfileStatView::HandleKeyboardStatusChange);
}

void ProfileStatView::OnDestroy() {
    Asset<PlayerProfileUpdatedEvent>()->RemoveListeners(this);
    VelkorBaseView::OnDestroy();
}

void ProfileStatView::OnViewShown() {
    // OnViewHidden removes this again, so repeated showings do not pile up listeners that would
    // each handle one answer.
    Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, &ProfileStatView::UpdatePlayerName);
    const PlayerConfig& player = Player();

    const auto& cars = Asset<CarContainer>()->CarConfigurations();
    ownedCars->SetText(
        std::to_string(std::ranges::count_if(cars, [](const auto& car) { return car->isCarPurchased; })));
    playerName->SetText(ShownName());
    profilePicture->SetProfile(player.playerBackendId, &player.playerTagData, player.profileAvatarUrl);
    playerId->SetText("#" + player.playerBackendId);
    FillLevel();
    gamesPlayed->SetText(std::to_string(Asset(TotalNumberOfGamePlay)->Value()));

    careerBadgeUiItem->Object().SetActive(false);
    careerBadgeUiItem->SetBadgeItem();
    std::string rankTitle;
    // Called only for the title; the badge image itself was set by SetBadgeItem.
    Asset<CareerBadgeData>()->GetBadgeImage(player.playerTagData, rankTitle);
    rankName->SetText(rankTitle);
    // A player without a career has no rank to show.
    rankName->Object().Parent()->SetActive(!rankTitle.empty());
    for (const Ref<PlayerBadgeItem>& badge : badgeItems) badge->Init();
}

// Below the top level the goal is the next level's xp: at level 4 of 10, 120 xp against level 5's
// 400 fills 0.3 of the bar. At level 10 the goal is that level's own xp. With an empty table
// nothing is found, so the goal is 0 and the bar is drawn full, which also avoids dividing by
// zero.
void ProfileStatView::FillLevel() {
    const PlayerConfig& player = Player();
    const GameLevels& levels = Asset<GameLevelsScriptableData>()->Value();
    // The empty check must come first, since an empty table has no last entry to step back to.
    int target = levels.empty() ? player.currentLevel : std::prev(levels.end())->first;
    if (target != player.currentLevel) target = player.currentLevel + 1;
    const GameLevelData* level = levels.Find(target);
    const int needed = level ? level->xp : 0;
    playerLevel->SetText(LocalizedDynamic(levelMessage, player.currentLevel));
    xpBar->SetFillAmount(needed > 0 ? float(player.currentXp) / float(needed) : 1.0f);
    xpText->SetText(Localized("Profile Xp Progress", player.currentXp, needed));
}

void ProfileStatView::OnViewHidden() {
    Asset<UpdatePlayerNameResponseEvent>()->RemoveListeners(this);
    // Ends a rename left open, so the next showing starts with the plain name.
    OnEditNameDeselect();
}

void ProfileStatView::OnEditPlayerName() {
    deselectObject->SetActive(true);
    saveButton->SetActive(true);
    editButton->SetActive(false);
    playerName->Object().SetActive(false);
    const std::string& name = Player().playerName;
    // The placeholder name is not offered for editing; an unnamed player starts with an empty
    // field.
    playerInputField->SetTextWithoutNotify(name == Constant::UnnamedPlayer ? std::string() : name);
    playerInputField->Object().SetActive(true);
    TypeAfresh();
}

void ProfileStatView::TypeAfresh() {
    // The field offers what it holds, selected, so that what the player types replaces it rather than follows it.
    playerInputField->Focus();
    playerInputField->SelectAll();
}

// Undoes the switches of OnEditPlayerName. Typed text needs no clearing, as the next edit refills
// the field. It must also work when no rename is open, because OnViewHidden calls it every time.
void ProfileStatView::OnEditNameDeselect() {
    deselectObject->SetActive(false);
    saveButton->SetActive(false);
    editButton->SetActive(true);
    playerName->Object().SetActive(true);
    playerName->SetText(ShownName());
    playerInputField->Object().SetActive(false);
}

// The text argument is ignored because OnSavePlayerName reads the field itself. Statuses other
// than Done and Canceled are only logged.
void ProfileStatView::HandleKeyboardStatusChange(const std::string&) {
    const InputField::Status status = playerInputField->GetStatus();
    if (status == InputField::Status::Done) return OnSavePlayerName();
    if (status == InputField::Status::Canceled) return OnEditNameDeselect();
    Log::Info("Keyboard status changed: {}", status);
}

void ProfileStatView::OnSavePlayerName() {
    // Cleaned before the checks, so that they judge the text that goes on. It is kept in a member
    // because the prompt's action runs later and is given no text.
    m_PlayerName = UserInputUtil::ReCorrectText(playerInputField->GetText(), 0);
    // A refused name stays in the field to be mended, rather than leaving an empty field that asks for a name.
    const int length = Utf16Length(m_PlayerName);
    // Lengths are in UTF-16 units, so an emoji outside the basic plane counts as two: a pair of
    // them makes 4 and passes the minimum of 3.
    if (length < ShortestName || length > LongestName) {
        TypeAfresh();
        return GlobalUI()->ShowToastMessageView("Player name Rules Message", MessageType::Warning);
    }
    if (!IsValidPlayerName(m_PlayerName)) {
        TypeAfresh();
        return GlobalUI()->ShowToastMessageView("THIS NAME FORMAT IS NOT ALLOWED.", MessageType::Error);
    }
    const UpdatePlayerNameConfig& renames = Asset<UpdatePlayerNameConfigData>()->Value();
    // Nothing has been requested yet; only the prompt's positive action leads on to
    // OnPlayerNameChanged.
    GlobalUI()->ShowMessageView({.promptType = PromptType::ConfirmationPrompt,
                                 .messageType = MessageType::Notification,
                                 .titleText = Localized("Update Player Name"),
                                 .descriptionText = Localized("Update Name confirmation Message") + " " +
                                                    RenameNotice(renames, Player().numberOfTimeNameChanged),
                                 .positiveAction = {this, &ProfileStatView::OnPlayerNameChanged}});
    // With the catcher off, a tap on it can no longer end the rename behind the prompt.
    deselectObject->SetActive(false);
}

// The word filter runs after the player's yes, so the name requested can differ from the one
// typed. Processing stays raised until an answer handler lowers it.
void ProfileStatView::OnPlayerNameChanged() {
    Asset(Events::Processing)->Raise(true);
    m_PlayerName = Asset<BadWordData>()->GetBadWordFilteredString(m_PlayerName);
    Asset(Events::RequestToUpdatePlayerName)->Raise(m_PlayerName);
}

// The message holds the new name on success and the error text on failure. After a failure the
// input and save button stay, so the player can try again. The catcher needs no change, as
// OnSavePlayerName has already hidden it.
void ProfileStatView::UpdatePlayerName(const UpdatePlayerNameResponseArgs& answer) {
    Asset(Events::Processing)->Raise(false);
    if (!answer.isSuccess) return GlobalUI()->ShowToastMessageView(answer.message, MessageType::Error);
    playerName->Object().SetActive(true);
    playerName->SetText(answer.message);
    playerInputField->SetTextWithoutNotify(answer.message);
    saveButton->SetActive(false);
    playerInputField->Object().SetActive(false);
    editButton->SetActive(true);
}

void ProfileStatView::OnPlayerProfile(const PlayerProfileUpdatedArgs& update) {
    // Lowered for success and failure alike, before either toast.
    Asset(Events::Processing)->Raise(false);
    if (update.isSuccess) return GlobalUI()->ShowToastMessageView("Profile Updated Successfully");
    GlobalUI()->ShowToastMessageView(update.errorMessage, MessageType::Warning);
}

void ProfileStatView::OnCopyPlayerId() {
    // Copies the bare id, without the "#" that the label puts before it.
    Clipboard::Write(Player().playerBackendId);
    GlobalUI()->ShowToastMessageView("Player Id Copied");
}

void ProfileStatView::OnProfileEdit() {
    Preferences::SetInt(ProfileCustomizationVisited, 1);
    const Ref<UIManager> main = ViewManagerOf(ViewLayer::Main);
    main->HideView<PlayerProfileView>(false, false);
    main->ShowView<ProfileCustomizationView>();
}

}  // namespace NORV::Velkor
