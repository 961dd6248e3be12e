/*
 * Connects a layer's placed object to the renderer that shows it, in one version for sprites and
 * one for text. The stacking order lives in the renderer alone, so once that is gone the order
 * reads as 0 and setting it does nothing.
 */
#include "car/decals/decal_objects.h"

#include "car/decals/paint_canvas.h"

namespace NORV::Velkor {

void SpriteDecalObject::Set(Ref<SpriteRenderer> shown, int order) {
    // The renderer is stored first because `SetSortingOrder` writes through it.
    renderer = std::move(shown);
    SetSortingOrder(order);
}

Ref<SceneObject> SpriteDecalObject::GetSceneObject() const {
    return renderer ? Ref<SceneObject>(&renderer->Object()) : nullptr;
}

int SpriteDecalObject::GetSortingOrder() const {
    return renderer ? renderer->sortingOrder : 0;
}

void SpriteDecalObject::SetSortingOrder(int order) {
    if (renderer) renderer->sortingOrder = order;
}

void TextDecalObject::Set(Ref<DecalTextRenderer> shown, int order) {
    renderer = std::move(shown);
    SetSortingOrder(order);
}

Ref<SceneObject> TextDecalObject::GetSceneObject() const {
    return renderer ? Ref<SceneObject>(&renderer->Object()) : nullptr;
}

int TextDecalObject::GetSortingOrder() const {
    return renderer ? renderer->sortingOrder : 0;
}

void TextDecalObject::SetSortingOrder(int order) {
    if (renderer) renderer->sortingOrder = order;
}

}  // namespace NORV::Velkor
