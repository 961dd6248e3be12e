// Goal: a design of 40 layers, spread over the five sides, is drawn into the body texture in under 50 ms at the
// lowest quality.
#include <benchmark/benchmark.h>

#include "car/decals/data/decal_canvas.h"
#include "car/decals/paint_canvas.h"
#include "content/car/decal_content.h"
#include "platform/render/render_settings.h"
#include "platform/scene/catalogue.h"

namespace NORV::Velkor {
namespace {

constexpr DecalCameraMode Sides[] = {DecalCameraMode::Left, DecalCameraMode::Right, DecalCameraMode::Top,
                                     DecalCameraMode::Hood, DecalCameraMode::Back};
constexpr const char* Pictures[] = {"Decals/Shapes/Star", "Decals/Flames/Flame", "Decals/Stripes/Checker",
                                    "Decals/Numbers/Number77"};

void BM_FortyLayerDesign(benchmark::State& state) {
    GraphicsSettings().quality = RenderQuality::Low;
    RegisterDecalContent();
    const Ref<SceneObject> root = SceneObject::Create("Canvas");
    const Ref<DecalCanvasCamera> camera = root->AddComponent<DecalCanvasCamera>();
    camera->scene = root;
    camera->targetTexture = Texture::Create(Bitmap(DecalTextureSize(), DecalTextureSize()));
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
    for (auto _ : state) camera->Render();
    root->DestroyNow();
}
BENCHMARK(BM_FortyLayerDesign)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace NORV::Velkor
