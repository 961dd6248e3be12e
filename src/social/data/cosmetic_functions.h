#pragma once

/// The cloud functions that grant and equip name tags, chat bubbles, profile frames and backgrounds. Each answer
/// carries the player's whole tag record as the server now keeps it. The requests go as they are, not enciphered.

#include <optional>

#include "backend/data/function_records.h"
#include "backend/data/player_tag_data.h"

namespace NORV::Velkor {

namespace Constant {
inline constexpr const char* FunctionUpdateNameTag = "Update Name Tag";
inline constexpr const char* FunctionEquipNameTag = "Equip Name Tag";
inline constexpr const char* FunctionUpdateChatBubble = "Update Chat Bubble";
inline constexpr const char* FunctionEquipChatBubble = "Equip Chat Bubble";
inline constexpr const char* FunctionUpdateProfileFrame = "Update Profile Frame";
inline constexpr const char* FunctionUpdateProfileBackground = "Update Profile Background";
}  // namespace Constant

/// The level items that the player has earned but not been given, by catalogue id.
struct UpdateLevelNameTag {
    int playerCurrentLevel = 0;
    std::vector<std::string> listOfMissingTags;
};

/// Asks the server to swap the engine item that the player holds for the one of the level reached.
struct UpdateUpgradeEngineNameTag {
    int currentEngineLevel = 0;
    /// Empty when the player holds none.
    std::string oldEnginenameTagId;
};

/// Exactly one of the two is set.
struct UpdateNameTagRequest : BackendCommonFunctionRequest {
    std::string FunctionName = Constant::FunctionUpdateNameTag;
    std::optional<UpdateLevelNameTag> updateLevelNameTag;
    std::optional<UpdateUpgradeEngineNameTag> updateUpgradeEngineNameTag;
};
DECLARE_JSON(UpdateNameTagRequest);

struct EngineNameTagResponse {
    std::optional<InventoryItem> activeTagItem;
    std::optional<InventoryItem> lastTagItem;
};

struct LevelNameTagResponse {
    std::optional<std::vector<InventoryItem>> addedInventoryItems;
};

struct UpdateNameTagResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> playerTagData;
    std::optional<EngineNameTagResponse> engineNameTagResponse;
    std::optional<LevelNameTagResponse> levelNameTagResponse;
};
DECLARE_JSON(UpdateNameTagResult);

struct EquipNameTagRequest : BackendCommonFunctionRequest {
    std::string FunctionName = Constant::FunctionEquipNameTag;
    std::string itemId;
};
DECLARE_JSON(EquipNameTagRequest);

struct EquipNameTagResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> playerTagData;
};
DECLARE_JSON(EquipNameTagResult);

struct UpdateLevelChatBubble {
    int playerCurrentLevel = 0;
    std::vector<std::string> listOfMissingBubble;
};

struct UpdateUpgradeEngineChatBubble {
    int currentEngineLevel = 0;
    std::string oldEngineChatBubbleId;
};

struct UpdateChatBubbleRequest : BackendCommonFunctionRequest {
    std::string FunctionName = Constant::FunctionUpdateChatBubble;
    std::optional<UpdateLevelChatBubble> updateLevelChatBubble;
    std::optional<UpdateUpgradeEngineChatBubble> updateUpgradeEngineChatBubble;
};
DECLARE_JSON(UpdateChatBubbleRequest);

struct EngineChatBubbleResponse {
    std::optional<InventoryItem> activeBubbleItem;
    std::optional<InventoryItem> lastBubbleItem;
};

struct LevelChatBubbleResponse {
    std::optional<std::vector<InventoryItem>> addedInventoryItems;
};

struct UpdateChatBubbleResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> playerTagData;
    std::optional<EngineChatBubbleResponse> engineChatBubbleResponse;
    std::optional<LevelChatBubbleResponse> levelChatBubbleResponse;
};
DECLARE_JSON(UpdateChatBubbleResult);

struct EquipChatBubbleRequest : BackendCommonFunctionRequest {
    std::string FunctionName = Constant::FunctionEquipChatBubble;
    std::string itemId;
};
DECLARE_JSON(EquipChatBubbleRequest);

struct EquipChatBubbleResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> playerTagData;
};
DECLARE_JSON(EquipChatBubbleResult);

/// "-1" takes the frame off.
struct UpdateEngineUpgradeFrame {
    std::string engineTagId;
};
struct UpdateExclusiveFrame {
    std::string exclusiveFrameId;
};
/// No client fills it.
struct UpdatePurchaseFrame {};

/// One member is set.
struct UpdateProfileFrameRequest : BackendCommonFunctionRequest {
    std::string FunctionName = Constant::FunctionUpdateProfileFrame;
    std::optional<UpdateEngineUpgradeFrame> engineUpgradeFrame;
    std::optional<UpdateExclusiveFrame> exclusiveFrame;
    std::optional<UpdatePurchaseFrame> purchaseFrame;
};
DECLARE_JSON(UpdateProfileFrameRequest);

struct UpdateFrameResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> playerTagData;
};
DECLARE_JSON(UpdateFrameResult);

struct UpdateEngineUpgradeBackground {
    std::string backgroundTagId;
};
struct UpdateExclusiveBackground {
    std::string backgroundTagId;
};
struct UpdatePurchaseBackground {};

struct UpdateProfileBackgroundRequest : BackendCommonFunctionRequest {
    std::string FunctionName = Constant::FunctionUpdateProfileBackground;
    std::optional<UpdateEngineUpgradeBackground> engineUpgradeBackground;
    std::optional<UpdateExclusiveBackground> exclusiveBackground;
    std::optional<UpdatePurchaseBackground> purchaseBackground;
};
DECLARE_JSON(UpdateProfileBackgroundRequest);

struct UpdateBackgroundResult : BackendCommonFunctionResult {
    std::optional<PlayerTagData> playerTagData;
};
DECLARE_JSON(UpdateBackgroundResult);

}  // namespace NORV::Velkor
