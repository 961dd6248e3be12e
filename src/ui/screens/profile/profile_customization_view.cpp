/*
 * Runs the preview card and switches the tabs around it. A cosmetic chosen in a picker comes in
 * through one of the view's preview setters; the card keeps its config, draws it, says its state
 * and offers to equip or to get it. Requests go out as events with Processing raised, and the
 * listeners added in OnCreate lower it and adjust the buttons. Bubbles, name tags and backgrounds
 * load asynchronously, so the card keeps the current handle of each and lets go of the one it
 * replaces. Changing tabs puts the worn avatar, frame, bubble and name tag back.
 */
#include "ui/screens/profile/profile_customization_view.h"

#include "core/data/player_config.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/store_data.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/particles/particle_system.h"
#include "platform/tween/transform_tweens.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/profile_cosmetics.h"
#include "social/data/profile_events.h"
#include "ui/data/ui_events.h"
#include "ui/framework/kit/style.h"
#include "ui/framework/views/velkor_ui_manager.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/screens/profile/player_profile_view.h"
#include "ui/screens/profile/profile_avatar_handler.h"
#include "ui/screens/profile/profile_models.h"
#include "ui/screens/store/store_views.h"
#include "ui/screens/workshop/workshop_views.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

// The chosen tab's icon rests at 1.2 and swells to 1.4. Keep the loop count even: where each way
// counts as one loop, four go 1.2, 1.4, 1.2, 1.4, 1.2 and end at rest after 4 x 0.25 = 1 second.
constexpr float RestingTabScale = 1.2f, PulsedTabScale = 1.4f;
constexpr float TabPulseSeconds = 0.25f;
constexpr int TabPulseLoops = 4;

// A reference to the shared config and not a copy, so a caller reads what the player wears at that
// moment.
PlayerConfig& Player() {
    return Asset<PlayerConfigScriptableData>()->Value();
}

template <class Kind, class Config>
const Kind* KindOf(const std::shared_ptr<Config>& config) {
    // Null when the config is of another kind and also when there is no config, since casting a
    // null pointer gives null; the get methods count on that before anything has been previewed.
    // The result owns nothing and lasts only as long as the config does.
    return dynamic_cast<const Kind*>(config.get());
}

/// What the cosmetics store asks for the item, in keys.
std::optional<int> KeyPriceOfCosmetic(const CosmeticConfig& config) {
    // An item that the catalogue does not hold has no price, just like one that is not sold for
    // keys.
    const CatalogItem* item = Asset<BackendCatalogItemsData>()->Value().Find(config.CatalogId());
    return item ? KeyPriceOf(*item) : std::nullopt;
}

}  // namespace

void MiniProfileCustomization::OnCreate() {
    // No tab yet, which is what makes OnViewShown open the first one.
    m_SelectedTabIdx = -1;
    Asset<InventoryPurchaseSuccessEvent>()->AddListener(this, &MiniProfileCustomization::OnCosmeticBought);
    Asset(Events::InventoryPurchaseFailed)->AddListener(this, &MiniProfileCustomization::OnCosmeticRefused);
    // Processing ends whether or not the request succeeded. The equip button goes only if the
    // answer is about the bubble still on the card: if A was requested and B is previewed by then,
    // B keeps its button. After a failure the button stays, so the player can try again.
    Asset<ChatBubbleData>()->equipChatBubbleResponse.Add(this, [this](bool isSuccess, const std::string& tagId) {
        Asset(Events::Processing)->Raise(false);
        if (isSuccess && m_ChatBubbleConfig && tagId == m_ChatBubbleConfig->tagId)
            ShowEquip(CustomizationTab::ChatBubble, false);
    });
    Asset<NameTagData>()->equipNameTagResponse.Add(this, [this](bool isSuccess, const std::string& tagId) {
        Asset(Events::Processing)->Raise(false);
        if (isSuccess && m_NameTagConfig && tagId == m_NameTagConfig->tagId)
            ShowEquip(CustomizationTab::NameTag, false);
    });
    // Frames and backgrounds are answered with the player's whole tag data, so the id to compare
    // is taken out of it.
    Asset<ProfileFrameData>()->updatedFrameResponse.Add(this, [this](bool isSuccess, const PlayerTagData& tagData) {
        Asset(Events::Processing)->Raise(false);
        if (isSuccess && m_ProfileFrameConfig && tagData.playerFrameId == m_ProfileFrameConfig->tagId)
            ShowEquip(CustomizationTab::Frame, false);
    });
    Asset<ProfileBackgroundData>()->updatedBackgroundResponse.Add(this, [this](bool isSuccess,
                                                                               const PlayerTagData& tagData) {
        Asset(Events::Processing)->Raise(false);
        if (isSuccess && m_ProfileBackgroundConfig && tagData.playerBackgroundId == m_ProfileBackgroundConfig->tagId)
            ShowEquip(CustomizationTab::Background, false);
    });
}

