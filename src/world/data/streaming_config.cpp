/*
 * Builds catalogue keys, gives cell sizes and empties the cell tables of a map.
 */
#include "world/data/streaming_config.h"

namespace NORV::Velkor {

std::string SubSceneKey(const Hash128& hash) {
    return fmt::format("SubScenes/{:08x}{:08x}{:08x}{:08x}", hash[0], hash[1], hash[2], hash[3]);
}

int SceneStreamingData::GetGridSize(StreamableType type) const {
    constexpr int SizeWithoutEntry = 500;
    return streamableTypeSizes.ValueOr(type, SizeWithoutEntry);
}

void StreamingConfigScriptableData::ClearAll() {
    // The four reference tables come out empty, while the cell sizes carry over, changed ones
    // included.
    sceneStreamingData = {.streamableTypeSizes = sceneStreamingData.streamableTypeSizes};
    Log::Info("🧹 SceneStreamingScriptableData cleared.");
}

}  // namespace NORV::Velkor
