// Draws small scenes and reads their pixels.

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/lighting.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/render_settings.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture_painter.h"
#include "platform/render/window.h"
#include "platform/scene/layers.h"
#include "support/frames.h"

namespace NORV {
namespace {

constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Black{0, 0, 0, 255};
constexpr Color32 Nothing{0, 0, 0, 0};

int Brightness(Color32 pixel) {
    return (pixel.r + pixel.g + pixel.b) / 3;
}

class DrawingTest : public testing::Test {
protected:
    DrawingTest() {
        GraphicsSettings() = {.quality = RenderQuality::Medium, .shadowMapSize = 512};
        camera->clear = CameraClear::SolidColor;
        camera->postProcessing = false;
        camera->Object().SetPosition({0, 0, -10});
    }
    ~DrawingTest() override { EXPECT_THAT(log.Exceptions(), testing::IsEmpty()); }

    static Ref<MeshRenderer> Place(MeshPtr mesh, MaterialPtr material, Vector3 position = {},
                                   Vector3 scale = Vector3(1)) {
        const Ref<SceneObject> object = SceneObject::Create("Thing");
        object->SetPosition(position);
        object->SetLocalScale(scale);
        return AddMesh(*object, std::move(mesh), std::move(material));
    }

    Color32 PixelAt(Vector3 world) const {
        const Vector3 point = camera->WorldToScreenPoint(world);
        const Bitmap picture = camera->targetTexture ? camera->targetTexture->ReadPixels() : Graphics::Screenshot();
        return picture.At(int(point.x), int(point.y));
    }

    Testing::LogCapture log;
    Window window{{.width = 320, .height = 180, .offscreen = true}};
    Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    MaterialPtr red = Materials::Unlit(Colors::Red);
};

TEST_F(DrawingTest, ThingsShowWhereTheCameraSaysAndOnlyFromTheirFront) {
    const Ref<MeshRenderer> quad = Place(Mesh::Quad(), red, {3, 2, 0});
    EXPECT_EQ(PixelAt({3, 2, 0}), Red);
    EXPECT_EQ(PixelAt({-3, 2, 0}), Black);
    EXPECT_GT(camera->WorldToViewportPoint({3, 2, 0}).x, 0.5f);
    EXPECT_LT(Distance(camera->ScreenToWorldPoint(camera->WorldToScreenPoint({3, 2, 0})), {3, 2, 0}), 1e-4f);

    quad->Object().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(PixelAt({3, 2, 0}), Red) << "a mirror image keeps its front";
    quad->Object().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(PixelAt({3, 2, 0}), Black);
}

TEST_F(DrawingTest, LayersAndDistancesHideThings) {
    const Ref<MeshRenderer> cube = Place(Mesh::Cube(), red);
    auto shows = [&] {
        EXPECT_EQ(cube->IsVisible(), PixelAt({}) == Red);
        return cube->IsVisible();
    };
    EXPECT_TRUE(shows());
    camera->layerCullDistances[Layers::Default] = 5;
    EXPECT_FALSE(shows());
    cube->Object().SetLayer(Layers::Named("Props"));
    EXPECT_TRUE(shows());
    cube->Object().SetLayer(Layers::Named("Invisible"));
    EXPECT_FALSE(shows());
}

TEST_F(DrawingTest, AShadowFallsAwayFromTheSunAtEveryQuality) {
    const Ref<SceneLighting> lighting = SceneObject::Create("Light")->AddComponent<SceneLighting>();
    lighting->settings.sunElevation = 45;
    lighting->settings.sunHeading = 90;
    camera->Object().SetPose({0, 8, -8}, Euler(45, 0, 0));
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -0.5f, 0}, {30, 1, 30});
    Place(Mesh::Cube(), Materials::Lit(), {0, 3, 0}, Vector3(1.5f));
    for (const RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
        GraphicsSettings() = RenderSettings::For(quality);
        EXPECT_LT(Brightness(PixelAt({-3, 0, 0})), Brightness(PixelAt({3, 0, 0})) - 40);
    }
    lighting->settings.shadowStrength = 0;
    EXPECT_NEAR(Brightness(PixelAt({-3, 0, 0})), Brightness(PixelAt({3, 0, 0})), 3);
}