// Only the first enabling fills the card from the player's config; later ones leave the last
// preview in place.
void MiniProfileCustomization::OnEnable() {
    if (!m_IsFilled) {
        m_IsFilled = true;
        return SetProfileDetails();
    }
    // Before a first sprite has arrived there is nothing to show, so the image is left as it is.
    if (m_IsBackgroundLoaded) profileBackground->Object().SetActive(true);
}

// Lets go of the loads, and takes the sprite off the image because its handle has just been
// released. The image is checked first, as it may already be gone.
void MiniProfileCustomization::OnDestroy() {
    ReleaseChatBubble();
    ReleaseNameTag();
    std::exchange(m_BackgroundLoad, {}).Release();
    if (profileBackground) profileBackground->SetSprite(nullptr);
}

// The avatar and the frame are drawn together by SetProfile. The frame id is not noted here;
// ResetProfile does that on the first SelectedTab, where any tab differs from -1.
void MiniProfileCustomization::SetProfileDetails() {
    const PlayerConfig& player = Player();
    playerName->SetText(ShownPlayerName(player.playerName));
    playerLevel->SetText(LocalizedDynamic("Level", player.currentLevel));
    baseProfileModel->SetProfile(player.playerBackendId, &player.playerTagData, player.profileAvatarUrl);
    SetChatBubble(player.playerTagData.chatBubble);
    SetNameTag(player.playerTagData.nameTag);
    SetBackground(player.playerTagData.playerBackgroundId);
}

// Emptying the member before the release means that a handle is released once, even if this runs
// again from OnDestroy. A bubble still loading is dropped along with one already shown.
void MiniProfileCustomization::ReleaseChatBubble() {
    std::exchange(m_ChatBubbleLoad, {}).Release();
    if (m_ChatBubble) m_ChatBubble->Destroy();
    m_ChatBubble = {};
}

void MiniProfileCustomization::ReleaseNameTag() {
    std::exchange(m_NameTagLoad, {}).Release();
    if (m_NameTag) m_NameTag->Destroy();
    m_NameTag = {};
}

// Goes back to the plain sample first and dresses it up after, so each early return below leaves a
// card that makes sense. SelectedTab calls this on tab changes, and the check of the id keeps a
// worn bubble from being loaded again.
void MiniProfileCustomization::SetChatBubble(const std::string& tagId) {
    if (tagId == m_TagId) return;
    m_TagId = tagId;
    ReleaseChatBubble();
    // The default bubble has no title and no look of its own: the card's plain sample shows.
    playerMessage->SetText(Localized("Profile Bubble Sample"));
    playerMessage->SetColor(Kit::Palette::Text);
    const auto& bubbles = Asset<ChatBubbleData>()->Value();
    // The list holds pointers; the projection reaches tagId through them, and the double star
    // below goes through the iterator and then the pointer.
    const auto bubble = std::ranges::find(bubbles, tagId, &ChatBubbleConfig::tagId);
    if (bubble == bubbles.end() || tagId == DefaultTagId) return;
    const ChatBubbleConfig& config = **bubble;
    // A bubble without a title keeps the sample text but still takes its own colour.
    if (!config.title.empty()) playerMessage->SetText(CatalogTitle(config.title, Localization::LanguageCode()));
    playerMessage->SetColor(config.textColor);
    if (!config.receiverChatMessage.IsSet()) return Log::Error("The chat bubble {} has no look", tagId);
    m_ChatBubbleLoad = Catalogue::InstantiateAsync(this, config.receiverChatMessage, Placement(chatBubbleParent));
    // Loads can finish out of order. If A is tapped and then B, the member holds B's handle, so
    // when A arrives its result differs and it is released without touching the card.
    m_ChatBubbleLoad.OnCompleted({this, [this](const InstanceHandle& load) {
                                      // Only the newest preview stays on the card.
                                      if (!load.Succeeded() || m_ChatBubbleLoad.Result() != load.Result())
                                          return load.Release();
                                      m_ChatBubble = load.Result();
                                      m_ChatBubble->SetActive(true);
                                      // Put first so that the message, a child of the same parent,
                                      // comes after the bubble and not under it.
                                      m_ChatBubble->SetAsFirstSibling();
                                  }});
}

