#pragma once

// Name tags and chat bubbles are twins: one manager keeps either kind in step with the catalogue, the inventory and the
// player's tag record. It asks the server to grant level items the player has earned and to swap the engine item when
// the best engine's level changes, and it equips what the screens ask for. Every change to the tag record goes
// through the tag manager's queue.

#include <optional>

#include "backend/data/cloud_function.h"
#include "car/garage/data/car_events.h"
#include "core/base/manager.h"
#include "economy/data/economy_events.h"
#include "social/data/chat_cosmetics.h"
#include "social/data/cosmetic_functions.h"

namespace NORV::Velkor {

/// The highest level among the engines that the player's cars have now; 0 without any.
int HighestCurrentEngineLevel();

struct NameTagKind {
    using Config = NameTagConfig;
    using Data = NameTagData;
    using LevelConfig = LevelNameTagConfig;
    using EngineConfig = UpgradeEngineNameTagConfig;
    using ExclusiveConfig = ExclusiveNameTagConfig;
    using PurchasableConfig = PurchasableNameTagConfig;
    using UpdateResult = UpdateNameTagResult;
    using EquipResult = EquipNameTagResult;

    static constexpr const char* ContentType = "NameTag";
    static constexpr const char* Location = "NameTagManager";
    static constexpr const char* Name = "name tag";
    static constexpr const char* MissingLog = "Missing Number Of Tags Count :: ";
    static constexpr const char* LevelResponse = "LevelNameTagResponse";
    static constexpr const char* EngineResponse = "UpgradeEngineNameTagResponse";
    static constexpr const char* LevelResponseKey = "levelNameTagResponse";
    static constexpr const char* EngineResponseKey = "engineNameTagResponse";
    static constexpr const char* UpdateFunction = Constant::FunctionUpdateNameTag;
    static constexpr const char* EquipFunction = Constant::FunctionEquipNameTag;
    static constexpr bool LogsEngineSteps = true;

    static std::string& Worn(PlayerTagData& tagData) { return tagData.nameTag; }
    static const NameTagData::ConfigList& Listed(const NameTagData& data) { return data.NameTagInventoryConfigs(); }
    static auto& EquipRequest(NameTagData& data) { return data.equipNameTagRequest; }
    static auto& EquipResponse(NameTagData& data) { return data.equipNameTagResponse; }
    static void Wear(NameTagData& data, const std::string& tagId) { data.SetActiveNameTagByTagId(tagId); }
    static Json LevelRequest(int level, std::vector<std::string> missing);
    static Json EngineRequest(int level, std::string held);
    static Json EquipRequestRecord(std::string itemId);
    static const std::optional<LevelNameTagResponse>& Level(const UpdateResult& result) {
        return result.levelNameTagResponse;
    }
    static std::optional<std::pair<std::optional<InventoryItem>, std::optional<InventoryItem>>> Engine(
        const UpdateResult& result);
};

struct ChatBubbleKind {
    using Config = ChatBubbleConfig;
    using Data = ChatBubbleData;
    using LevelConfig = LevelChatBubbleConfig;
    using EngineConfig = UpgradeEngineChatBubbleConfig;
    using ExclusiveConfig = ExclusiveChatBubbleConfig;
    using PurchasableConfig = PurchasableChatBubbleConfig;
    using UpdateResult = UpdateChatBubbleResult;
    using EquipResult = EquipChatBubbleResult;

    static constexpr const char* ContentType = "ChatBubble";
    static constexpr const char* Location = "ChatBubbleManager";
    static constexpr const char* Name = "chat bubble";
    static constexpr const char* MissingLog = "Missing Number Of Bubble Count :: ";
    static constexpr const char* LevelResponse = "LevelChatBubbleResponse";
    static constexpr const char* EngineResponse = "UpgradeEngineChatBubbleResponse";
    static constexpr const char* LevelResponseKey = "levelChatBubbleResponse";
    static constexpr const char* EngineResponseKey = "engineChatBubbleResponse";
    static constexpr const char* UpdateFunction = Constant::FunctionUpdateChatBubble;
    static constexpr const char* EquipFunction = Constant::FunctionEquipChatBubble;
    static constexpr bool LogsEngineSteps = false;

