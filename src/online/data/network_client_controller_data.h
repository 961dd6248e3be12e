#pragma once

// The realtime client's switches for developers: while `isAiEnabled` is set, the player's car and character on a game
// server drive by themselves. Whoever supplies automatic drivers listens to `attachAutomaticDrivers`.

#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

class NetworkClientControllerData : public DataAsset {
public:
    bool isAiEnabled = false;
    /// Raised with the player's car and character once both are spawned and seated, only while `isAiEnabled` is set.
    Multicast<Ref<SceneObject>, Ref<SceneObject>> attachAutomaticDrivers;
};

}  // namespace NORV::Velkor