// Works as SetChatBubble does, except that an empty remembered id does not count as a match, so
// the first call goes through even with an empty id. A tag that is unknown or has no prefab leaves
// the plain name.
void MiniProfileCustomization::SetNameTag(const std::string& tagId) {
    if (!m_NameTagId.empty() && m_NameTagId == tagId) return;
    m_NameTagId = tagId;
    ReleaseNameTag();
    playerName->SetColor(Kit::Palette::Text);
    for (const auto& config : Asset<NameTagData>()->Value()) {
        if (config->tagId != tagId || !config->nameTagPrefab.IsSet()) continue;
        // Copied now, because the callback runs after the loop's reference is gone.
        const Color textColor = config->textColor;
        m_NameTagLoad = Catalogue::InstantiateAsync(this, config->nameTagPrefab, Placement(nameTagParent));
        m_NameTagLoad.OnCompleted({this, [this, textColor](const InstanceHandle& load) {
                                       if (!load.Succeeded() || m_NameTagLoad.Result() != load.Result())
                                           return load.Release();
                                       m_NameTag = load.Result();
                                       m_NameTag->SetActive(true);
                                       m_NameTag->SetAsFirstSibling();
                                       if (const auto vfx = m_NameTag->GetComponentInChildren<ParticleSystem>())
                                           vfx->Play();
                                       // Only now, with the tag in place: until then the name
                                       // stands on the plain plate and keeps the default colour.
                                       playerName->SetColor(textColor);
                                   }});
    }
}

void MiniProfileCustomization::SetBackground(const std::string& tagId) {
    if (tagId == m_BackgroundTagId) return;
    if (tagId == DefaultTagId) {
        if (m_IsBackgroundLoaded) return profileBackground->Object().SetActive(true);
        return profileBackground->Object().SetActive(false);
    }
    profileBackground->Object().SetActive(true);
    // Noted before the load ends, so another tap on the same background does not start a second
    // load.
    m_BackgroundTagId = tagId;
    const BackgroundTemplate& background = Asset<ProfileBackgroundData>()->GetProfileBackgroundByTagId(tagId);
    std::exchange(m_BackgroundLoad, {}).Release();
    m_BackgroundLoad = Catalogue::LoadAsync<Sprite>(this, background.backgroundImage);
    m_BackgroundLoad.OnCompleted({this, &MiniProfileCustomization::OnBackgroundLoaded});
}

// A failed load leaves the image as it was. Once set, the flag stays set for the life of the card;
// it tells OnEnable that there is a sprite to show.
void MiniProfileCustomization::OnBackgroundLoaded(const AssetHandle<Sprite>& load) {
    if (!load.Succeeded()) return;
    profileBackground->SetSprite(load.Result());
    m_IsBackgroundLoaded = true;
}

// Skips a frame that is already drawn. That holds only while m_FrameTagId matches the picture, so
// whatever redraws the frame by another way must update the id too, as ResetProfile does.
void MiniProfileCustomization::SetProfileFrame(const std::string& tagId) {
    if (tagId == m_FrameTagId) return;
    m_FrameTagId = tagId;
    baseProfileModel->SetProfileFrame(tagId);
}

// A preview only: the player's config is untouched. The item is kept because OnEquipAvatar takes
// the id from it.
void MiniProfileCustomization::SetProfileAvatar(Ref<ProfileAvatarItem> item) {
    m_HighlightedProfileAvatarItem = item;
    const int avatarId = item->AvatarId();
    baseProfileModel->SetProfileAvatar(std::to_string(avatarId), "", avatarId);
}

void MiniProfileCustomization::ResetProfile() {
    const PlayerConfig& player = Player();
    baseProfileModel->SetProfile(player.playerBackendId, &player.playerTagData, player.profileAvatarUrl);
    // SetProfile has just drawn the worn frame. If the id still named a previewed frame A, tapping
    // A again would return early and the worn one would stay on the picture.
    m_FrameTagId = player.playerTagData.playerFrameId;
}

