#pragma once

// The player's own profile: the stats panel, the three links to their social pages and the link editor.

#include <optional>
#include <vector>

#include "social/data/social_media_link_data.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Image;
class InputField;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class ProfileStatView;

/// One link slot of a profile. Other players' cards fill it with that player's links.
class SocialMediaSlotItem final : public Component {
public:
    int slotNo = 0;
    Ref<Image> icon;
    /// The icon of a slot without a link.
    SpritePtr normalSprite;
    Ref<SceneObject> placeholder;
    Ref<SceneObject> lockedIcon;
    /// The domain of the link, under the icon.
    Ref<Text> domainText;

    void Init(const std::vector<SocialMediaSlot>& slots);
    /// Opens the slot's link, when it has one that is still on an allowed site: another player may have stored it.
    void OpenURL();
    void Clear();
    void UnlockSlot();
    void ReInitialize();
    /// The link of this slot in the kept list, if any.
    const SocialMediaSlot* Link() const;

private:
    Asset<SocialMediaLinkData> m_SocialMediaLinkData;
    std::optional<std::vector<SocialMediaSlot>> m_SocialMediaSlots;
};

class PlayerProfileView final : public VelkorBaseView {
public:
    /// Index = slot number.
    std::vector<Ref<SocialMediaSlotItem>> socialMediaSlotItems;
    Ref<ProfileStatView> profileStatView;
    Ref<InputField> socialMediaLinkInputField;
    Ref<SceneObject> socialMediaLinkPanel, questionMark, removeURLButton;
    Ref<Image> socialMediaIconImage;
    /// Covers the screen behind the editor and closes it.
    Ref<Image> globalBackButtonForSocialMediaInputField;

    void InitializeSocialMediaSlots();
    void OnSocialMediaSlotClick(int slotNo);
    void OnSocialMediaSubmitBtnClick();
    void OnRemoveURLButtonClick();
    void OnSocialMediaBackBtnClick();
    void ManageInputFieldForSocialMediaLink(bool isOpen);
    void OnEditProfile();
    void OnBack();
    void OnComingSoonButtonClicked();
    void OnClaimDonation();

    int SlotNoToUpdate() const { return m_SocialMediaSlotNoToUpdate; }
    const std::string& MatchedDomain() const { return m_MatchedDomain; }

protected:
    void OnViewShown() override;
    void OnViewCreate() override;

private:
    void ValidateLink(const std::string& text);
    void CloseEditor();

    Asset<SocialMediaLinkData> m_SocialMediaLinkData;
    int m_SocialMediaSlotNoToUpdate = 0;
    std::string m_MatchedDomain;
};

void RegisterProfileViews();

}  // namespace NORV::Velkor