TEST_F(DrawingTest, EqualThingsShareACallUntilOneHasItsOwnValues) {
    Graphics::DrawFrame();
    const int emptyFrame = Graphics::Statistics().drawCalls;
    Ref<MeshRenderer> last;
    for (int i = -4; i <= 4; ++i) last = Place(Mesh::Cube(), red, {i * 1.5f, 0, 0});
    Place(Mesh::Cube(), Materials::Unlit(), {0, 0, -50});
    for (const Ref<Renderer> renderer : Renderer::All()) renderer->castShadows = renderer->receiveShadows = false;
    Graphics::DrawFrame();
    EXPECT_EQ(PixelAt({-6, 0, 0}), Red);
    EXPECT_EQ(Graphics::Statistics().drawCalls, emptyFrame + 1);

    last->Properties().SetColor("_BaseColor", Colors::Blue);
    EXPECT_GT(PixelAt({6, 0, 0}).b, 240);
    EXPECT_EQ(Graphics::Statistics().drawCalls, emptyFrame + 2);
}

TEST_F(DrawingTest, BonesBlendShapesAndEditsMoveVertices) {
    const Ref<SceneObject> body = SceneObject::Create("Body");
    const Ref<SkinnedMeshRenderer> skin = body->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = MeshBuilder().SetBone(1).Box({}, Vector3(1)).Build();
    skin->mesh->blendShapes = {{"Lift", std::vector(skin->mesh->positions.size(), Vector3(0, 6, 0))}};
    skin->SetMaterial(red);
    skin->bones = {body->CreateChild("Hip"), body->CreateChild("Hand")};
    skin->CaptureBindPoses();

    const Ref<SceneObject> other = SceneObject::Create("Hip");
    other->CreateChild("Hand")->SetPosition({4, 0, 0});
    ASSERT_TRUE(skin->RebindTo(*other));
    EXPECT_EQ(PixelAt({4, 0, 0}), Red);
    EXPECT_EQ(PixelAt({}), Black);

    skin->SetBlendShapeWeight(0, 50);
    EXPECT_EQ(PixelAt({4, 3, 0}), Red);
    for (Vector3& position : skin->mesh->positions) position.x -= 8;
    skin->mesh->MarkChanged();
    EXPECT_EQ(PixelAt({-4, 3, 0}), Red);
}

TEST_F(DrawingTest, AMaskClipsItsLayerAndTheTargetKeepsAlpha) {
    camera->orthographic = true;
    camera->backgroundColor = Colors::Clear;
    camera->targetTexture = RenderTexture::Create(64, 64);
    camera->SetEnabled(false);
    auto place = [](Ref<SpriteRenderer> renderer, Vector2 size, int layer) {
        renderer->sprite = Sprite::Create(Texture::White(), {0.5f, 0.5f}, 1);
        renderer->color = Colors::Red;
        renderer->sortingLayer = layer;
        renderer->Object().SetLocalScale({size, 1});
    };
    place(SceneObject::Create("Decal")->AddComponent<SpriteRenderer>(), {8, 8}, 1);
    place(SceneObject::Create("Mask")->AddComponent<SpriteMask>(), {2, 10}, 1);
    place(SceneObject::Create("Unmasked")->AddComponent<SpriteRenderer>(), {8, 1}, 2);
    camera->Render();
    Graphics::DrawFrame();
    EXPECT_EQ(PixelAt({0, 3, 0}), Red);
    EXPECT_EQ(PixelAt({3, 3, 0}), Nothing);
    EXPECT_EQ(PixelAt({0, 4.6f, 0}), Nothing);
    EXPECT_EQ(PixelAt({3, 0, 0}), Red);
}