// Resets the card for the tab: pulse, worn cosmetics, buttons, line. A number outside the list
// skips only the pulse.
void MiniProfileCustomization::SelectedTab(int index) {
    if (index >= 0 && index < int(selectedTabTransforms.size())) {
        const Ref<SceneObject> tab = selectedTabTransforms[index];
        // Stopped before the scale is set; a pulse still running would write its own scale over
        // it. The new one then starts from 1.2, wherever the old one was.
        m_TabPulse.Kill();
        tab->SetLocalScale(Vector3(RestingTabScale));
        m_TabPulse = Tweens::Scale(tab, PulsedTabScale, TabPulseSeconds)
                         .SetLoops(TabPulseLoops, LoopType::Yoyo)
                         .SetEase(Ease::InOutSine);
        // Brings the icon of the tab just left back to its normal size.
        for (const Ref<SceneObject>& other : selectedTabTransforms) {
            if (other != tab) other->SetLocalScale(Vector3(1));
        }
    }
    // Must come before the new number is stored. Choosing the open tab again keeps the previewed
    // avatar or frame.
    if (index != m_SelectedTabIdx) ResetProfile();
    m_SelectedTabIdx = index;

    const PlayerTagData& worn = Player().playerTagData;
    // The bubble's own tab keeps its preview and other tabs show the worn bubble; name tags
    // likewise. When the worn one is already up, the call returns at once.
    if (index != int(CustomizationTab::ChatBubble)) SetChatBubble(worn.chatBubble);
    if (index != int(CustomizationTab::NameTag)) SetNameTag(worn.nameTag);
    HideButtons();
    // The line spoke of the last tab's item; the new tab's picker says its own.
    SetTagLine("");
    // Follows HideButtons, which hides this button as well. The avatar tab shows its equip button
    // from the start, and the avatar handler decides when it is live; the other tabs wait for a
    // preview.
    ShowEquip(CustomizationTab::Avatar, index == int(CustomizationTab::Avatar));
}

void MiniProfileCustomization::HideButtons() {
    for (const Ref<SceneObject>& button : {getFrameBubble, getBackground, getChatBubble, getNameTag})
        button->SetActive(false);
    for (const Ref<SceneObject>& button : equipButtons) button->SetActive(false);
}

// Goes by position, so equipButtons must hold one button for each tab; at() throws if one is
// missing.
void MiniProfileCustomization::ShowEquip(CustomizationTab tab, bool isShown) {
    equipButtons.at(int(tab))->SetActive(isShown);
}

void MiniProfileCustomization::SetTagLine(const std::string& text) {
    itemTagLine->SetText(text);
}

// Draws the bubble, then words its state. The order of the checks counts: worn comes before owned,
// since a worn bubble may be owned too, and what it takes to get it is said only when it is
// neither.
void MiniProfileCustomization::InitializeChatBubblePreview(std::shared_ptr<ChatBubbleConfig> config) {
    // Kept for what comes later: the equip and get buttons act on it, and the answers are compared
    // with it.
    m_ChatBubbleConfig = config;
    SetChatBubble(config->tagId);
    if (config->isEquipped) {
        SetTagLine(Localized("ChatBubble Already Equipped"));
    } else if (config->isUnlocked) {
        SetTagLine(Localized("ChatBubble Already Purchased"));
    } else if (const auto* engine = KindOf<UpgradeEngineChatBubbleConfig>(config)) {
        SetTagLine(LocalizedDynamic("ChatBubble Engine Requirement", engine->minEngineLevel));
    } else if (const auto* level = KindOf<LevelChatBubbleConfig>(config)) {
        SetTagLine(LocalizedDynamic("ChetBubble Level Requirement", level->minLevel));
    } else if (KindOf<PurchasableChatBubbleConfig>(config)) {
        ShowPrice(*config);
    }
    // A bubble earned by level cannot be fetched with a button. Owned but not worn shows equip;
    // locked behind an engine or a price shows get; locked behind a level, say 10, shows neither,
    // only the line that names the level.
    const bool isLevelKind = KindOf<LevelChatBubbleConfig>(config);
    ShowEquip(CustomizationTab::ChatBubble, config->isUnlocked && !config->isEquipped);
    getChatBubble->SetActive(!config->isUnlocked && !isLevelKind);
}

