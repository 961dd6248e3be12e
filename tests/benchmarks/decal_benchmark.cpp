// Goals: a design of 40 layers, spread over the five sides, is drawn into the body texture in under 50 ms at the
// lowest quality; while the player moves a decal over it, a frame's drawing takes a few milliseconds. The same design
// is laid both ways: on the processor, for a game without a window, and on the graphics card.
#include <benchmark/benchmark.h>

#include "car/decals/data/decal_canvas.h"
#include "car/decals/paint_canvas.h"
#include "content/car/decal_content.h"
#include "platform/render/graphics.h"
#include "platform/render/render_settings.h"
#include "platform/render/window.h"
#include "platform/scene/catalogue.h"
#include "support/benchmark_runs.h"

namespace NORV::Velkor {
namespace {

constexpr DecalCameraMode Sides[] = {DecalCameraMode::Left, DecalCameraMode::Right, DecalCameraMode::Top,
                                     DecalCameraMode::Hood, DecalCameraMode::Back};
constexpr const char* Pictures[] = {"Decals/Shapes/Star", "Decals/Flames/Flame", "Decals/Stripes/Checker",
                                    "Decals/Numbers/Number77"};

/// One offscreen window for the whole run, so that pictures uploaded once stay valid.
bool HasGraphics() {
    static const Window* const window = new Window({.width = 64, .height = 64, .offscreen = true});
    (void)window;
    return Graphics::IsAvailable();
}

Ref<SceneObject> FortyLayerCanvas(bool onCard = false) {
    static const bool isRegistered = (RegisterDecalContent(), true);
    (void)isRegistered;
    const Ref<SceneObject> root = SceneObject::Create("Canvas");
    const Ref<DecalCanvasCamera> camera = root->AddComponent<DecalCanvasCamera>();
    camera->scene = root;
    camera->targetTexture = onCard ? RenderTexture::Create(DecalTextureSize(), DecalTextureSize())
                                   : Texture::Create(Bitmap(DecalTextureSize(), DecalTextureSize()));
    for (int layer = 0; layer < 40; ++layer) {
        const DecalCameraMode side = Sides[layer % 5];
        const Ref<SceneObject> object = root->CreateChild("Decal");
        object->SetLocalPosition({DecalCanvas::CanvasCentre(side) + Vector2(layer % 7 - 3, layer % 3 - 1) * 0.6f, 0});
        object->SetLocalEulerAngles({0, 0, layer * 17.f});
        object->SetLocalScale(Vector3(0.8f + (layer % 4) * 0.3f));
        const Ref<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
        renderer->sprite = Catalogue::Load<Sprite>(Pictures[layer % 4]);
        renderer->color = Color::FromHsv(layer / 40.f, 0.8f, 1);
        renderer->sortingLayer = DecalCanvas::SortingLayerOf(side);
        renderer->sortingOrder = layer;
        if (layer % 4 == 2) {
            renderer->drawMode = SpriteDrawMode::Tiled;
            renderer->size = {3.5f, 1.5f};
        }
    }
    return root;
}

/// Both ways: 0 on the processor, 1 on the graphics card of an offscreen window.
void BM_FortyLayerDesign(benchmark::State& state) {
    const bool onCard = state.range(0) == 1;
    if (onCard && !HasGraphics()) return state.SkipWithError("no graphics context");
    GraphicsSettings().quality = RenderQuality::Low;
    const Ref<SceneObject> root = FortyLayerCanvas(onCard);
    DecalCanvasCamera& camera = *root->GetComponent<DecalCanvasCamera>();
    Ref<SceneObject> first = root->Child(0);
    float nudge = 0;
    for (auto _ : state) {
        // A change of any placed decal draws them all again.
        first->SetLocalPosition(first->LocalPosition() + Vector3(nudge += 0.001f, 0, 0));
        camera.Render();
        Graphics::Finish();
    }
    root->DestroyNow();
}
BENCHMARK(BM_FortyLayerDesign)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(Testing::Runs(20));

void BM_MovingACursorOverFortyLayers(benchmark::State& state) {
    const bool onCard = state.range(0) == 1;
    if (onCard && !HasGraphics()) return state.SkipWithError("no graphics context");
    GraphicsSettings().quality = RenderQuality::High;
    const Ref<SceneObject> root = FortyLayerCanvas(onCard);
    DecalCanvasCamera& camera = *root->GetComponent<DecalCanvasCamera>();
    const Ref<SceneObject> cursor = root->CreateChild("Cursor");
    const Ref<SpriteRenderer> brush = cursor->AddComponent<SpriteRenderer>();
    brush->sprite = Catalogue::Load<Sprite>("Decals/Shapes/Bolt");
    brush->sortingLayer = DecalCanvas::SortingLayerOf(DecalCameraMode::Right);
    brush->sortingOrder = DecalCanvas::CursorOrder;
    float x = 0;
    for (auto _ : state) {
        cursor->SetLocalPosition({DecalCanvas::CanvasCentre(DecalCameraMode::Right) + Vector2(x += 0.01f, 0), 0});
        camera.Render();
        Graphics::Finish();
    }
    root->DestroyNow();
}
BENCHMARK(BM_MovingACursorOverFortyLayers)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(Testing::Runs(60));

}  // namespace
}  // namespace NORV::Velkor
