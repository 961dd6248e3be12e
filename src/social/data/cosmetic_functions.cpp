/*
 * Lists which members of the cosmetic functions' requests and answers travel as JSON. Each
 * member's name is also its key unless Rename gives another, so renaming a C++ member changes what
 * is exchanged with the server. A request names its function in FunctionName and puts the details
 * in a nested record, or in itemId when equipping.
 */
#include "social/data/cosmetic_functions.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(UpdateLevelNameTag, (), (playerCurrentLevel, listOfMissingTags));
// The uneven spelling of oldEnginenameTagId is part of the JSON key and has to stay.
DEFINE_JSON(UpdateUpgradeEngineNameTag, (), (currentEngineLevel, oldEnginenameTagId));
// The name tags' members are spelt with a capital, unlike the chat bubbles'.
DEFINE_JSON(UpdateNameTagRequest, (BackendCommonFunctionRequest),
            (FunctionName, updateLevelNameTag, updateUpgradeEngineNameTag),
            .Rename(&R::updateLevelNameTag, "UpdateLevelNameTag")
                .Rename(&R::updateUpgradeEngineNameTag, "UpdateUpgradeEngineNameTag"));
DEFINE_JSON(EngineNameTagResponse, (), (activeTagItem, lastTagItem));
DEFINE_JSON(LevelNameTagResponse, (), (addedInventoryItems));
DEFINE_JSON(UpdateNameTagResult, (BackendCommonFunctionResult),
            (playerTagData, engineNameTagResponse, levelNameTagResponse));
// FunctionName is listed for each request because each declares its own, with its function's name
// as the default.
DEFINE_JSON(EquipNameTagRequest, (BackendCommonFunctionRequest), (FunctionName, itemId));
DEFINE_JSON(EquipNameTagResult, (BackendCommonFunctionResult), (playerTagData));

DEFINE_JSON(UpdateLevelChatBubble, (), (playerCurrentLevel, listOfMissingBubble));
DEFINE_JSON(UpdateUpgradeEngineChatBubble, (), (currentEngineLevel, oldEngineChatBubbleId));
DEFINE_JSON(UpdateChatBubbleRequest, (BackendCommonFunctionRequest),
            (FunctionName, updateLevelChatBubble, updateUpgradeEngineChatBubble));
DEFINE_JSON(EngineChatBubbleResponse, (), (activeBubbleItem, lastBubbleItem));
DEFINE_JSON(LevelChatBubbleResponse, (), (addedInventoryItems));
DEFINE_JSON(UpdateChatBubbleResult, (BackendCommonFunctionResult),
            (playerTagData, engineChatBubbleResponse, levelChatBubbleResponse));
DEFINE_JSON(EquipChatBubbleRequest, (BackendCommonFunctionRequest), (FunctionName, itemId));
DEFINE_JSON(EquipChatBubbleResult, (BackendCommonFunctionResult), (playerTagData));

// The two frame records use different keys for their id, while both background records use
// backgroundTagId.
DEFINE_JSON(UpdateEngineUpgradeFrame, (), (engineTagId));
DEFINE_JSON(UpdateExclusiveFrame, (), (exclusiveFrameId));
DEFINE_JSON(UpdatePurchaseFrame, (), ());
// The keys come from the members, not their types: engineUpgradeFrame, without the "Update" of its
// record.
DEFINE_JSON(UpdateProfileFrameRequest, (BackendCommonFunctionRequest),
            (FunctionName, engineUpgradeFrame, exclusiveFrame, purchaseFrame));
DEFINE_JSON(UpdateFrameResult, (BackendCommonFunctionResult), (playerTagData));
DEFINE_JSON(UpdateEngineUpgradeBackground, (), (backgroundTagId));
DEFINE_JSON(UpdateExclusiveBackground, (), (backgroundTagId));
DEFINE_JSON(UpdatePurchaseBackground, (), ());
DEFINE_JSON(UpdateProfileBackgroundRequest, (BackendCommonFunctionRequest),
            (FunctionName, engineUpgradeBackground, exclusiveBackground, purchaseBackground));
DEFINE_JSON(UpdateBackgroundResult, (BackendCommonFunctionResult), (playerTagData));

}  // namespace NORV::Velkor