// The same steps and the same choice of buttons as for the chat bubble, with the name tag's own
// kinds.
void MiniProfileCustomization::InitializeNameTagPreview(std::shared_ptr<NameTagConfig> config) {
    m_NameTagConfig = config;
    SetNameTag(config->tagId);
    if (config->isEquipped) {
        SetTagLine(Localized("NameTag Already Equipped"));
    } else if (config->isUnlocked) {
        SetTagLine(Localized("NameTag Already Purchased"));
    } else if (const auto* engine = KindOf<UpgradeEngineNameTagConfig>(config)) {
        SetTagLine(LocalizedDynamic("NameTag Engine Requirement", engine->minEngineLevel));
    } else if (const auto* level = KindOf<LevelNameTagConfig>(config)) {
        SetTagLine(LocalizedDynamic("NameTag Level Requirement", level->minLevel));
    } else if (KindOf<PurchasableNameTagConfig>(config)) {
        ShowPrice(*config);
    }
    const bool isLevelKind = KindOf<LevelNameTagConfig>(config);
    ShowEquip(CustomizationTab::NameTag, config->isUnlocked && !config->isEquipped);
    getNameTag->SetActive(!config->isUnlocked && !isLevelKind);
}

// There is no level kind among the checks, so a locked frame gets the get button whatever its
// kind; for one that is neither engine nor purchasable, GetFrame leads to the key store.
void MiniProfileCustomization::InitializeFramePreview(std::shared_ptr<ProfileFrameConfig> config) {
    m_ProfileFrameConfig = config;
    SetProfileFrame(config->tagId);
    if (config->isEquipped) {
        SetTagLine(Localized("Profile Frame Already Equipped"));
    } else if (config->isUnlocked) {
        SetTagLine(Localized("Profile Frame Already Purchased"));
    } else if (const auto* engine = KindOf<EngineUpgradeProfileFrameConfig>(config)) {
        SetTagLine(LocalizedDynamic("Profile Frame Engine Requirement", engine->minEngineLevel));
    } else if (KindOf<PurchasableProfileFrameConfig>(config)) {
        ShowPrice(*config);
    }
    // The two buttons cannot show together: one needs the frame unlocked, the other needs it
    // locked. A worn frame shows neither.
    ShowEquip(CustomizationTab::Frame, config->isUnlocked && !config->isEquipped);
    getFrameBubble->SetActive(!config->isEquipped && !config->isUnlocked);
}

// Words and buttons follow the frame's pattern, and GetBackground answers for the kinds without a
// line here.
void MiniProfileCustomization::InitializeBackgroundPreview(std::shared_ptr<ProfileBackgroundConfig> config) {
    m_ProfileBackgroundConfig = config;
    SetBackground(config->tagId);
    if (config->isEquipped) {
        SetTagLine(Localized("Profile Background Already Equipped"));
    } else if (config->isUnlocked) {
        SetTagLine(Localized("Profile Background Already Collected"));
    } else if (const auto* engine = KindOf<EngineUpgradeProfileBackgroundConfig>(config)) {
        SetTagLine(LocalizedDynamic("Profile Background Engine Requirement", engine->minEngineLevel));
    } else if (KindOf<PurchaseProfileBackgroundConfig>(config)) {
        ShowPrice(*config);
    }
    ShowEquip(CustomizationTab::Background, config->isUnlocked && !config->isEquipped);
    getBackground->SetActive(!config->isEquipped && !config->isUnlocked);
}

// Asks for nothing if no avatar has been previewed or the previewed one is already worn. The
// answer is not among those that OnCreate listens for.
void MiniProfileCustomization::OnEquipAvatar() {
    if (!m_HighlightedProfileAvatarItem) return;
    const int avatarId = m_HighlightedProfileAvatarItem->AvatarId();
    if (avatarId == Player().playerTagData.playerAvatarId) return;
    Asset(Events::UpdateProfileAvatarId)->Raise(avatarId);
    Asset(Events::Processing)->Raise(true);
}

void MiniProfileCustomization::OnEquipFrame() {
    if (!m_ProfileFrameConfig || !m_ProfileFrameConfig->isUnlocked || m_ProfileFrameConfig->isEquipped) return;
    // Raised before the request, so that an answer given at once still lowers it last. The other
    // way round, Processing would stay on.
    Asset(Events::Processing)->Raise(true);
    Asset<ProfileFrameData>()->requestToUpdateFrameEvent.Invoke(*m_ProfileFrameConfig);
}

