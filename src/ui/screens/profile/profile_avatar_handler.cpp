/*
 * Lists the preset avatars and tracks two of them: the selected one, which the player wears, and
 * the highlighted one, which is previewed on the card. The equip button can be used only while the
 * two differ. The list is built once, at the first enable, and every enable returns the highlight
 * to the selected avatar. Answers arrive as events, heard only between OnEnable and OnDisable, and
 * they either confirm the highlight or take it back.
 */
#include "ui/screens/profile/profile_avatar_handler.h"

#include "core/data/player_config.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "social/data/profile_avatar_data.h"
#include "social/data/profile_events.h"
#include "ui/data/ui_events.h"
#include "ui/screens/profile/profile_customization_view.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

constexpr double UploadDelaySeconds = 0.2;

const PlayerConfig& Player() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

}  // namespace

void ProfileAvatarItem::Init(Ref<ProfileAvatarHandler> handler, int avatarId, const ProfileAvatarConfig& avatar) {
    // The item is a copy of a template, so its three marks are cleared whatever state the template
    // was in.
    Select(false);
    Highlight(false);
    Locked(false);
    Object().SetActive(true);
    m_Handler = handler;
    m_AvatarId = avatarId;
    avatarModel->SetProfileAvatar(std::to_string(avatarId), "", avatarId);
    Object().SetName("Avatar" + std::to_string(avatarId));
    avatarModel->Object().SetName(avatar.avatarSprite.key);
}

void ProfileAvatarItem::Select(bool isSelected) {
    m_IsSelected = isSelected;
    selectedAvatar->SetActive(isSelected);
}

void ProfileAvatarItem::Highlight(bool isHighlighted) {
    m_Highlighted = isHighlighted;
    highlightedAvatar->SetActive(isHighlighted);
}

void ProfileAvatarItem::Locked(bool isLocked) {
    lockedAvatar->SetActive(isLocked);
}

void ProfileAvatarItem::OnProfile() {
    // Only an item with both marks ignores the tap. The worn avatar can still be tapped while
    // another is highlighted, which brings the preview back to it.
    if (m_IsSelected && m_Highlighted) return;
    m_Handler->HighlightedAvatar(this);
}

void ProfileAvatarHandler::Init() {
    // Keeps later enables from copying the whole list into the container again.
    m_IsBuilt = true;
    const PlayerConfig& player = Player();
    // By ascending id, whatever the order of the data.
    std::map<int, const ProfileAvatarConfig*> avatars;
    for (const auto& [avatarId, avatar] : Asset<ProfileAvatarData>()->Value()) avatars[avatarId] = &avatar;
    for (const auto& [avatarId, avatar] : avatars) {
        const Ref<ProfileAvatarItem> item = Copy(*itemTemplate, container)->GetComponent<ProfileAvatarItem>();
        item->Init(this, avatarId, *avatar);
        const int worn = player.playerTagData.playerAvatarId;
        // A worn id of 0 with no picture address means that nothing was chosen yet, so the first
        // avatar counts as worn. With a worn id of 5, the item with id 5 is marked instead.
        const bool isFirstOfNewPlayer =
            worn == 0 && player.profileAvatarUrl.empty() && avatarId == ProfileAvatarData::FirstAvatarId;
        if (isFirstOfNewPlayer || avatarId == worn) {
            SetSelected(item);
            HighlightedAvatar(item);
        }
    }
    UpdateEquipButton();
}

// Null is allowed and just takes the mark off the previous item.
void ProfileAvatarHandler::SetSelected(Ref<ProfileAvatarItem> item) {
    if (m_SelectedProfileAvatarItem) m_SelectedProfileAvatarItem->Select(false);
    m_SelectedProfileAvatarItem = item;
    if (item) item->Select(true);
}