TEST_F(DrawingTest, AnOverlayCameraDrawsOverItsBase) {
    const int layer = Layers::Named("Overlay");
    Place(Mesh::Cube(), Materials::Unlit(), {0, 0, -5});
    const Ref<LineRenderer> line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
    line->points = {{-2, 0, 0}, {2, 0, 0}};
    line->startWidth = line->endWidth = 1;
    line->startColor = line->endColor = Colors::Red;
    line->Object().SetLayer(layer);
    const Ref<Camera> overlay = camera->Object().CreateChild("Overlay")->AddComponent<Camera>();
    overlay->isOverlay = true;
    overlay->cullingMask = Layers::Bit(layer);
    EXPECT_NE(PixelAt({}), Red);
    camera->stack = {overlay};
    EXPECT_EQ(PixelAt({}), Red);
}

TEST_F(DrawingTest, LampsBloomAndAMirrorFloorShowsThem) {
    camera->postProcessing = true;
    camera->Object().SetPosition({0, 2, -10});
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Black, .emission = {3, 0, 0}}), {0, 2, 0}, Vector3(1.5f));
    EXPECT_GT(PixelAt({1.2f, 2, 0}).r, 8);
    GraphicsSettings().bloom = false;
    EXPECT_LT(PixelAt({1.2f, 2, 0}).r, 3);

    const Ref<MeshRenderer> floor = Place(Mesh::Quad(), Materials::MirrorFloor(Colors::Black, 0.5f), {}, Vector3(30));
    floor->Object().SetEulerAngles({90, 0, 0});
    floor->Object().AddComponent<PlanarReflector>();
    EXPECT_GT(PixelAt({0, -2, 0}).r, PixelAt({4, -2, 0}).r + 60);
}

TEST_F(DrawingTest, DentsAddUpInADamageMapAndARepairWipesThem) {
    const RenderTexturePtr damage = RenderTexture::Create(64, 64);
    const MaterialPtr brush = Materials::CarDent();
    auto paint = [&] {
        const RenderTexturePtr before = Graphics::Temporary(64, 64);
        Graphics::Blit(damage, before);
        Graphics::Blit(before, damage, brush);
        return damage->ReadPixels();
    };
    brush->SetVector("_Coordinate", {0.25f, 0.75f, 0, 0});
    const int once = paint().At(16, 48).r;
    EXPECT_GT(paint().At(16, 48).r, once);
    EXPECT_EQ(paint().At(48, 16).r, 0);
    brush->SetFloat("_RepairFlag", 1);
    EXPECT_EQ(paint().At(16, 48).r, 0);
}

TEST_F(DrawingTest, EveryFeatureOfTheCarShadersCompiles) {
    SceneObject::Create("Lamp")->AddComponent<PointLight>();
    for (const MaterialPtr& material :
         {Materials::CarPaint(Colors::Red), Materials::CarPaintLow(Colors::Red), Materials::CarGlass()}) {
        for (const char* map : {"_BaseMap", "_MainTex", "_DecalMap", "_DecalTexture", "_DirtMap", "_OcclusionMap"}) {
            material->SetTexture(map, Texture::White());
        }
        for (const char* value : {"_DecalMapEnable", "_ENABLE_COP_TEXTURE", "_WindShieldDamage"})
            material->SetFloat(value, 1);
        Place(Mesh::Sphere(), material, {0, 0, 2});
    }
    EXPECT_NE(PixelAt({}), Black);
}

TEST_F(DrawingTest, AReleasedTextureIsSafeToDraw) {
    const TexturePtr picture = TexturePainter(4, 4, Colors::Red).ToTexture();
    Place(Mesh::Quad(), Materials::Flat(picture));
    EXPECT_EQ(PixelAt({}), Red);
    picture->Release();
    EXPECT_EQ(PixelAt({}), Black);
}

TEST_F(DrawingTest, TheBackdropIsABlurredCopyOfTheScreen) {
    Place(Mesh::Quad(), red, {-10, 0, 0}, Vector3(20));
    BlurSource blur;
    Owner canvas;
    Graphics::OverlayDrawing().Add(&canvas, [&] { blur.Capture(); });
    Graphics::DrawFrame();
    const Bitmap picture = blur.Picture()->ReadPixels();
    EXPECT_EQ(picture.At(2, 10), Red);
    EXPECT_NEAR(picture.At(picture.width / 2, 10).r, 110, 60);
}

}  // namespace
}  // namespace NORV
