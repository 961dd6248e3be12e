#pragma once

/// What shows on the minimap. Anyone publishes items through MiniMapEventCollection; the minimap keeps and draws them.

#include <memory>

#include "core/data/game_state.h"
#include "core/data/scriptable_data.h"
#include "core/data/scriptable_event.h"
#include "platform/base/ordered_map.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(MiniMapItemType, Drifter, Police, OtherPlayer, StaticMapLocation, SpeedCamera, WantedPlayer)
BOOST_DEFINE_ENUM_CLASS(MiniMapLayerType, Low, Medium, High)

class MiniMapItem {
public:
    virtual ~MiniMapItem() = default;

    virtual Vector3 GetPosition() const = 0;

    MiniMapItemType itemType = MiniMapItemType::Drifter;
    /// Held on the minimap's border while it lies outside.
    bool canClamp = false;
    bool canRotate = false;
    std::string itemId;
    /// The icon's template; when empty, that of the item's type.
    AssetReference itemPrefab;
    MiniMapLayerType layerType = MiniMapLayerType::Low;
    /// Adding the item starts navigation to it.
    bool autoSetNavigationPath = false;
    /// Navigation to it ends on arrival.
    bool autoStopNavigationPath = true;
};

using MiniMapItemPtr = std::shared_ptr<MiniMapItem>;

template <class T>
class MiniMapItems : public MiniMapItem {
public:
    void InitializeData(T data) { itemData = std::move(data); }

    T itemData{};
};

class MiniMapItemPosition : public MiniMapItems<Vector3> {
public:
    Vector3 GetPosition() const override { return itemData; }
    void Set(Vector3 position) { itemData = position; }
};

/// Where a speed camera's marker stands: on the camera object while one shows it, else where the server put it.
struct SpeedCameraMiniMapArg {
    Vector3 GetPosition() const { return targetTransform ? targetTransform->Position() : bakedPosition; }

    Vector3 bakedPosition{0};
    Ref<SceneObject> targetTransform;
};

/// A speed camera of the game server, whose id is "SpeedCamera_" and its index in the server's list.
class MiniMapSpeedCameraItem : public MiniMapItems<SpeedCameraMiniMapArg> {
public:
    Vector3 GetPosition() const override { return itemData.GetPosition(); }
    void Set(Vector3 position) { itemData.bakedPosition = position; }

    /// The side of the square that a broken camera no longer watches, in map units.
    int rectSize = 150;
};

class MiniMapTransformItem : public MiniMapItems<Ref<SceneObject>> {
public:
    Vector3 GetPosition() const override { return itemData ? itemData->Position() : Vector3(0); }
};

/// The items now on the minimap, by id.
class MiniMapItemData : public BaseScriptableData<OrderedMap<std::string, MiniMapItemPtr>> {
public:
    /// The icon template of each type.
    OrderedMap<MiniMapItemType, AssetReference> miniMapItem;
};

struct RemoveMiniMapItemArgs {
    std::string itemId;
    /// Even while the minimap is expanded.
    bool forceFullyRemove = false;
    bool stopNavPath = false;
};

struct HideMiniMapStaticItemArgs {
    std::string miniMapItemId;
    bool isHideItem = false;
};

class MiniMapEventCollection : public ScriptableEventCollection {
public:
    /// Replaces an item of the same id.
    Event<MiniMapItemPtr> addMiniMapItem{"addMiniMapItem"};
    Event<RemoveMiniMapItemArgs> removeMiniMapItem{"removeMiniMapItem"};
    Event<std::string> updateSpeedCameraMiniMapItem{"updateSpeedCameraMiniMapItem"};
    Event<bool> expandMiniMap{"expandMiniMap"};
    Event<HideMiniMapStaticItemArgs> OnHideMiniMapItem{"OnHideMiniMapItem"};
};

/// Shared by all MiniMapStaticItems. The minimap controller relays the first two into MiniMapEventCollection, and
/// hide requests and changes of the game state into the other two.
class MiniMapStaticItemChannels : public ScriptableEventCollection {
public:
    Event<MiniMapItemPtr> AddMiniMapItemEvent{"AddMiniMapItemEvent"};
    Event<RemoveMiniMapItemArgs> RemoveMiniMapItemEvent{"RemoveMiniMapItemEvent"};
    Event<HideMiniMapStaticItemArgs> HideMiniMapItemEvent{"HideMiniMapItemEvent"};
    Event<GameState> GameStateChangeEvent{"GameStateChangeEvent"};
};

/// The static item that starts hidden.
inline constexpr std::string_view DrifterHideoutItemId = "HideOutDrifter";
/// The tag of the hideout's volume, in which a wanted drifter hides.
inline constexpr const char* DrifterHideoutTag = "Esquina";

}  // namespace NORV::Velkor