void ProfileAvatarHandler::OnEnable() {
    // Must come before the highlight is reset below, which copies the selected item that Init
    // finds.
    if (!m_IsBuilt) Init();
    tagLine->SetText(Localized("Player Profile Avatar Details"));
    if (m_HighlightedProfileAvatarItem) m_HighlightedProfileAvatarItem->Highlight(false);
    // A pick that was highlighted but not equipped is dropped when the list is enabled again.
    m_HighlightedProfileAvatarItem = m_SelectedProfileAvatarItem;
    if (m_HighlightedProfileAvatarItem) m_HighlightedProfileAvatarItem->Highlight(true);
    Asset<PlayerProfileUpdatedEvent>()->AddListener(this, &ProfileAvatarHandler::OnPlayerProfile);
    Asset(Events::AvatarIdUpdateResponse)->AddListener(this, &ProfileAvatarHandler::OnPlayerAvatarIdUpdate);
    UpdateEquipButton();
}

// Undoes the registrations of OnEnable, so that repeated enabling does not add up listeners.
void ProfileAvatarHandler::OnDisable() {
    Asset<PlayerProfileUpdatedEvent>()->RemoveListeners(this);
    Asset(Events::AvatarIdUpdateResponse)->RemoveListeners(this);
}

// The old mark goes before the new one is set, so highlighting the same item twice leaves it
// marked. Unlike SetSelected, this needs an item that is not null.
void ProfileAvatarHandler::HighlightedAvatar(Ref<ProfileAvatarItem> item) {
    if (m_HighlightedProfileAvatarItem) m_HighlightedProfileAvatarItem->Highlight(false);
    m_HighlightedProfileAvatarItem = item;
    item->Highlight(true);
    miniProfileCustomization->SetProfileAvatar(item);
    UpdateEquipButton();
}

// With avatar 3 worn and 7 highlighted the button is usable; tapping 3 again disables it. Call
// this after each change to either item.
void ProfileAvatarHandler::UpdateEquipButton() {
    equipAvatar->SetInteractable(m_HighlightedProfileAvatarItem &&
                                 m_HighlightedProfileAvatarItem != m_SelectedProfileAvatarItem);
}

void ProfileAvatarHandler::OnUploadPhoto() {
    StartRoutine(UploadProfilePicture());
}

// Processing is signalled at once, and the upload request follows 0.2 seconds later.
Routine ProfileAvatarHandler::UploadProfilePicture() {
    Asset(Events::Processing)->Raise(true);
    co_await Seconds(UploadDelaySeconds);
    Asset(Events::UploadPlayerProfilePicture)->Raise();
}

void ProfileAvatarHandler::OnPlayerAvatarIdUpdate(bool isSuccess) {
    Asset(Events::Processing)->Raise(false);
    // The answer carries no id, so the highlighted item is taken as the one now worn. After a
    // failure both items stay as they were, and the button remains usable if they differ.
    if (isSuccess && m_HighlightedProfileAvatarItem) {
        SetSelected(m_HighlightedProfileAvatarItem);
        m_HighlightedProfileAvatarItem->Highlight(true);
    }
    UpdateEquipButton();
}

void ProfileAvatarHandler::OnPlayerProfile(const PlayerProfileUpdatedArgs& update) {
    if (update.isSuccess) {
        // Both stay remembered, but the uploaded picture is none of them.
        if (m_SelectedProfileAvatarItem) m_SelectedProfileAvatarItem->Select(false);
        if (m_HighlightedProfileAvatarItem) m_HighlightedProfileAvatarItem->Highlight(false);
        miniProfileCustomization->ResetProfile();
        GlobalUI()->ShowToastMessageView("Profile Updated Successfully");
    } else {
        // A failed update moves the highlight back to the avatar last known as worn.
        if (m_HighlightedProfileAvatarItem) m_HighlightedProfileAvatarItem->Highlight(false);
        m_HighlightedProfileAvatarItem = m_SelectedProfileAvatarItem;
        if (m_HighlightedProfileAvatarItem) m_HighlightedProfileAvatarItem->Highlight(true);
        miniProfileCustomization->ResetProfile();
        Asset(Events::Processing)->Raise(false);
        GlobalUI()->ShowToastMessageView(update.errorMessage, MessageType::Warning);
    }
    UpdateEquipButton();
}

}  // namespace NORV::Velkor
