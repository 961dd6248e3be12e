#pragma once
/// The placed decal of a layer: a component on the object that shows it, through which the layer's stacking is changed
/// and its picture's load is held.

#include "platform/render/sprite_renderer.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {

class DecalTextRenderer;

class DecalObject : public Component {
public:
    /// Empty once its renderer is gone.
    virtual Ref<SceneObject> GetSceneObject() const = 0;
    virtual int GetSortingOrder() const = 0;
    virtual void SetSortingOrder(int order) = 0;

    /// The layer's own hold on its picture; released when the layer goes, or when play starts.
    AssetHandle<Sprite> spriteHandle;
};

class SpriteDecalObject : public DecalObject {
public:
    void Set(Ref<SpriteRenderer> renderer, int order);
    Ref<SceneObject> GetSceneObject() const override;
    int GetSortingOrder() const override;
    void SetSortingOrder(int order) override;

    Ref<SpriteRenderer> renderer;
};

class TextDecalObject : public DecalObject {
public:
    void Set(Ref<DecalTextRenderer> renderer, int order);
    Ref<SceneObject> GetSceneObject() const override;
    int GetSortingOrder() const override;
    void SetSortingOrder(int order) override;

    Ref<DecalTextRenderer> renderer;
};

}  // namespace NORV::Velkor
