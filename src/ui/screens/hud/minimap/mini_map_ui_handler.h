#pragma once

// Drawing the minimap's items. A world position (x, y, z) is the map point (x, z) / scale, measured from the pivot of
// the map's picture. The picture, the arrows and the layers of icons share one frame.

#include <map>

#include "platform/base/json.h"
#include "platform/canvas/rect_transform.h"
#include "platform/scene/catalogue.h"
#include "world/data/minimap_items.h"

namespace NORV {
class Image;
}

namespace NORV::Velkor {

/// From assets/tuning/minimap.json, by the name of the map.
struct MinimapConfig {
    /// Metres for each map unit, on the round map and on the full one.
    float mapScale = 1;
    float fullMapScale = 1;
    float minZoomScale = 1;
    float maxZoomScale = 1;
};
DECLARE_JSON(MinimapConfig);

/// On each icon.
class MiniMapUiItem final : public Component {
public:
    MiniMapItemPtr miniMapItem;
    Ref<SceneObject> selectAnimationRect;

    /// Offers the item as the target of navigation.
    void OnSelectItem();
};

class MiniMapUiHandler;

/// On a speed camera's icon: whole or broken, and to police and drifters the square that a broken one leaves
/// unwatched. Its health is the game server's.
class SpeedCameraMiniMapUiItem final : public Component {
public:
    Ref<SceneObject> cameraIcon, brokenCameraIcon;
    Ref<RectTransform> drifterRangeImage, policeRangeImage;

    void SetUiItemData(MiniMapUiHandler& handler, std::shared_ptr<MiniMapSpeedCameraItem> item);
    /// The camera's index in the server's list; none for an id that names no index.
    static std::optional<int> IndexOf(std::string_view itemId);

private:
    void OnCreate() override;
    void OnUpdate(const std::string& itemId);
    void Refresh();

    Ref<MiniMapUiHandler> m_MiniMapUiHandler;
    std::shared_ptr<MiniMapSpeedCameraItem> m_MiniMapSpeedCameraItem;
    std::optional<int> m_ItemIndex;
};

class MiniMapUiHandler : public Component {
public:
    Ref<Image> miniMapImage;
    Ref<RectTransform> playerArrow, carArrow;
    Ref<SceneObject> parentOfAllLayers;
    /// Icons that may be clamped are held on the rim of this. Optional.
    Ref<RectTransform> circleMaskRect;
    /// These two are the share of the way covered in a second.
    float rotationSpeed = 12;
    float positionTransitionSpeed = 12;
    /// How far inside the rim a clamped icon stands, on each axis.
    float boundOffset = 2;

    float MinimapScale() const { return m_MiniMapScale; }
    const MinimapConfig& Config() const { return m_Config; }
    /// Where an icon at `point` is drawn, on a round map of that radius.
    static Vector2 ClampToRim(Vector2 point, float radius, float boundOffset);
    /// Later layers draw on top.
    SceneObject& GetLayerParent(MiniMapLayerType layer);

protected:
    void OnCreate() override;
    /// Reads the scale that this map uses.
    virtual float ScaleIn(const MinimapConfig& config) const = 0;
    /// `snaps` in the first frame that it shows.
    virtual void FollowPlayer(const SceneObject& player, bool snaps) = 0;
    /// Turns and scales an icon or an arrow, in every frame.
    virtual void Arrange(RectTransform& icon) const = 0;

    void OnEnable() override { m_HasPlaced = false; }
    Vector2 MapPoint(Vector3 world) const { return Vector2(world.x, world.z) / m_MiniMapScale; }
    void Approach(RectTransform& rectangle, Vector2 target) const;
    static float HeadingOf(const SceneObject& player);

private:
    struct Icon {
        InstanceHandle load;
        Ref<RectTransform> rectangle;
    };

    void OnLateFrame() override;
    void UpdateOtherPlayerArrows();
    void UpdateCarArrow();
    void CreateIcon(const MiniMapItemPtr& item);
    Vector2 PlaceOf(const MiniMapItem& item) const;

    Asset<MiniMapItemData> m_Items;
    MinimapConfig m_Config;
    float m_MiniMapScale = 1;
    std::map<std::string, Icon, std::less<>> m_MapItems;
    std::vector<Ref<SceneObject>> m_LayerParents;
    bool m_HasPlaced = false;
};

/// The round map of the HUD: it moves and turns under the player's arrow, which always points up.
class MiniMapGameplayUiHandler final : public MiniMapUiHandler {
private:
    float ScaleIn(const MinimapConfig& config) const override { return config.mapScale; }
    void FollowPlayer(const SceneObject& player, bool snaps) override;
    void Arrange(RectTransform& icon) const override;
};

/// The full map: it stands still, north up, while the player's arrow moves over it.
class MiniMapViewUiHandler final : public MiniMapUiHandler {
public:
    /// What is scrolled and zoomed.
    Ref<RectTransform> contentSize;

    /// Icons grow less than the map.
    static float IconScale(float zoom, float minZoom, float maxZoom);

private:
    float ScaleIn(const MinimapConfig& config) const override { return config.fullMapScale; }
    void FollowPlayer(const SceneObject& player, bool snaps) override;
    void Arrange(RectTransform& icon) const override;
};

}  // namespace NORV::Velkor
