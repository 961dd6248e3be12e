#pragma once

// A player's identity on a card: picture, frame, level, background and rank badge. In a layout:
//
//     item.profile = AddProfileCard(card);        // or AddProfilePicture, AddLevelPicture
//     item.badge = AddCareerBadge(card);

#include "backend/data/player_tag_data.h"
#include "platform/scene/catalogue.h"
#include "platform/tween/tween.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {

class RemotePicture;
class SpriteSheetAnimation;
struct PlayerProfileUpdatedArgs;

/// A built-in avatar or the player's own picture, inside their frame. A null tag record stands for an unknown player.
class BaseProfileModel : public Component {
public:
    bool restoreWhenEnabled = false;
    Ref<Image> profileImage;
    Ref<RemotePicture> remotePicture;
    /// Frames are drawn only while its object is active.
    Ref<Image> profileFrame;
    Ref<SpriteSheetAnimation> profileFrameSpriteSheetAnimation;

    virtual void SetProfile(const std::string& contentId, const PlayerTagData* playerTagData,
                            const std::string& profileUrl);
    void SetProfile(const SpritePtr& sprite) { profileImage->SetSprite(sprite); }
    void SetProfileAvatar(const std::string& contentId, const std::string& profileUrl, int avatarId);
    void SetProfileFrame(const std::string& frameId);
    const std::string& ContentId() const { return m_ContentId; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void SetProfileImage();
    void OnPlayerProfileUpdated(const PlayerProfileUpdatedArgs& update);
    void ShowParticleFrame(const AssetReference& particles);

    std::string m_ContentId;
    std::string m_ProfileAvatarUrl;
    int m_AvatarId = 0;
    InstanceHandle m_ProfileFrame;
};

class LevelProfileModel final : public BaseProfileModel {
public:
    Ref<Text> level;

    using BaseProfileModel::SetProfile;
    using BaseProfileModel::SetProfileAvatar;
    void SetProfile(const std::string& contentId, const PlayerTagData* playerTagData,
                    const std::string& profileUrl) override;
    void SetProfileAvatar(const std::string& contentId, int playerLevel, const std::string& profileUrl, int avatarId);
};

/// A picture with its level, on the player's card background. A list's cell keeps its background while the id stays.
class BackgroundProfileModel final : public Component {
public:
    Ref<Image> profileBackground;
    Ref<LevelProfileModel> baseProfileModel;
    /// They repeat the background.
    std::vector<Ref<Image>> extraBackgroundReferences;
    bool isEnableOverlay = false;
    /// Seconds.
    float fadeDuration = 0.5f;

    void SetProfile(const std::string& contentId, const PlayerTagData* playerTagData, const std::string& profileUrl);
    void SetExtraProfileBackgrounds(const SpritePtr& sprite);
    void ResetBackground();
    void ReleaseSprite();

private:
    void OnEnable() override { ResetBackground(); }
    void OnBackgroundLoaded(const AssetHandle<Sprite>& load);
    void ShowOverlays(bool isShown);

    std::string m_BackgroundTagId;
    AssetHandle<Sprite> m_SpriteHandle;
    std::vector<Tween> m_Fades;
};

class CareerBadgeUiItem final : public Component {
public:
    Ref<Image> careerBadge;

    /// The local player's; none while they have no career.
    void SetBadgeItem();
    /// Stays as it is when the record has no badge.
    void SetBadgeItem(const PlayerTagData& playerTagData);
};

Ref<BaseProfileModel> AddProfilePicture(Kit::Box parent, Kit::Size size = Kit::Size::Medium);
Ref<LevelProfileModel> AddLevelPicture(Kit::Box parent, Kit::Size size = Kit::Size::Medium);
/// Lays the background under all of `card`, and adds the picture to it. Call it before adding anything else.
Ref<BackgroundProfileModel> AddProfileCard(Kit::Box card, Kit::Size size = Kit::Size::Small);
Ref<CareerBadgeUiItem> AddCareerBadge(Kit::Box parent, Kit::Size size = Kit::Size::Small);

}  // namespace NORV::Velkor
