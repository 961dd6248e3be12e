#pragma once

// What the garage's screens ask of its cameras and of each other.

#include "car/decals/data/decal_layer.h"
#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

struct SetDecalCameraArgs {
    DecalCameraMode decalCameraMode = DecalCameraMode::Left;
    /// Goes back to the garage's default view instead.
    bool isSetDefault = false;
};
class SetDecalCameraEvent : public ScriptableEvent<SetDecalCameraArgs> {};

struct UiCameraCameraRigImpulseData {
    Vector3 position;
    Vector3 velocity;
};
/// Shakes the garage's picture; the faster, the longer.
class UiCameraRigCameraImpulseEvent : public ScriptableEvent<UiCameraCameraRigImpulseData> {};

namespace Events {
inline constexpr AssetKey<SimpleScriptableEvent> SetViewDefaultCamera{"SetViewDefaultCamera"};
/// A car's purchase button has found the balance short.
inline constexpr AssetKey<SimpleScriptableEvent> RedirectToShop{"RedirectToShop"};
inline constexpr AssetKey<SimpleScriptableEvent> CarShowcaseTimelineFinished{"CarShowcaseTimelineFinished"};
inline constexpr AssetKey<SimpleScriptableEvent> StopCarShowcase{"StopCarShowcase"};
/// The player's looks may have changed, so the party should hear of them again.
inline constexpr AssetKey<SimpleScriptableEvent> UpdateUserCustomProperties{"UpdateUserCustomProperties"};
}  // namespace Events

}  // namespace NORV::Velkor
