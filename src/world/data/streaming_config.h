#pragma once

/// Which content belongs to which cell of a map.

#include <array>

#include "core/data/scriptable_event.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

/// x counts along the world's x, y along its z.
struct CellId {
    bool operator==(const CellId&) const = default;

    int x = 0;
    int y = 0;
};

}  // namespace NORV::Velkor

template <>
struct std::hash<NORV::Velkor::CellId> {
    size_t operator()(NORV::Velkor::CellId cell) const { return size_t(uint32_t(cell.x)) << 32 | uint32_t(cell.y); }
};

namespace NORV::Velkor {

/// Names a sub-scene. All zero names none.
using Hash128 = std::array<uint32_t, 4>;

/// The key under which the catalogue holds a sub-scene.
std::string SubSceneKey(const Hash128& hash);

enum class StreamableType { AddressableSceneStreaming, NormalSceneStreaming, EntitySceneStreaming, PrefabStreaming };

struct SceneStreamingData {
    /// The edge of a cell, in metres.
    int GetGridSize(StreamableType type) const;

    OrderedMap<StreamableType, int> streamableTypeSizes = {{StreamableType::AddressableSceneStreaming, 512},
                                                           {StreamableType::NormalSceneStreaming, 512},
                                                           {StreamableType::EntitySceneStreaming, 256},
                                                           {StreamableType::PrefabStreaming, 512}};
    OrderedMap<CellId, AssetReference> sceneReferences;
    OrderedMap<CellId, std::string> normalSceneReferences;
    OrderedMap<CellId, Hash128> entitySceneReferences;
    OrderedMap<CellId, std::string> prefabReferences;
};

/// Filled by the map that is being loaded.
class StreamingConfigScriptableData : public DataAsset {
public:
    void ClearAll();

    SceneStreamingData sceneStreamingData;
};

namespace Events {
/// False keeps the cells of object templates loaded from then on.
inline constexpr AssetKey<BoolScriptableEvent> StreamingSystemToggled{"StreamingSystemToggled"};
}  // namespace Events

}  // namespace NORV::Velkor
