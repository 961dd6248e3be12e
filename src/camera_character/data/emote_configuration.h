#pragma once

#include "platform/base/json.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

/// The pose that an emote belongs to.
enum class EmoteCategory { FreeRoam = 0, HangoutIdle = 1, HangoutOnWindow = 2, HangoutOutOfWindow = 3 };
BOOST_DESCRIBE_ENUM(EmoteCategory, FreeRoam, HangoutIdle, HangoutOnWindow, HangoutOutOfWindow)

/// The part of the body that it moves.
enum class EmoteMask { FullBody = 1, UpperBody = 2, LeftHand = 3, RightHand = 4, LeftLeg = 5, RightLeg = 6 };
BOOST_DESCRIBE_ENUM(EmoteMask, FullBody, UpperBody, LeftHand, RightHand, LeftLeg, RightLeg)

/// The placeholder clip that an emote of this mask replaces; empty for the legs, which have none.
std::string_view EmoteSlotName(EmoteMask mask);

struct EmoteConfiguration {
    std::string emoteId;
    EmoteCategory category = EmoteCategory::FreeRoam;
    EmoteMask mask = EmoteMask::FullBody;
    bool isLooping = false;
    /// While it plays, the clip's weight curves let go of the hands and the chest.
    bool applyRuntimeWeight = false;
    bool allowPlayMirror = false;
    int loopDuration = 10;  ///< seconds
    /// An AnimationClip.
    AssetReference animationClipAssetReference;
    /// A Sprite.
    AssetReference emotePreviewAsset;
};

class CharacterEmoteConfiguration : public DataAsset {
public:
    /// Null for an unknown id.
    const EmoteConfiguration* GetEmoteConfiguration(std::string_view emoteId) const;

    std::vector<EmoteConfiguration> emoteConfigurations;
};

}  // namespace NORV::Velkor