void MiniProfileCustomization::OnEquipBackground() {
    if (!m_ProfileBackgroundConfig || !m_ProfileBackgroundConfig->isUnlocked || m_ProfileBackgroundConfig->isEquipped)
        return;
    Asset(Events::Processing)->Raise(true);
    Asset<ProfileBackgroundData>()->requestToUpdateBackgroundEvent.Invoke(*m_ProfileBackgroundConfig);
}

// Checks only that there is a bubble; that it is owned and not worn rests on the button being
// shown just then. The request carries chatBubbleId, while the answer is matched by tagId, so the
// two ids must not be swapped.
void MiniProfileCustomization::EquipChatBubble() {
    if (!m_ChatBubbleConfig) return;
    Asset(Events::Processing)->Raise(true);
    Asset<ChatBubbleData>()->equipChatBubbleRequest.Invoke(m_ChatBubbleConfig->chatBubbleId);
}

// Asks with nameTagBackendId, and here too the answer comes back with the tagId.
void MiniProfileCustomization::EquipNameTag() {
    if (!m_NameTagConfig) return;
    Asset(Events::Processing)->Raise(true);
    Asset<NameTagData>()->equipNameTagRequest.Invoke(m_NameTagConfig->nameTagBackendId);
}

void MiniProfileCustomization::HideFromStack() {
    ViewManagerOf(ViewLayer::Main)->HideView<ProfileCustomizationView>(true, false);
}

void MiniProfileCustomization::ShowPrice(const CosmeticConfig& config) {
    if (const std::optional<int> keys = KeyPriceOfCosmetic(config))
        SetTagLine(LocalizedDynamic("Cosmetic Key Price", *keys));
}

// One purchase at a time: m_BuyingItemId is set from here until the purchase is bought or refused,
// and further taps do nothing meanwhile.
void MiniProfileCustomization::BuyCosmetic(const CosmeticConfig& config) {
    if (config.isUnlocked || !m_BuyingItemId.empty()) return;
    // Set before the request, because both answers ignore an event that arrives while it is empty.
    m_BuyingItemId = config.CatalogId();
    // Before the request: a refusal may come at once.
    Asset(Events::Processing)->Raise(true);
    Asset(Events::ProductPurchaseRequest)->Raise(m_BuyingItemId);
}

// The event carries the ids of whatever was bought, so one that lacks the awaited item is passed
// over and the wait goes on.
void MiniProfileCustomization::OnCosmeticBought(const std::vector<std::string>& itemIds) {
    if (m_BuyingItemId.empty() || std::ranges::count(itemIds, m_BuyingItemId) == 0) return;
    m_BuyingItemId.clear();
    Asset(Events::Processing)->Raise(false);
    // The card offers to wear it now.
    const auto bought = [&itemIds](const auto& config) {
        // True only if there is a config and its item is in the purchase. The config is shared, so
        // marking it unlocked is seen by whoever else holds it.
        if (!config || std::ranges::count(itemIds, config->CatalogId()) == 0) return false;
        config->isUnlocked = true;
        return true;
    };
    // Only the open tab is previewed anew, which swaps its get button for equip. If a frame is
    // bought and the player moves to name tags before the answer, Processing ends but the preview
    // is left alone.
    if (m_SelectedTabIdx == int(CustomizationTab::ChatBubble) && bought(m_ChatBubbleConfig))
        InitializeChatBubblePreview(m_ChatBubbleConfig);
    if (m_SelectedTabIdx == int(CustomizationTab::NameTag) && bought(m_NameTagConfig))
        InitializeNameTagPreview(m_NameTagConfig);
    if (m_SelectedTabIdx == int(CustomizationTab::Frame) && bought(m_ProfileFrameConfig))
        InitializeFramePreview(m_ProfileFrameConfig);
    if (m_SelectedTabIdx == int(CustomizationTab::Background) && bought(m_ProfileBackgroundConfig))
        InitializeBackgroundPreview(m_ProfileBackgroundConfig);
}

// With no purchase of the card's own under way, the failure belongs to some other one and shows no
// message here.
void MiniProfileCustomization::OnCosmeticRefused(const std::string& message) {
    if (m_BuyingItemId.empty()) return;
    m_BuyingItemId.clear();
    Asset(Events::Processing)->Raise(false);
    GlobalUI()->ShowToastMessageView(message, MessageType::Warning);
}

