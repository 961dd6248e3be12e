#pragma once

// The avatar tab of the customisation screen: the built-in pictures, by id, and the upload of one's own.

#include "platform/scene/component.h"
#include "platform/scene/routine.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Button;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class MiniProfileCustomization;
class ProfileAvatarHandler;
struct PlayerProfileUpdatedArgs;
struct ProfileAvatarConfig;

/// The tab itself; its handler does the work.
class ProfileAvatarView final : public VelkorBaseView {};

/// One built-in avatar.
class ProfileAvatarItem final : public Component {
public:
    Ref<BaseProfileModel> avatarModel;
    /// The avatar the player has, the one previewed, and a lock that nothing sets yet.
    Ref<SceneObject> selectedAvatar, highlightedAvatar, lockedAvatar;

    void Init(Ref<ProfileAvatarHandler> handler, int avatarId, const ProfileAvatarConfig& avatar);
    void Select(bool isSelected);
    void Highlight(bool isHighlighted);
    void Locked(bool isLocked);
    void OnProfile();

    int AvatarId() const { return m_AvatarId; }
    bool IsSelected() const { return m_IsSelected; }
    bool IsHighlighted() const { return m_Highlighted; }

private:
    Ref<ProfileAvatarHandler> m_Handler;
    int m_AvatarId = 0;
    bool m_IsSelected = false;
    bool m_Highlighted = false;
};

class ProfileAvatarHandler final : public Component {
public:
    /// Copied into `container` once for each avatar.
    Ref<SceneObject> itemTemplate;
    Ref<SceneObject> container;
    Ref<MiniProfileCustomization> miniProfileCustomization;
    /// Live only while an avatar other than the player's is previewed.
    Ref<Button> equipAvatar;
    Ref<Text> tagLine;

    void HighlightedAvatar(Ref<ProfileAvatarItem> item);
    void OnUploadPhoto();
    void OnPlayerAvatarIdUpdate(bool isSuccess);
    void OnPlayerProfile(const PlayerProfileUpdatedArgs& update);

    Ref<ProfileAvatarItem> SelectedItem() const { return m_SelectedProfileAvatarItem; }
    Ref<ProfileAvatarItem> HighlightedItem() const { return m_HighlightedProfileAvatarItem; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Init();
    void UpdateEquipButton();
    void SetSelected(Ref<ProfileAvatarItem> item);
    Routine UploadProfilePicture();

    bool m_IsBuilt = false;
    Ref<ProfileAvatarItem> m_SelectedProfileAvatarItem;
    Ref<ProfileAvatarItem> m_HighlightedProfileAvatarItem;
};

}  // namespace NORV::Velkor
