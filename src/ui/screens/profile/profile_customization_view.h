#pragma once

// The screen on which players dress their profile: five tabs (avatar, frame, background, chat bubble, name tag), each
// with a picker, beside one card that previews what was last tapped and equips it.

#include <memory>
#include <string>
#include <vector>

#include "platform/render/texture.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"
#include "platform/tween/tween.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV {
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class ProfileAvatarItem;
struct CosmeticConfig;
struct ChatBubbleConfig;
struct NameTagConfig;
struct PlayerTagData;
struct ProfileBackgroundConfig;
struct ProfileFrameConfig;

/// The tabs, in the order of their buttons and of the card's equip buttons.
enum class CustomizationTab { Avatar, Frame, Background, ChatBubble, NameTag };

/// The card: the player's name, level and picture as others see them, with the cosmetic tapped last.
class MiniProfileCustomization final : public Component {
public:
    Ref<Text> playerName, playerLevel, playerMessage;
    /// Whether the previewed cosmetic is worn, owned, or what it needs.
    Ref<Text> itemTagLine;
    Ref<SceneObject> chatBubbleParent, nameTagParent;
    Ref<Image> profileBackground;
    /// Draws the frame as well.
    Ref<BaseProfileModel> baseProfileModel;
    /// By tab.
    std::vector<Ref<SceneObject>> equipButtons;
    Ref<SceneObject> getFrameBubble, getBackground, getChatBubble, getNameTag;
    /// By tab: what pulses when it is chosen.
    std::vector<Ref<SceneObject>> selectedTabTransforms;

    void SelectedTab(int index);
    void InitializeChatBubblePreview(std::shared_ptr<ChatBubbleConfig> config);
    void InitializeNameTagPreview(std::shared_ptr<NameTagConfig> config);
    void InitializeFramePreview(std::shared_ptr<ProfileFrameConfig> config);
    void InitializeBackgroundPreview(std::shared_ptr<ProfileBackgroundConfig> config);
    void SetProfileAvatar(Ref<ProfileAvatarItem> item);
    /// Back to the avatar and frame that the player wears.
    void ResetProfile();

    void OnEquipAvatar();
    void OnEquipFrame();
    void OnEquipBackground();
    void EquipChatBubble();
    void EquipNameTag();
    void GetFrame();
    void GetBackground();
    void GetChatBubbleNow();
    void GetNameTagNow();

    void SetChatBubble(const std::string& tagId);
    void SetNameTag(const std::string& tagId);
    void SetBackground(const std::string& tagId);
    void SetProfileFrame(const std::string& tagId);

    int SelectedTabIndex() const { return m_SelectedTabIdx; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    void SetProfileDetails();
    /// Through the store, which charges on the server; the card follows its answer.
    void BuyCosmetic(const CosmeticConfig& config);
    void OnCosmeticBought(const std::vector<std::string>& itemIds);
    void OnCosmeticRefused(const std::string& message);
    void ShowPrice(const CosmeticConfig& config);
    void HideButtons();
    void ShowEquip(CustomizationTab tab, bool isShown);
    void SetTagLine(const std::string& text);
    void ReleaseChatBubble();
    void ReleaseNameTag();
    void OnBackgroundLoaded(const AssetHandle<Sprite>& load);
    void HideFromStack();

    int m_SelectedTabIdx = -1;
    bool m_IsFilled = false;
    /// The catalogue id of the purchase under way.
    std::string m_BuyingItemId;
    std::string m_TagId, m_NameTagId, m_FrameTagId, m_BackgroundTagId;
    std::shared_ptr<ChatBubbleConfig> m_ChatBubbleConfig;
    std::shared_ptr<NameTagConfig> m_NameTagConfig;
    std::shared_ptr<ProfileFrameConfig> m_ProfileFrameConfig;
    std::shared_ptr<ProfileBackgroundConfig> m_ProfileBackgroundConfig;
    Ref<ProfileAvatarItem> m_HighlightedProfileAvatarItem;
    InstanceHandle m_ChatBubbleLoad, m_NameTagLoad;
    Ref<SceneObject> m_ChatBubble, m_NameTag;
    AssetHandle<Sprite> m_BackgroundLoad;
    bool m_IsBackgroundLoaded = false;
    Tween m_TabPulse;
};

class ProfileCustomizationView final : public VelkorBaseView {
public:
    Ref<MiniProfileCustomization> miniProfileCustomization;
    /// By tab.
    std::vector<Ref<SceneObject>> pages, tabMarkers;

    void OnBack();
    /// Tabs are switched by `ShowTab`.
    void OnMainTabSelected(int) {}
    /// Shows the tab's picker and tells the card.
    void ShowTab(int index);

    void SetChatBubblePreview(std::shared_ptr<ChatBubbleConfig> config);
    void SetNameTagPreview(std::shared_ptr<NameTagConfig> config);
    void SetProfileFramePreview(std::shared_ptr<ProfileFrameConfig> config);
    void SetBackgroundPreview(std::shared_ptr<ProfileBackgroundConfig> config);

protected:
    void OnViewShown() override;
};

void RegisterProfileCustomizationViews();

}  // namespace NORV::Velkor