// A purchasable bubble is bought on the spot, and an engine one leads to the engine screen while
// this view is hidden. Other kinds, or no bubble at all, do nothing. A match in KindOf also proves
// that the pointer is not null, so it can be dereferenced.
void MiniProfileCustomization::GetChatBubbleNow() {
    if (KindOf<PurchasableChatBubbleConfig>(m_ChatBubbleConfig)) return BuyCosmetic(*m_ChatBubbleConfig);
    if (!KindOf<UpgradeEngineChatBubbleConfig>(m_ChatBubbleConfig)) return;
    ViewManagerOf(ViewLayer::Main)->ShowView<EngineUpgradeView>();
    HideFromStack();
}

// Takes the same three ways as GetChatBubbleNow.
void MiniProfileCustomization::GetNameTagNow() {
    if (KindOf<PurchasableNameTagConfig>(m_NameTagConfig)) return BuyCosmetic(*m_NameTagConfig);
    if (!KindOf<UpgradeEngineNameTagConfig>(m_NameTagConfig)) return;
    ViewManagerOf(ViewLayer::Main)->ShowView<EngineUpgradeView>();
    HideFromStack();
}

void MiniProfileCustomization::GetFrame() {
    // A frame of the cosmetics store is bought here, for keys; the key store is for more keys.
    if (KindOf<PurchasableProfileFrameConfig>(m_ProfileFrameConfig)) return BuyCosmetic(*m_ProfileFrameConfig);
    HideFromStack();
    // Unlike bubbles and name tags, whatever is not an engine frame goes on to the key tab of the
    // store, which is told that it was opened from this view.
    if (KindOf<EngineUpgradeProfileFrameConfig>(m_ProfileFrameConfig))
        return ViewManagerOf(ViewLayer::Main)->ShowView<EngineUpgradeView>();
    ViewManagerOf(ViewLayer::Main)
        ->ShowView<ShopView>(
            ShopViewData{.tabIndex = ShopTab::Keys, .fromBaseView = TypeId::Of<ProfileCustomizationView>()});
}

// The same ways as GetFrame: buy here, go to the engine screen, or else go to the key tab.
void MiniProfileCustomization::GetBackground() {
    if (KindOf<PurchaseProfileBackgroundConfig>(m_ProfileBackgroundConfig))
        return BuyCosmetic(*m_ProfileBackgroundConfig);
    HideFromStack();
    if (KindOf<EngineUpgradeProfileBackgroundConfig>(m_ProfileBackgroundConfig))
        return ViewManagerOf(ViewLayer::Main)->ShowView<EngineUpgradeView>();
    ViewManagerOf(ViewLayer::Main)
        ->ShowView<ShopView>(
            ShopViewData{.tabIndex = ShopTab::Keys, .fromBaseView = TypeId::Of<ProfileCustomizationView>()});
}

// Opens the avatar tab the first time only; after that the card has a tab number and the view
// comes back on the tab it was left on.
void ProfileCustomizationView::OnViewShown() {
    if (miniProfileCustomization->SelectedTabIndex() < 0) ShowTab(int(CustomizationTab::Avatar));
}

// Walks both lists in full, so the old tab is switched off without being remembered: with index 3,
// page 3 and marker 3 go on and the rest go off.
void ProfileCustomizationView::ShowTab(int index) {
    for (int page = 0; page < int(pages.size()); ++page) pages[page]->SetActive(page == index);
    for (int tab = 0; tab < int(tabMarkers.size()); ++tab) tabMarkers[tab]->SetActive(tab == index);
    miniProfileCustomization->SelectedTab(index);
}

void ProfileCustomizationView::OnBack() {
    Hide(false, false);
    ContextUIManager()->ShowView<PlayerProfileView>();
}

// This and the three setters below hand the config on to the card, which reads it at once without
// a check, so it must not be null.
void ProfileCustomizationView::SetChatBubblePreview(std::shared_ptr<ChatBubbleConfig> config) {
    miniProfileCustomization->InitializeChatBubblePreview(std::move(config));
}

void ProfileCustomizationView::SetNameTagPreview(std::shared_ptr<NameTagConfig> config) {
    miniProfileCustomization->InitializeNameTagPreview(std::move(config));
}

void ProfileCustomizationView::SetProfileFramePreview(std::shared_ptr<ProfileFrameConfig> config) {
    miniProfileCustomization->InitializeFramePreview(std::move(config));
}

void ProfileCustomizationView::SetBackgroundPreview(std::shared_ptr<ProfileBackgroundConfig> config) {
    miniProfileCustomization->InitializeBackgroundPreview(std::move(config));
}

}  // namespace NORV::Velkor
