#pragma once

// What the game's start has to tell the player once its interface is up, each told once as a notice:
//
//     Asset<StartNoticesData>()->messageKeys.push_back("Saved Progress Damaged");

#include <string>
#include <vector>

#include "platform/scene/data_asset.h"

namespace NORV::Velkor {

class StartNoticesData : public DataAsset {
public:
    /// String keys, in the order they are told; emptied as they are.
    std::vector<std::string> messageKeys;
};

}  // namespace NORV::Velkor
