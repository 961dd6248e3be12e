/*
 * Declares the messages of the decal editor as plain structs and gathers every channel in one
 * event collection. A sender fills a payload and raises the matching channel; whoever listens does
 * the work, so neither side needs to know the other. Where a sender needs a result, the payload is
 * or holds an `Action` through which the listener answers. Sprite and text decals mostly have
 * separate channels.
 */
#pragma once
/// How the decal editor's screens, the paint input and the gameplay managers talk to the decal manager.

#include "car/decals/data/car_decal_data.h"
#include "core/data/event_channel.h"
#include "platform/canvas/pointer_events.h"

namespace NORV::Velkor {

// Only named here, so a file that raises or handles `SetPaintSystemData` must include the struct's
// own header.
struct PaintSystemData;

struct SwitchDecal {
    DecalSystemType systemType = DecalSystemType::CarBody;
    /// Redraws the render texture.
    bool shouldUpdateRT = false;
    Action<> callback;
};

struct PlacePreviewDecal {
    DecalConfig decalConfig;
    DecalCameraMode cameraMode = DecalCameraMode::Left;
};

struct SortDecalLayer {
    DecalCameraMode cameraMode = DecalCameraMode::Left;
    int sortIndex = 0;
    int sortToIndex = 0;
    /// The two decals and their layers, after the swap.
    Action<const DecalConfig&, const DecalConfig&, const DecalLayerPtr&, const DecalLayerPtr&> response;
};

// Character spacing stands before line spacing here, while `TextDecalLayer::SetTextProperties`
// takes lines first; both are floats, so a swap would compile unnoticed.
struct UpdateTextDecalProperties {
    std::string text;
    bool isBold = false;
    bool isItalic = false;
    bool isUnderline = false;
    float characterSpacing = 0;
    float lineSpacing = 0;
};

struct DeleteSelectedDecal {
    // A camera side, not one of the canvas's sorting layers.
    DecalCameraMode layer = DecalCameraMode::Left;
    int index = 0;
};

class CarDecalEventCollection : public ScriptableEventCollection {
public:
    Event<PointerEvent> OnPointerDownEvent{"OnPointerDownEvent"};
    Event<PointerEvent> OnPointerUpEvent{"OnPointerUpEvent"};
    Event<PointerEvent> OnBeginDragEvent{"OnBeginDragEvent"};
    Event<PointerEvent> OnEndDragEvent{"OnEndDragEvent"};
    /// How far the pointer moved.
    Event<Vector3> OnDragEvent{"OnDragEvent"};
    Event<PaintSystemData> SetPaintSystemData{"SetPaintSystemData"};
    Event<SwitchDecal> SwitchDecalSystemAction{"SwitchDecalSystemAction"};
    Event<PlacePreviewDecal> PlacePreviewDecalAction{"PlacePreviewDecalAction"};
    // Carries the same payload type as the sprite channel, so only the channel tells a listener
    // that text is meant.
    Event<PlacePreviewDecal> PlacePreviewTextDecalAction{"PlacePreviewTextDecalAction"};
    Event<DecalConfig> PlaceDecalAction{"PlaceDecalAction"};
    Event<DecalConfig> PlaceTextDecalAction{"PlaceTextDecalAction"};
    Event<DecalConfig> ResetDecalAction{"ResetDecalAction"};
    Event<> ResetTextDecalAction{"ResetTextDecalAction"};
    Event<> ApplyMirrorDecal{"ApplyMirrorDecal"};
    Event<> FlipDecal{"FlipDecal"};
    // The payload type is qualified because the member takes the same name, which would otherwise
    // hide the type inside this class.
    Event<Velkor::SortDecalLayer> SortDecalLayer{"SortDecalLayer"};
    Event<ScaleMode> SetScaleMode{"SetScaleMode"};
    // A question: the payload is the callback that receives the yes or no.
    Event<Action<bool>> CheckForUnAppliedDecals{"CheckForUnAppliedDecals"};
    Event<> DiscardUnAppliedDecals{"DiscardUnAppliedDecals"};
    /// Answers with success and a string key.
    Event<Action<bool, const std::string&>> OnPurchaseDecals{"OnPurchaseDecals"};
    Event<> UpdateDecalsData{"UpdateDecalsData"};
    Event<bool> ClearAllDecals{"ClearAllDecals"};
    Event<bool> EnableBrushController{"EnableBrushController"};
    Event<bool> EnableTextBrushController{"EnableTextBrushController"};
    /// Both carry whether to tell the party as well.
    Event<bool> UploadDecalTexture{"UploadDecalTexture"};
    Event<bool> UploadWindowDecalTexture{"UploadWindowDecalTexture"};
    Event<Color> UpdateDecalColor{"UpdateDecalColor"};
    Event<Color> UpdateTextDecalColor{"UpdateTextDecalColor"};
    Event<Velkor::UpdateTextDecalProperties> UpdateTextDecalProperties{"UpdateTextDecalProperties"};
    Event<DeleteSelectedDecal> DeleteSelectedDecalLayer{"DeleteSelectedDecalLayer"};
};

}  // namespace NORV::Velkor
