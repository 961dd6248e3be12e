#pragma once
/// What the garage's paint canvas hands the decal manager once it exists.

#include "platform/base/owner.h"

namespace NORV {
class SceneObject;
class SpriteRenderer;
}  // namespace NORV

namespace NORV::Velkor {

class DecalCanvasCamera;
class DecalTextRenderer;
class PaintStripeImage;

struct PaintSystemData {
    /// The parents of the placed window and body decals; only the edited one is active.
    Ref<SceneObject> windowDecalLayer;
    Ref<SceneObject> carDecalLayer;
    Ref<DecalCanvasCamera> canvasCamera;
    /// Shows the car's own stripe texture under the decals.
    Ref<SceneObject> presetDecalsObject;
    Ref<PaintStripeImage> rawImage;
    Ref<DecalTextRenderer> textCursor;
    Ref<SpriteRenderer> brushCursor;
    Ref<SpriteRenderer> mirrorBrushCursor;
};

}  // namespace NORV::Velkor
