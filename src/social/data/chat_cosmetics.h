#pragma once

/// Chat bubbles and name tags: the looks of a player's messages and of the label with their name.

#include "backend/data/player_tag_data.h"
#include "platform/scene/catalogue.h"
#include "social/data/cosmetic_data.h"

namespace NORV::Velkor {

struct ChatBubbleConfig : CosmeticConfig {
    void SetData(const CatalogItem& item, bool isUnlock) override;
    const std::string& CatalogId() const override { return chatBubbleId; }

    /// Templates of the message items.
    AssetReference senderChatMessage;
    AssetReference receiverChatMessage;
    AssetReference senderRoomInvitation;
    AssetReference receiverRoomInvitation;
    Color textColor = Colors::White;
    std::string chatBubbleId;
    std::vector<AlternateId> alternateIds;
};

using DefaultChatBubbleConfig = DefaultCosmetic<ChatBubbleConfig>;
using LevelChatBubbleConfig = LevelCosmetic<ChatBubbleConfig>;
using UpgradeEngineChatBubbleConfig = EngineCosmetic<ChatBubbleConfig>;
struct PurchasableChatBubbleConfig : ChatBubbleConfig {};
struct PreOrderChatBubbleConfig : ChatBubbleConfig {};
struct ExclusiveChatBubbleConfig : ChatBubbleConfig {};

struct NameTagConfig : CosmeticConfig {
    /// The catalogue's fields are kept from the first link.
    void SetData(const CatalogItem& item, bool isUnlock) override;
    const std::string& CatalogId() const override { return nameTagBackendId; }

    AssetReference nameTagPrefab;
    Color textColor = Colors::White;
    std::string nameTagFriendlyId;
    std::string nameTagBackendId;
    std::vector<AlternateId> alternateIds;
};

using DefaultNameTagConfig = DefaultCosmetic<NameTagConfig>;
using LevelNameTagConfig = LevelCosmetic<NameTagConfig>;
using UpgradeEngineNameTagConfig = EngineCosmetic<NameTagConfig>;
struct ExclusiveNameTagConfig : NameTagConfig {};
/// Sold in the cosmetics store: worn once the inventory holds it.
struct PurchasableNameTagConfig : NameTagConfig {};

template <class Config>
class ChatCosmeticData : public CosmeticData<Config> {
public:
    using ConfigList = std::vector<std::shared_ptr<Config>>;

    /// Rebuilds what the customisation screens list: the linked configs, then the default.
    void SetInventoryConfig() {
        m_InventoryConfigs.clear();
        for (const auto& config : this->Value()) {
            if (!config->CatalogId().empty()) m_InventoryConfigs.push_back(config);
        }
        m_InventoryConfigs.push_back(this->FindByTagId(DefaultTagId));
    }

protected:
    void OnLoad() override { this->Initialize({std::make_shared<DefaultCosmetic<Config>>()}); }

    /// A chosen config that is locked keeps its flag.
    void MarkEquipped(std::string tagId, const char* lockedMessage) {
        if (tagId.empty()) tagId = DefaultTagId;
        for (const auto& config : this->Value()) {
            if (config->tagId == tagId && !config->isUnlocked) {
                Log::Error(lockedMessage);
            } else {
                config->isEquipped = config->tagId == tagId;
            }
        }
    }

    ConfigList m_InventoryConfigs;
};

class ChatBubbleData : public ChatCosmeticData<ChatBubbleConfig> {
public:
    const ConfigList& ChatBubbleInventoryConfigs() const { return m_InventoryConfigs; }
    void SetEquippedData(const PlayerTagData* tagData);
    void SetActiveChatBubbleByTagId(const std::string& tagId) { UnlockAndEquip(tagId); }

    /// With the catalogue id.
    Multicast<const std::string&> equipChatBubbleRequest;
    /// Whether the call reached the back-end, and the tag now worn; empty after a failure.
    Multicast<bool, const std::string&> equipChatBubbleResponse;
};

class NameTagData : public ChatCosmeticData<NameTagConfig> {
public:
    const ConfigList& NameTagInventoryConfigs() const { return m_InventoryConfigs; }
    void SetEquippedData(const PlayerTagData* tagData);
    void SetActiveNameTagByTagId(const std::string& tagId) { UnlockAndEquip(tagId); }

    Multicast<const std::string&> equipNameTagRequest;
    Multicast<bool, const std::string&> equipNameTagResponse;
};

}  // namespace NORV::Velkor