    static std::string& Worn(PlayerTagData& tagData) { return tagData.chatBubble; }
    static const ChatBubbleData::ConfigList& Listed(const ChatBubbleData& data) {
        return data.ChatBubbleInventoryConfigs();
    }
    static auto& EquipRequest(ChatBubbleData& data) { return data.equipChatBubbleRequest; }
    static auto& EquipResponse(ChatBubbleData& data) { return data.equipChatBubbleResponse; }
    static void Wear(ChatBubbleData& data, const std::string& tagId) { data.SetActiveChatBubbleByTagId(tagId); }
    static Json LevelRequest(int level, std::vector<std::string> missing);
    static Json EngineRequest(int level, std::string held);
    static Json EquipRequestRecord(std::string itemId);
    static const std::optional<LevelChatBubbleResponse>& Level(const UpdateResult& result) {
        return result.levelChatBubbleResponse;
    }
    static std::optional<std::pair<std::optional<InventoryItem>, std::optional<InventoryItem>>> Engine(
        const UpdateResult& result);
};

template <class Kind>
class ChatCosmeticManager : public VelkorManager {
public:
    using Config = typename Kind::Config;
    using ConfigPtr = std::shared_ptr<Config>;

    /// Links the configs to the catalogue, then sends what the player's level and engines call for.
    void OnStoreDataInitialized();
    /// What the store has just sold is owned from now on.
    void OnPurchased(const std::vector<std::string>& itemIds);
    /// Links each config to the catalogue item whose "TagId" is its tag id, and marks what is owned and worn.
    void SetData();
    void CheckForLevelUpgrade();
    void OnLevelUpdate(const LevelUpdateArg& update);
    /// Whether a request for missing level items went out.
    bool UpdateLevelItems(int level);
    /// The best level item for the player's level, or what is worn.
    std::string GetLevelItem() const;
    void CheckForEngineUpgrade();
    void UpgradeEngineItem(const std::string& held, int level);
    void EquipItem(const std::string& itemId);

protected:
    void AddListeners() override;

private:
    void OnEngineUpgrade(const EngineUpgradedEventEventArg& upgrade);
    Routine UpdateEngineItem();
    void LevelItemResponse(const FunctionAnswer<typename Kind::UpdateResult>& answer);
    void UpgradeEngineItemResponse(const FunctionAnswer<typename Kind::UpdateResult>& answer);
    void EquippedResponseAction(const FunctionAnswer<typename Kind::EquipResult>& answer);
    void Queue(CloudFunctionRequest request, bool executeInstantly);
    void ReplaceTagData(const PlayerTagData& tagData);
    bool IsHeld(const std::string& itemId) const;
    bool IsInGameInventory(const std::string& itemId) const;

    Asset<typename Kind::Data> m_Data;
    Asset<LevelUpdateScriptableEvent> m_LevelUpdate;
    Asset<EngineUpgradedScriptableEvent> m_EngineUpgraded;
};

class NameTagManager final : public ChatCosmeticManager<NameTagKind> {
public:
    bool UpdateLevelNameTag(int level) { return UpdateLevelItems(level); }
    std::string GetLevelNameTag() const { return GetLevelItem(); }
    void EquipNameTag(const std::string& itemId) { EquipItem(itemId); }
};

class ChatBubbleManager final : public ChatCosmeticManager<ChatBubbleKind> {
public:
    bool UpdateLevelChatBubble(int level) { return UpdateLevelItems(level); }
    std::string GetLevelChatBubble() const { return GetLevelItem(); }
    void EquipChatBubble(const std::string& itemId) { EquipItem(itemId); }
};

}  // namespace NORV::Velkor
