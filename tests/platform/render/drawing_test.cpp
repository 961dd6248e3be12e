// Draws small scenes and reads their pixels.

#include "platform/render/camera.h"
#include "platform/render/graphics.h"
#include "platform/render/lighting.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/piece_mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/render/sectioned_mesh_renderer.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/texture_painter.h"
#include "platform/render/window.h"
#include "platform/scene/layers.h"
#include "platform/scene/time.h"
#include "support/frames.h"

namespace NORV {
namespace {

// Expected pixels are compared with these exactly, alpha included, so Black and Nothing differ
// although both are dark. Nothing is what a transparent background leaves in a render texture,
// Black what an empty spot of the window shows.
constexpr Color32 Red{255, 0, 0, 255};
constexpr Color32 Black{0, 0, 0, 255};
constexpr Color32 Nothing{0, 0, 0, 0};

// The plain mean of the three colours in whole numbers, with alpha left out: (100, 101, 101) gives
// 100. Tests on lit surfaces compare two such values with a margin, because lighting has no exact
// colour to expect.
int Brightness(Color32 pixel) {
    return (pixel.r + pixel.g + pixel.b) / 3;
}

// Gives each test an offscreen window, a camera at z = -10 looking along +z, and global graphics
// settings set anew. A test places things with Place, then asks PixelAt what the camera shows at a
// world point, or draws a frame and compares Graphics::Statistics() with an earlier count.
// Graphics::Screenshot() is relied on to draw the scene as it now stands, so a change needs no
// DrawFrame before the next PixelAt, and the statistics read afterwards belong to that picture.
class DrawingTest : public testing::Test {
protected:
    /// How many draw calls a thing's shadow adds to a settled frame.
    static int ShadowCallsOf(MeshRenderer& thing) {
        thing.castShadows = false;
        // Two frames are drawn and the second is counted, because the first after a change may do
        // work that does not recur. Without it the baseline could be too high and the difference
        // too low.
        Graphics::DrawFrame();
        Graphics::DrawFrame();
        const int unshadowed = Graphics::Statistics().drawCalls;
        // The thing is left casting when this returns, whatever it did before, so a test can
        // change its materials or scale and simply call again.
        thing.castShadows = true;
        Graphics::DrawFrame();
        return Graphics::Statistics().drawCalls - unshadowed;
    }
    // Members are constructed before this body runs, so the camera already exists. A solid
    // background and no post-processing let unlit colours reach the picture unchanged, which the
    // exact comparisons depend on; tests of bloom, blur or grading switch post-processing back on.
    DrawingTest() {
        // The whole settings object is replaced, not just two fields: everything unnamed returns
        // to its default, so nothing an earlier test changed in these globals carries over.
        GraphicsSettings() = {.quality = RenderQuality::Medium, .shadowMapSize = 512};
        camera->clear = CameraClear::SolidColor;
        camera->postProcessing = false;
        camera->Object().SetPosition({0, 0, -10});
    }
    // This runs for every test, so an exception logged while drawing fails a test whose pixels
    // were right. It uses EXPECT because the fatal ASSERT forms cannot be used in a destructor.
    // The members are still alive here, so what their own destruction logs comes too late to be
    // checked.
    ~DrawingTest() override { EXPECT_THAT(log.Exceptions(), testing::IsEmpty()); }

    // The object stands unrotated, at the origin and in its natural size unless told otherwise.
    // Callers get the renderer and reach the object through Object(), for instance to turn it.
    static Ref<MeshRenderer> Place(MeshPtr mesh, MaterialPtr material, Vector3 position = {},
                                   Vector3 scale = Vector3(1)) {
        const Ref<SceneObject> object = SceneObject::Create("Thing");
        object->SetPosition(position);
        object->SetLocalScale(scale);
        return AddMesh(*object, std::move(mesh), std::move(material));
    }

    /// A red line on a layer of its own, and an overlay camera on the test's camera that sees only that layer (not yet
    /// in its stack).
    Ref<Camera> RedLineOverlay(std::vector<Vector3> points) const {
        const int layer = Layers::Named("Overlay");
        const Ref<LineRenderer> line = SceneObject::Create("Line")->AddComponent<LineRenderer>();
        line->points = std::move(points);
        line->startWidth = line->endWidth = 1;
        line->startColor = line->endColor = Colors::Red;
        line->Object().SetLayer(layer);
        // As a child of the test's camera the overlay shares its place and direction, so a world
        // point projected with the base camera also finds the overlay's line.
        const Ref<Camera> overlay = camera->Object().CreateChild("Overlay")->AddComponent<Camera>();
        overlay->isOverlay = true;
        // The mask is this one bit, so the overlay adds nothing but the line. The base camera's
        // mask is left alone, so a test that wants the line to come from the overlay must cover it
        // in the base picture.
        overlay->cullingMask = Layers::Bit(layer);
        return overlay;
    }

    // Projects the point with the camera's present pose and reads the pixel it falls in, dropping
    // fractions. Depth plays no part in the reading: the result is whatever is seen in that
    // direction, perhaps something nearer. The point must lie inside the picture. Screen points
    // and bitmap rows both count upward from the bottom, so y needs no flipping.
    Color32 PixelAt(Vector3 world) const {
        const Vector3 point = camera->WorldToScreenPoint(world);
        // A target texture is just read, not drawn, so a test that sets one has to render into it
        // first. Without one, each call takes a new screenshot.
        const Bitmap picture = camera->targetTexture ? camera->targetTexture->ReadPixels() : Graphics::Screenshot();
        return picture.At(int(point.x), int(point.y));
    }

    // Members are built in the order written and destroyed in reverse, so the log is listening
    // before the window opens and goes last.
    Testing::LogCapture log;
    // Several tests name pixels directly, such as (160, 90) for the middle or 319 and 179 for the
    // last column and row, so a change of size here means changing them too.
    Window window{{.width = 320, .height = 180, .offscreen = true}};
    Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    // Unlit, so sun, shadows and quality leave it alone and a pixel can be compared with Red
    // exactly.
    MaterialPtr red = Materials::Unlit(Colors::Red);
};

TEST_F(DrawingTest, ThingsShowWhereTheCameraSaysAndOnlyFromTheirFront) {
    const Ref<MeshRenderer> quad = Place(Mesh::Quad(), red, {3, 2, 0});
    EXPECT_EQ(PixelAt({3, 2, 0}), Red);
    // The point mirrored across the middle must stay empty, which catches a picture flipped left
    // to right.
    EXPECT_EQ(PixelAt({-3, 2, 0}), Black);
    EXPECT_GT(camera->WorldToViewportPoint({3, 2, 0}).x, 0.5f);
    EXPECT_LT(Distance(camera->ScreenToWorldPoint(camera->WorldToScreenPoint({3, 2, 0})), {3, 2, 0}), 1e-4f);

    // A negative scale on one axis reverses the winding of the triangles on screen. Unless the
    // renderer allows for that, the quad would be culled as if seen from behind.
    quad->Object().SetLocalScale({-1, 1, 1});
    EXPECT_EQ(PixelAt({3, 2, 0}), Red) << "a mirror image keeps its front";
    // Half a turn about y shows the camera the quad's back, which is not drawn, so the background
    // comes through.
    quad->Object().SetEulerAngles({0, 180, 0});
    EXPECT_EQ(PixelAt({3, 2, 0}), Black);
}

TEST_F(DrawingTest, ScreenPointsRaysAndTheOrthographicViewAgree) {
    // The window is 320 by 180; the camera stands at z = -10 and looks along z.
    const Ray middle = camera->ScreenPointToRay({160, 90});
    // Rays start on the near plane, not at the camera itself.
    EXPECT_NEAR(Distance(middle.origin, {0, 0, -10 + camera->nearPlane}), 0, 1e-4f);
    EXPECT_NEAR(Distance(middle.direction, Axis::Forward), 0, 1e-4f);
    const Ray corner = camera->ScreenPointToRay({320, 180});
    // The ray's direction has length one and slants, so going 10 - nearPlane deeper along z takes
    // that depth divided by direction.z. ScreenToWorldPoint measures its depth of 10 from the
    // camera, and both therefore end on the plane z = 0.
    const float beyondNear = (10 - camera->nearPlane) / corner.direction.z;
    EXPECT_NEAR(Distance(corner.PointAt(beyondNear), camera->ScreenToWorldPoint({320, 180, 10})), 0, 1e-3f);
    // The top edge at depth 10 lies at 10 * tan(30 degrees), about 5.77, which pins the default
    // vertical field of view to 60 degrees.
    EXPECT_NEAR(camera->ScreenToWorldPoint({160, 180, 10}).y, 10 * std::tan(30 * DegToRad), 1e-3f);

    camera->orthographic = true;
    camera->orthographicSize = 4;
    // The orthographic size is half the height of the view, so y = 4 meets the top edge, 180, at
    // depth 1 and at depth 50 alike.
    for (const float distance : {1.f, 50.f}) {
        EXPECT_NEAR(camera->WorldToScreenPoint({0, 4, distance - 10}).y, 180, 1e-3f) << distance;
    }
    EXPECT_NEAR(Distance(camera->ScreenPointToRay({320, 90}).direction, Axis::Forward), 0, 1e-4f);
    // The view is now 4 * 320 / 180, about 7.1, to either side, so x = 6 is inside it at any
    // depth.
    Place(Mesh::Quad(), red, {6, 3, 20});
    EXPECT_EQ(PixelAt({6, 3, 20}), Red);
}

TEST_F(DrawingTest, ATurnedThingWhoseMiddleIsOffScreenStillShowsItsEdge) {
    // The beam is 16 long and turned by 30 degrees about x = 12. Its left tip comes to x = 12 - 8
    // * cos(30), about 5.1, and y = -4, while the view at that depth ends near x = 10.3. Culling
    // by the middle alone would lose the visible end.
    const Ref<MeshRenderer> beam = Place(Mesh::Cube(), red, {12, 0, 0}, {16, 1, 1});
    beam->Object().SetEulerAngles({0, 0, 30});
    const Bounds around = beam->WorldBounds();
    const Vector3 tip = beam->Object().TransformPoint({-0.5f, 0, 0});
    EXPECT_LE(around.center.x - around.extents.x, tip.x + 1e-3f);
    EXPECT_GT(camera->WorldToViewportPoint(beam->Object().Position()).x, 1) << "the middle is off the screen";
    // Slightly inside the tip, at -0.45 instead of -0.5, so that rounding at the very edge cannot
    // decide the result.
    EXPECT_EQ(PixelAt(beam->Object().TransformPoint({-0.45f, 0, 0})), Red);
    EXPECT_TRUE(beam->IsVisible());
}

TEST_F(DrawingTest, LayersAndDistancesHideThings) {
    const Ref<MeshRenderer> cube = Place(Mesh::Cube(), red);
    // Ties the renderer's own answer to the picture: IsVisible must be true exactly when the
    // cube's pixel is red. The value returned is read after the frame has been drawn.
    auto shows = [&] {
        EXPECT_EQ(cube->IsVisible(), PixelAt({}) == Red);
        return cube->IsVisible();
    };
    EXPECT_TRUE(shows());
    // The cube is 10 from the camera, beyond the 5 now set for its layer. The limit belongs to the
    // layer, so moving the cube to another one below brings it back at the same distance.
    camera->layerCullDistances[Layers::Default] = 5;
    EXPECT_FALSE(shows());
    cube->Object().SetLayer(Layers::Named("Props"));
    EXPECT_TRUE(shows());
    // The camera's mask is not touched in this test, so the layer of this name has to be hidden by
    // default.
    cube->Object().SetLayer(Layers::Named("Invisible"));
    EXPECT_FALSE(shows());
}

TEST_F(DrawingTest, AShadowFallsAwayFromTheSunAtEveryQuality) {
    const Ref<SceneLighting> lighting = SceneObject::Create("Light")->AddComponent<SceneLighting>();
    // Heading 90 puts the sun on the +x side. At 45 degrees a shadow travels as far sideways as
    // its caster is high, so the cube at height 3 darkens the ground around x = -3, and x = 3
    // serves as the lit counterpart.
    lighting->settings.sunElevation = 45;
    lighting->settings.sunHeading = 90;
    camera->Object().SetPose({0, 8, -8}, Euler(45, 0, 0));
    // One unit thick and centred at y = -0.5, so its top, the ground, is exactly y = 0, where the
    // pixels are taken.
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -0.5f, 0}, {30, 1, 30});
    Place(Mesh::Cube(), Materials::Lit(), {0, 3, 0}, Vector3(1.5f));
    for (const RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
        GraphicsSettings() = RenderSettings::For(quality);
        EXPECT_LT(Brightness(PixelAt({-3, 0, 0})), Brightness(PixelAt({3, 0, 0})) - 40);
    }
    // With no strength the two spots must match, which shows that the difference above came from
    // the shadow and not from shading or the view. The loop has left the quality at High.
    lighting->settings.shadowStrength = 0;
    EXPECT_NEAR(Brightness(PixelAt({-3, 0, 0})), Brightness(PixelAt({3, 0, 0})), 3);
}

/// How far apart two colours are, summed over the channels.
int Distance(Color32 a, Color32 b) {
    // The differences add up over the channels, so being 5 off in all three gives 15, the limit
    // the haze check uses. Alpha is not counted.
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

TEST_F(DrawingTest, AGlossyThingOnSandShowsItsShadowTheSkyTheHazeAndItsLamp) {
    const Ref<SceneLighting> lighting = SceneObject::Create("Light")->AddComponent<SceneLighting>();
    lighting->settings.sunElevation = 45;
    lighting->settings.sunHeading = 90;
    camera->clear = CameraClear::Sky;
    camera->postProcessing = true;
    camera->Object().SetPose({0, 3, -10}, Euler(10, 0, 0));
    // The noise is painted with wrapping on, so it carries on across the borders and the repeated
    // texture has no seams.
    const TexturePtr sand = TexturePainter(128, 128, {0.76f, 0.62f, 0.44f, 1})
                                .SetWrapping(true)
                                .Noise({0.55f, 0.42f, 0.28f, 1}, 8)
                                .ToTexture(TextureSettings::Tiling());
    const Ref<MeshRenderer> ground = Place(Mesh::Quad(), Materials::Lit({.texture = sand}), {}, Vector3(4000));
    ground->Object().SetEulerAngles({90, 0, 0});
    const Ref<MeshRenderer> ball =
        Place(Mesh::Sphere(), Materials::CarPaint({0.7f, 0.05f, 0.04f, 1}), {0, 1, 0}, Vector3(2));
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Black, .emission = {4, 3, 1.5f}}), {-4, 1, 1}, Vector3(0.6f));
    // Far off, and well inside its outline: the line where the sand meets the sky is smoothed at some qualities.
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, 100, 1500}, {600, 200, 10});

    // The ball has radius 1 and its centre at height 1, so at 45 degrees its shadow reaches from
    // about x = -2.4 to 0.4; x = -1.6 lies in it yet clear of the ball. The far point is just in
    // front of the big box's face at z = 1495.
    const Vector3 shaded{-1.6f, 0, 0}, lit{2.5f, 0, 0}, near{2.5f, 0, -4}, far{0, 60, 1494};
    // The first point lies almost on the ball's surface: (0, 0.75, -0.65) from its centre is 0.99
    // long. The second is 0.15 to the left of the lamp's side at x = -4.3.
    const Vector3 ballTop{0, 1.75f, -0.65f}, beyondLamp{-4.45f, 1, 1};
    for (const RenderQuality quality : {RenderQuality::Low, RenderQuality::High}) {
        GraphicsSettings() = RenderSettings::For(quality);
        SCOPED_TRACE(static_cast<int>(quality));
        EXPECT_LT(Brightness(PixelAt(shaded)), Brightness(PixelAt(lit)) - 30);
        // Haze veils the distance and leaves what is near.
        const Color32 hazyFar = PixelAt(far), hazyNear = PixelAt(near);
        // Both hazy pixels were taken before this, so the same two points are now compared with
        // and without haze.
        lighting->settings.hazeDensity = 0;
        EXPECT_GT(Distance(hazyFar, PixelAt(far)), 15);
        EXPECT_LT(Distance(hazyNear, PixelAt(near)), 10);
        // A freshly made LightingSettings supplies the default density again, so the next quality
        // starts from the same scene.
        lighting->settings.hazeDensity = LightingSettings().hazeDensity;

        // The clear coat mirrors the sky, so the top of the ball is bluer than the paint.
        const Color32 glossy = PixelAt(ballTop);
        // The plain material has the paint's own colour, which leaves the reflection as the
        // difference in blue. The paint is put back for the next quality.
        ball->SetMaterial(Materials::Lit({.color = {0.7f, 0.05f, 0.04f, 1}}));
        EXPECT_GT(glossy.b, PixelAt(ballTop).b + 20);
        ball->SetMaterial(Materials::CarPaint({0.7f, 0.05f, 0.04f, 1}));
    }
    // At the highest level the lamp glows past its edges.
    const int glow = Brightness(PixelAt(beyondLamp));
    // The loop ended at High and nothing but bloom changes here, so the brightness lost beside the
    // lamp is its glow.
    GraphicsSettings().bloom = false;
    EXPECT_GT(glow, Brightness(PixelAt(beyondLamp)) + 6);
}

TEST_F(DrawingTest, EqualThingsShareACallUntilOneHasItsOwnValues) {
    Graphics::DrawFrame();
    // The frame itself costs some calls, so the tests count from an empty one.
    const int emptyFrame = Graphics::Statistics().drawCalls;
    Ref<MeshRenderer> last;
    for (int i = -4; i <= 4; ++i) last = Place(Mesh::Cube(), red, {i * 1.5f, 0, 0});
    // This cube is behind the camera and has another material. If it were not culled it would add
    // a call and spoil the count below.
    Place(Mesh::Cube(), Materials::Unlit(), {0, 0, -50});
    // Shadow passes would add calls of their own. With them off, the nine red cubes should cost
    // exactly one more than the empty frame.
    for (const Ref<Renderer> renderer : Renderer::All()) renderer->castShadows = renderer->receiveShadows = false;
    Graphics::DrawFrame();
    EXPECT_EQ(PixelAt({-6, 0, 0}), Red);
    EXPECT_EQ(Graphics::Statistics().drawCalls, emptyFrame + 1);

    // The last cube, at x = 6, gets a value that the shared call cannot hold, so it goes out
    // alone: one call for the eight others and one for it. The material they share is unchanged.
    last->Properties().SetColor("_BaseColor", Colors::Blue);
    EXPECT_GT(PixelAt({6, 0, 0}).b, 240);
    EXPECT_EQ(Graphics::Statistics().drawCalls, emptyFrame + 2);
}

TEST_F(DrawingTest, ASectionedMeshDrawsItsSectionsInSightAsFarAsTheWholeReaches) {
    Graphics::DrawFrame();
    const FrameStatistics emptyFrame = Graphics::Statistics();
    // Side by side in front, behind the camera, and far ahead; the camera stands at z = -10.
    MeshBuilder sections;
    auto square = [&](int slot, Vector3 middle, float size) {
        const float half = size / 2;
        // The corners run clockwise as seen from -z, which makes the squares face the camera.
        sections.SetSlot(slot).Quad(middle + Vector3(-half, -half, 0), middle + Vector3(-half, half, 0),
                                    middle + Vector3(half, half, 0), middle + Vector3(half, -half, 0));
    };
    square(0, {-2, 0, 0}, 1);
    square(1, {2, 0, 0}, 1);
    square(2, {0, 0, -30}, 1);
    square(3, {0, 0, 40}, 10);
    const Ref<SectionedMeshRenderer> tile = SceneObject::Create("Tile")->AddComponent<SectionedMeshRenderer>();
    tile->mesh = sections.Build();
    tile->SetMaterial(red);
    tile->castShadows = tile->receiveShadows = false;
    // The limit is applied to the tile as a whole. The tile is within 15 of the camera, so the
    // square 50 away is drawn too.
    tile->maxDistance = 15;

    EXPECT_EQ(PixelAt({-2, 0, 0}), Red);
    EXPECT_EQ(PixelAt({2, 0, 0}), Red);
    EXPECT_EQ(PixelAt({0, 4, 40}), Red) << "the whole is in reach, so its far section shows";
    // Three squares of two triangles each make 6; a fourth would make 8.
    EXPECT_EQ(Graphics::Statistics().triangles, emptyFrame.triangles + 6) << "the section behind is left out";
    // Slots 0 and 1 follow one another in the mesh and go out together. Slot 2 is skipped, which
    // leaves a gap before slot 3, so that one needs a second call.
    EXPECT_EQ(Graphics::Statistics().drawCalls, emptyFrame.drawCalls + 2) << "the two side by side share a call";

    // Even the nearest section, slot 2, is now at z = 10 and so 20 from the camera, past the limit
    // of 15.
    tile->Object().SetPosition({0, 0, 40});
    EXPECT_EQ(PixelAt({0, 4, 80}), Black) << "the whole is out of reach";
    // Slot 0 stood at x = -2 and is now at 8. The tile's own position is about 14.1 from the
    // camera, back within reach.
    tile->Object().SetPosition({10, 0, 0});
    EXPECT_EQ(PixelAt({8, 0, 0}), Red) << "its sections follow it";
    EXPECT_EQ(PixelAt({10, 4, 40}), Red);
}

TEST_F(DrawingTest, PiecesHideByTheirOwnDistanceAndThoseInSightNextInTheMeshShareACall) {
    // Cubes at (-3, 0, 0), (0, 0, 30) and (3, 0, 0); the middle one is also marked blue in a second slot.
    const Vector3 places[] = {{-3, 0, 0}, {0, 0, 30}, {3, 0, 0}};
    std::vector<MeshPtr> cubes;
    for (const Vector3& place : places) {
        MeshBuilder cube;
        cube.Box(place, Vector3(1));
        if (place.z > 0) cube.SetSlot(1).Box(place + Vector3(0, 1, 0), Vector3(1));
        cubes.push_back(cube.Build());
    }
    // An empty mesh is slipped in between real ones, so the bounds must be numbered by the pieces
    // kept, not by the meshes passed in.
    cubes.insert(cubes.begin() + 1, MeshBuilder().Build());
    const MeshPieces pieces = JoinPieces(cubes, "Cubes");
    ASSERT_EQ(pieces.bounds.size(), 3) << "the empty piece is left out";
    ASSERT_EQ(pieces.mesh->subMeshes.size(), 6);
    // Three pieces with two slots make six sub-meshes, ordered by slot and then by piece: index 3
    // is slot 1 of the first cube, which has nothing there. This order puts neighbouring pieces of
    // one material next to each other, so they can be drawn as one range.
    EXPECT_TRUE(pieces.mesh->subMeshes[3].empty());
    EXPECT_EQ(pieces.mesh->colors.size(), pieces.mesh->positions.size());
    // The middle piece is two unit boxes, at y = 0 and y = 1. It spans -0.5 to 1.5 and has its
    // centre at 0.5.
    EXPECT_EQ(pieces.bounds[1].center, places[1] + Vector3(0, 0.5f, 0));

    Graphics::DrawFrame();
    const FrameStatistics emptyFrame = Graphics::Statistics();
    const Ref<PieceMeshRenderer> renderer = SceneObject::Create("Cubes")->AddComponent<PieceMeshRenderer>();
    renderer->SetPieces(pieces);
    renderer->materials = {red, Materials::Unlit(Colors::Blue)};
    renderer->castShadows = renderer->receiveShadows = false;
    // Draws a frame of its own and gives the calls beyond the empty scene's.
    const auto calls = [&] {
        Graphics::DrawFrame();
        return Graphics::Statistics().drawCalls - emptyFrame.drawCalls;
    };
    // The result is dropped on purpose: the first frame with new things may do one-time work, and
    // the next is the one judged.
    calls();
    EXPECT_EQ(calls(), 2) << "one for each material";
    EXPECT_EQ(PixelAt(places[0]), Red);
    EXPECT_EQ(PixelAt(places[2]), Red);
    EXPECT_GT(PixelAt(places[1] + Vector3(0, 1, 0)).b, 240);

    // Near enough for the outer cubes only: the one between them in the mesh no longer joins them.
    renderer->maxDistance = 20 / GraphicsSettings().DetailScale();
    // Two again, but for another reason: the blue box is gone, and the red cubes, with a gap
    // between them, take a call each.
    EXPECT_EQ(calls(), 2);
    EXPECT_EQ(PixelAt(places[1] + Vector3(0, 1, 0)), Black);
    EXPECT_EQ(PixelAt(places[2]), Red);

    // Out of sight, a piece is left out: the first one here, while the other two still go out in one call.
    renderer->maxDistance = 0;
    camera->Object().SetPosition({3, 0, -3});
    // The view is now about 17 degrees to either side. From (3, 0, -3) the first cube is 6 to the
    // left at depth 3 and falls outside, while the middle piece is 3 to the left at depth 33 and
    // stays in.
    camera->fieldOfView = 20;
    EXPECT_EQ(PixelAt(places[2]), Red);
    EXPECT_EQ(calls(), 2);
    // Three boxes of 12 triangles: the two of the middle piece and the last cube.
    EXPECT_EQ(Graphics::Statistics().triangles - emptyFrame.triangles, 3 * 12);
}

TEST_F(DrawingTest, TwinsBentAlikeShareACall) {
    const MeshPtr bar = MeshBuilder().Box({}, Vector3(1)).Build();
    // A shape needs one offset for each vertex. The shape lives in the shared mesh, while its
    // weight belongs to each renderer.
    bar->blendShapes = {{"Lift", std::vector(bar->positions.size(), Vector3(0, 2, 0))}};
    std::vector<Ref<MeshRenderer>> bars;
    const auto addBar = [&](float x) {
        bars.push_back(Place(bar, red, {x, 0, 0}));
        bars.back()->castShadows = bars.back()->receiveShadows = false;
        // Weights are percentages: 50 of an offset of 2 lifts the bar by 1, so it covers y from
        // 0.5 to 1.5 and is red at y = 1.
        bars.back()->SetBlendShapeWeight(0, 50);
    };
    // Measured against a frame with one bar, since the picture's own passes also count as calls. The first frame
    // after the fixture's change of settings also makes what those passes need, so it is not the one counted.
    addBar(-2);
    Graphics::DrawFrame();
    Graphics::DrawFrame();
    const int oneBar = Graphics::Statistics().drawCalls;
    addBar(0);
    addBar(2);
    Graphics::DrawFrame();
    EXPECT_EQ(Graphics::Statistics().drawCalls, oneBar);
    EXPECT_EQ(PixelAt({2, 1, 0}), Red);

    // Going back to weight 0 makes this bar differ from the other two, which costs one more call,
    // and drops it to y from -0.5 to 0.5, so y = 1 is empty there.
    bars[2]->SetBlendShapeWeight(0, 0);
    Graphics::DrawFrame();
    EXPECT_EQ(Graphics::Statistics().drawCalls, oneBar + 1);
    EXPECT_EQ(PixelAt({2, 1, 0}), Black);
    EXPECT_EQ(PixelAt({-2, 1, 0}), Red);
}

TEST_F(DrawingTest, AShadowCastsInOneCallUnlessACutOutNeedsItsOwn) {
    SceneObject::Create("Light")->AddComponent<SceneLighting>()->settings.sunElevation = 60;
    GraphicsSettings() = RenderSettings::For(RenderQuality::Low);
    camera->Object().SetPose({0, 8, -8}, Euler(45, 0, 0));
    // The ground does not cast, so the thing under test is the scene's one caster.
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -0.5f, 0}, {30, 1, 30})->castShadows = false;
    MeshBuilder pieces;
    for (int slot = 0; slot < 3; ++slot) pieces.SetSlot(slot).Box({slot - 1.f, 2, 0}, Vector3(0.8f));
    const Ref<MeshRenderer> thing = Place(pieces.Build(), Materials::Lit());
    thing->materials = {Materials::Lit(), Materials::Lit({.color = Colors::Red}), Materials::Lit()};
    // Opaque slots cast by their shape alone, so three materials, one of another colour, still go
    // out as one.
    EXPECT_EQ(ShadowCallsOf(*thing), 1);
    // A cut-out's shadow depends on its texture, so slot 1 must be drawn with its own material. It
    // sits between slots 0 and 2 in the mesh and separates them, which gives three calls.
    thing->materials[1] = Materials::Lit({.texture = Texture::White(), .cutoff = 0.5f});
    EXPECT_EQ(ShadowCallsOf(*thing), 3);
}

TEST_F(DrawingTest, AThingThatTheNearShadowMapHoldsCastsOnlyThereYetShadesFarBelowIt) {
    const Ref<SceneLighting> lighting = SceneObject::Create("Light")->AddComponent<SceneLighting>();
    // With the sun at 20 degrees a caster 10 high throws its shadow 10 / tan(20), about 27.5,
    // further along +z: from z = 5 to 32.5, where the pixel is read.
    lighting->settings.sunElevation = 20;
    lighting->settings.sunHeading = 180;
    GraphicsSettings() = RenderSettings::For(RenderQuality::High);
    camera->Object().SetPose({0, 10, -10}, Euler(30, 0, 0));
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -0.5f, 30}, {40, 1, 80})->castShadows = false;
    const Ref<MeshRenderer> thing = Place(Mesh::Cube(), Materials::Lit(), {0, 10, 5}, Vector3(1.5f));
    EXPECT_EQ(ShadowCallsOf(*thing), 1);
    // The shadow lies 27 m on along the ground, further from the sun than the near map's radius.
    EXPECT_LT(Brightness(PixelAt({0, 0, 32.5f})), Brightness(PixelAt({4, 0, 32.5f})) - 30);

    // Now 60 long, the caster runs from z = -25 to 35.
    thing->Object().SetLocalScale({1.5f, 1.5f, 60});
    EXPECT_EQ(ShadowCallsOf(*thing), 2) << "a caster that reaches out of the near map casts into both";
}

TEST_F(DrawingTest, TheWideShadowMapIsDrawnEveryOtherFrameUntilTheCameraMovesFar) {
    const Ref<SceneLighting> lighting = SceneObject::Create("Light")->AddComponent<SceneLighting>();
    lighting->settings.sunElevation = 45;
    lighting->settings.sunHeading = 180;
    GraphicsSettings() = RenderSettings::For(RenderQuality::High);
    camera->Object().SetPose({0, 10, -10}, Euler(30, 0, 0));
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -0.5f, 30}, {60, 1, 80})->castShadows = false;
    // Far enough out to cast into the wide map alone.
    Place(Mesh::Cube(), Materials::Lit(), {8, 2, 50}, Vector3(2));
    // Runs one frame, checks that the shadow is there, and returns the calls of the last picture
    // taken. The caster is 2 high under a sun at 45 degrees, so its shadow lies 2 further on, at z
    // = 52; x = 14 is lit ground beside it.
    const auto frame = [&] {
        Testing::RunFrames(1);
        const bool isShaded = Brightness(PixelAt({8, 0, 52})) < Brightness(PixelAt({14, 0, 52})) - 30;
        EXPECT_TRUE(isShaded) << "frame " << Time::FrameCount();
        return Graphics::Statistics().drawCalls;
    };
    const int drawn = frame();
    // One call less means the single distant caster was not drawn into the wide map this time. The
    // shadow check inside frame() must hold all the same, so the older map has to stay in use.
    EXPECT_EQ(frame(), drawn - 1) << "the last frame's map is shown";
    EXPECT_EQ(frame(), drawn);
    EXPECT_EQ(frame(), drawn - 1);

    camera->Object().SetPosition({3, 10, -10});
    EXPECT_EQ(frame(), drawn);
    EXPECT_EQ(frame(), drawn - 1);
}

TEST_F(DrawingTest, AStandInCastsAShadowUnseen) {
    // From straight overhead the shadow lies directly beneath the cube, and the camera sees that
    // spot past the cube's lower edge.
    SceneObject::Create("Light")->AddComponent<SceneLighting>()->settings.sunElevation = 90;
    camera->Object().SetPose({0, 8, -8}, Euler(45, 0, 0));
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -0.5f, 0}, {30, 1, 30})->castShadows = false;
    const Ref<MeshRenderer> standIn = Place(Mesh::Cube(), red, {0, 3, 0}, Vector3(2));
    // Taken while the cube is still drawn, to compare with the shadow it casts once unseen.
    const Color32 shaded = PixelAt({0, 0, 0});
    EXPECT_EQ(PixelAt({0, 3, 0}), Red);
    standIn->shadowsOnly = true;
    EXPECT_NE(PixelAt({0, 3, 0}), Red);
    EXPECT_FALSE(standIn->IsVisible());
    EXPECT_NEAR(Brightness(PixelAt({0, 0, 0})), Brightness(shaded), 3);
    EXPECT_LT(Brightness(PixelAt({0, 0, 0})), Brightness(PixelAt({4, 0, 0})) - 30);
}

TEST_F(DrawingTest, BonesBlendShapesAndEditsMoveVertices) {
    const Ref<SceneObject> body = SceneObject::Create("Body");
    const Ref<SkinnedMeshRenderer> skin = body->AddComponent<SkinnedMeshRenderer>();
    // The whole box hangs on bone 1, the second in the list set below, which is the hand.
    skin->mesh = MeshBuilder().SetBone(1).Box({}, Vector3(1)).Build();
    skin->mesh->blendShapes = {{"Lift", std::vector(skin->mesh->positions.size(), Vector3(0, 6, 0))}};
    skin->SetMaterial(red);
    skin->bones = {body->CreateChild("Hip"), body->CreateChild("Hand")};
    // Records the pose in which the mesh is undeformed, with both bones at the origin. It has to
    // come before RebindTo: the box moves by as much as the new hand differs from this pose, here
    // 4 along x.
    skin->CaptureBindPoses();

    const Ref<SceneObject> other = SceneObject::Create("Hip");
    other->CreateChild("Hand")->SetPosition({4, 0, 0});
    // Fatal on failure, since every pixel after it assumes the new skeleton.
    ASSERT_TRUE(skin->RebindTo(*other));
    EXPECT_EQ(PixelAt({4, 0, 0}), Red);
    EXPECT_EQ(PixelAt({}), Black);

    // Half of the 6 units of lift adds 3 in y on top of what the bone does.
    skin->SetBlendShapeWeight(0, 50);
    EXPECT_EQ(PixelAt({4, 3, 0}), Red);
    for (Vector3& position : skin->mesh->positions) position.x -= 8;
    // The positions were edited in place, so the mesh has to be told before the next frame shows
    // the change. The box goes from x = 4 to 4 - 8 = -4 and keeps its bone and its lift.
    skin->mesh->MarkChanged();
    EXPECT_EQ(PixelAt({-4, 3, 0}), Red);
}

TEST_F(DrawingTest, AMaskClipsItsLayerAndTheTargetKeepsAlpha) {
    camera->orthographic = true;
    // A clear background has alpha 0, so the pixels expected to be Nothing also prove that alpha
    // survives in the target.
    camera->backgroundColor = Colors::Clear;
    camera->targetTexture = RenderTexture::Create(64, 64);
    // A disabled camera takes no part in ordinary frames; its picture comes from the explicit
    // Render call below.
    camera->SetEnabled(false);
    auto place = [](Ref<SpriteRenderer> renderer, Vector2 size, int layer) {
        renderer->sprite = Sprite::Create(Texture::White(), {0.5f, 0.5f}, 1);
        renderer->color = Colors::Red;
        renderer->sortingLayer = layer;
        renderer->Object().SetLocalScale({size, 1});
    };
    // The decal reaches 4 from the middle each way, and the mask 1 sideways and 5 up. So (3, 3) is
    // decal outside the mask, and (0, 4.6) is mask beyond the decal, where the mask must not show
    // itself. The flat strip on layer 2 is not clipped by a mask on layer 1.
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

TEST_F(DrawingTest, SpritesFlipTileAndStackByLayerThenOrder) {
    camera->orthographic = true;
    // Red on the left half, blue on the right.
    const TexturePtr halves =
        TexturePainter(2, 1, Colors::Red).Box({1, 0, 1, 1}, Colors::Blue).ToTexture({.filter = TextureFilter::Nearest});
    const auto place = [&](Vector3 position, Vector2 scale) {
        const Ref<SpriteRenderer> renderer = SceneObject::Create("Sprite")->AddComponent<SpriteRenderer>();
        // Two pixels at 2 pixels a unit make the sprite 1 unit wide before scaling, and each
        // colour half a unit.
        renderer->sprite = Sprite::Create(halves, {0.5f, 0.5f}, 2);
        renderer->Object().SetPosition(position);
        renderer->Object().SetLocalScale({scale, 1});
        return renderer;
    };
    const Ref<SpriteRenderer> flag = place({-5, 2, 0}, {2, 2});
    EXPECT_EQ(PixelAt({-5.5f, 2, 0}), Red);
    flag->flipX = true;
    EXPECT_EQ(PixelAt({-5.5f, 2, 0}).b, 255);

    const Ref<SpriteRenderer> strip = place({0, -2, 0}, {1, 1});
    strip->drawMode = SpriteDrawMode::Tiled;
    // Four copies, each 1 wide, fill x from -2 to 2. The first is red from -2 to -1.5 and blue up
    // to -1, hence the samples half a unit apart.
    strip->size = {4, 1};
    for (const float x : {-1.75f, -0.75f, 0.25f, 1.25f}) EXPECT_EQ(PixelAt({x, -2, 0}), Red) << x;
    for (const float x : {-1.25f, -0.25f, 0.75f, 1.75f}) EXPECT_EQ(PixelAt({x, -2, 0}).b, 255) << x;

    // The nearer one is drawn first; layer and order still put the farther one on top.
    const Ref<SpriteRenderer> near = place({4, 2, -1}, {2, 2}), far = place({4, 2, 1}, {2, 2});
    for (const Ref<SpriteRenderer>& sprite : {near, far})
        sprite->sprite = Sprite::Create(Texture::White(), {0.5f, 0.5f}, 1);
    near->color = Colors::Green;
    far->color = Colors::Red;
    // Within one layer the higher order wins, whatever the distance. Once the nearer sprite moves
    // to layer 1 below, not even an order of 999 outweighs the layer.
    far->sortingOrder = 999;
    EXPECT_EQ(PixelAt({3.5f, 2, 0}), Red);
    near->sortingLayer = 1;
    EXPECT_EQ(PixelAt({3.5f, 2, 0}).g, 255);
}

TEST_F(DrawingTest, AnOverlayCameraDrawsOverItsBase) {
    // Halfway between the camera and the line, so the base picture cannot show the line. Red can
    // then come from the overlay alone, which has to ignore the cube's depth.
    Place(Mesh::Cube(), Materials::Unlit(), {0, 0, -5});
    const Ref<Camera> overlay = RedLineOverlay({{-2, 0, 0}, {2, 0, 0}});
    EXPECT_NE(PixelAt({}), Red);
    camera->stack = {overlay};
    EXPECT_EQ(PixelAt({}), Red);
}

TEST_F(DrawingTest, LampsBloomAndAMirrorFloorShowsThem) {
    camera->postProcessing = true;
    camera->Object().SetPosition({0, 2, -10});
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Black, .emission = {3, 0, 0}}), {0, 2, 0}, Vector3(1.5f));
    // The cube's side is at x = 0.75, so this spot beside it is black except for glow.
    EXPECT_GT(PixelAt({1.2f, 2, 0}).r, 8);
    GraphicsSettings().bloom = false;
    EXPECT_LT(PixelAt({1.2f, 2, 0}).r, 3);

    const Ref<MeshRenderer> floor = Place(Mesh::Quad(), Materials::MirrorFloor(Colors::Black, 0.5f), {}, Vector3(30));
    floor->Object().SetEulerAngles({90, 0, 0});
    floor->Object().AddComponent<PlanarReflector>();
    // The lamp hangs at y = 2 above a floor at y = 0, so its mirror image appears at y = -2.
    // Looking toward that point meets the floor where the reflection should be; x = 4 meets it
    // beside the reflection.
    EXPECT_GT(PixelAt({0, -2, 0}).r, PixelAt({4, -2, 0}).r + 60);
}

TEST_F(DrawingTest, DentsAddUpInADamageMapAndARepairWipesThem) {
    const RenderTexturePtr damage = RenderTexture::Create(64, 64);
    const MaterialPtr brush = Materials::CarDent();
    // Each call is one more stroke. The map is first copied, because the brush needs the earlier
    // damage as input while it writes the new, and a texture should not be read and written in the
    // same pass.
    auto paint = [&] {
        const RenderTexturePtr before = Graphics::Temporary(64, 64);
        Graphics::Blit(damage, before);
        Graphics::Blit(before, damage, brush);
        return damage->ReadPixels();
    };
    // Coordinates run from 0 to 1 over the map, so (0.25, 0.75) of 64 pixels is pixel (16, 48),
    // and (48, 16) is a far corner the brush does not reach.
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
        // The same maps and switches go to all three materials, to turn on as many branches of
        // their shaders as possible at once. Exceptions logged on the way are caught by the
        // fixture's destructor.
        for (const char* map : {"_BaseMap", "_MainTex", "_DecalMap", "_DecalTexture", "_DirtMap", "_OcclusionMap"}) {
            material->SetTexture(map, Texture::White());
        }
        for (const char* value : {"_DecalMapEnable", "_ENABLE_COP_TEXTURE", "_WindShieldDamage"})
            material->SetFloat(value, 1);
        Place(Mesh::Sphere(), material, {0, 0, 2});
    }
    EXPECT_NE(PixelAt({}), Black);
}

TEST_F(DrawingTest, TheGamesOwnShadersCompileAtEveryQuality) {
    const char* shaders[] = {"license_plate", "hologram", "dial", "world_backdrop", "world_structure", "world_foliage"};
    for (const RenderQuality quality :
         {RenderQuality::Low, RenderQuality::Medium, RenderQuality::High, RenderQuality::Ultra}) {
        GraphicsSettings().quality = quality;
        for (const char* shader : shaders) Place(Mesh::Sphere(), Material::Create(shader), {0, 0, 2});
        Graphics::DrawFrame();
        // The spheres go at once, so the next quality draws just its own set.
        for (const Ref<Renderer> renderer : Renderer::All()) renderer->Object().DestroyNow();
    }
    EXPECT_THAT(log.Exceptions(), testing::IsEmpty());
}

TEST_F(DrawingTest, AValueComesFromTheRendererThenTheMaterialThenTheGlobals) {
    const MaterialPtr plain = Material::Create("unlit");
    const Ref<MeshRenderer> quad = Place(Mesh::Quad(), plain);
    EXPECT_EQ(PixelAt({}), (Color32{255, 255, 255, 255})) << "the shader's own default";
    ShaderGlobals().SetColor("_BaseColor", Colors::Green);
    EXPECT_EQ(PixelAt({}), (Color32{0, 255, 0, 255}));
    plain->SetColor("_BaseColor", Colors::Red);
    EXPECT_EQ(PixelAt({}), Red);
    quad->Properties().SetColor("_BaseColor", Colors::Blue);
    EXPECT_EQ(PixelAt({}), (Color32{0, 0, 255, 255}));
    // The globals are shared beyond this test, and a green left here would tint later materials
    // that set no colour. The checks above are non-fatal, so this line is reached even if one
    // fails.
    ShaderGlobals().Clear();
}

TEST_F(DrawingTest, EachMaterialSlotDrawsItsOwnPartWithItsOwnValues) {
    // Two squares side by side, each a part of its own, seen from -z.
    MeshData halves;
    for (const float left : {-2.f, 0.f}) {
        // Indices count from the start of the whole vertex list, so each square begins at the
        // number of vertices already there: the second uses 4, 5, 6 and 4, 6, 7.
        const auto first = static_cast<uint32_t>(halves.positions.size());
        for (const Vector2& corner : {Vector2(0, -1), Vector2(0, 1), Vector2(2, 1), Vector2(2, -1)})
            halves.positions.emplace_back(left + corner.x, corner.y, 0);
        halves.subMeshes.push_back({first, first + 1, first + 2, first, first + 2, first + 3});
    }
    const Ref<MeshRenderer> sign = Place(Mesh::Create(std::move(halves)), red);
    sign->materials = {red, Materials::Unlit(Colors::Blue)};
    EXPECT_EQ(PixelAt({-1, 0, 0}), Red);
    EXPECT_EQ(PixelAt({1, 0, 0}).b, 255);
    sign->Properties(1).SetColor("_BaseColor", Colors::Green);
    EXPECT_EQ(PixelAt({-1, 0, 0}), Red) << "the other slot keeps its values";
    EXPECT_EQ(PixelAt({1, 0, 0}).g, 255);
}

TEST_F(DrawingTest, ATextureOffsetAndScaleMoveThePicture) {
    const TexturePtr halves = TexturePainter(2, 1, Colors::Red)
                                  .Box({1, 0, 1, 1}, Colors::Blue)
                                  .ToTexture({.wrap = TextureWrap::Repeat, .filter = TextureFilter::Nearest});
    const Ref<MeshRenderer> belt = Place(Mesh::Quad(), Materials::Unlit(Colors::White, halves), {}, Vector3(4));
    const Vector3 left{-1.5f, 0, 0}, right{1.5f, 0, 0};
    EXPECT_EQ(PixelAt(left), Red);
    // On a quad 4 wide, x = -1.5 is at 0.125 of the picture and moves to 0.625, the blue half. On
    // the right 0.875 becomes 1.375, which wraps to 0.375 and is red, so the texture must repeat.
    belt->Properties().SetTextureOffset("_BaseMap", {0.5f, 0});
    EXPECT_EQ(PixelAt(left).b, 255);
    EXPECT_EQ(PixelAt(right), Red);
    belt->Properties().SetTextureScale("_BaseMap", {2, 1});
    EXPECT_EQ(belt->Properties().GetTextureOffset("_BaseMap"), Vector2(0.5f, 0)) << "each keeps the other";
    // Scale and offset together: 0.375 * 2 + 0.5 = 1.25, which wraps to 0.25, in the red half. Had
    // the offset been lost it would be 0.75 and blue.
    EXPECT_EQ(PixelAt({-0.5f, 0, 0}), Red);
}

TEST_F(DrawingTest, AFloatArrayChoosesThePlatesGlyphs) {
    // An atlas of ten by ten glyphs in which only glyph 3 has ink.
    Bitmap atlas(10, 10, {0, 0, 0, 0});
    // One pixel stands for each glyph, so column 3 of the first row is glyph 3. Ink is black with
    // full alpha, and the other glyphs are transparent.
    atlas.At(3, 0) = {0, 0, 0, 255};
    const MaterialPtr plate = Material::Create("license_plate");
    plate->SetTexture("_GlyphAtlas", Texture::Create(atlas, {.filter = TextureFilter::Nearest}));
    plate->SetFloat("_CharacterCount", 1);
    const Ref<MeshRenderer> quad = Place(Mesh::Quad(), plate, {}, Vector3(4));
    // The one character stands in the middle of the field beside the band.
    const Vector3 middle{4 * (0.56f - 0.5f), 0, 0};
    const float inked[] = {3, 0, 0, 0, 0, 0, 0, 0}, blank[] = {5, 0, 0, 0, 0, 0, 0, 0};
    quad->Properties().SetFloatArray("_CustomFloatArray", inked);
    const int withInk = Brightness(PixelAt(middle));
    quad->Properties().SetFloatArray("_CustomFloatArray", blank);
    // The ink is dark, so the plate is brighter where the glyph is blank.
    EXPECT_GT(Brightness(PixelAt(middle)), withInk + 40);
}

TEST_F(DrawingTest, AFullScreenPassSeesTheBlendedSurfacesAndCanRepaintThePicture) {
    Place(Mesh::Quad(), Materials::Unlit(Colors::Red, {}, BlendMode::Alpha), {}, Vector3(4));
    const TexturePtr green = TexturePainter(4, 4, Colors::Green).ToTexture();
    Owner pass;
    std::vector<Color32> seen;
    Camera::AfterTransparents().Add(&pass, [&](const CameraPicture& picture) {
        // The picture is read before it is painted over, since it should still show the blended
        // quad.
        const Bitmap before = picture.color->ReadPixels();
        seen.push_back(before.At(before.width / 2, before.height / 2));
        Graphics::Blit(green, picture.color);
    });
    EXPECT_EQ(PixelAt({}), (Color32{0, 255, 0, 255}));
    // One entry proves that the pass ran once for the one picture PixelAt took, and red that the
    // transparent quad was already in it.
    EXPECT_EQ(seen, std::vector{Red});
}

TEST_F(DrawingTest, AFullScreenPassCanHandOverThePictureItDrewAndTheStackDrawsOnInIt) {
    Place(Mesh::Quad(), red, {-3, 0, 0});
    const Ref<Camera> overlay = RedLineOverlay({{2, 0, 0}, {4, 0, 0}});
    camera->stack = {overlay};
    const TexturePtr green = TexturePainter(4, 4, Colors::Green).ToTexture();
    Owner pass;
    Camera::AfterTransparents().Add(&pass, [&](const CameraPicture& picture) {
        // The pass is also called for the overlay. Painting there too would cover the line that
        // this test expects on top.
        if (picture.camera.isOverlay) return;
        // Made in the picture's own size because SwapPictures refuses a mismatch, as the last
        // check shows with 4 by 4 against 4 by 8.
        const RenderTexturePtr painted = Graphics::Temporary(picture.color->Width(), picture.color->Height());
        Graphics::Blit(green, painted);
        EXPECT_TRUE(picture.color->SwapPictures(*painted));
    });
    // Again on the next frames, which draw into the pictures as the last one left them.
    const auto at = [&](const Bitmap& picture, Vector3 world) {
        const Vector3 point = camera->WorldToScreenPoint(world);
        return picture.At(int(point.x), int(point.y));
    };
    for (int frame = 0; frame < 3; ++frame) {
        const Bitmap picture = Graphics::Screenshot();
        EXPECT_EQ(at(picture, {-3, 0, 0}), (Color32{0, 255, 0, 255})) << "the pass's picture stands for the scene";
        EXPECT_EQ(at(picture, {3, 0, 0}), Red) << "the overlay draws over the pass's picture";
    }
    EXPECT_FALSE(RenderTexture::Create(4, 4)->SwapPictures(*RenderTexture::Create(4, 8)));
}

TEST_F(DrawingTest, ThingsSideBySideKeepTheirOwnPicturesWhileOneIsSentAsItIsDrawn) {
    // The pictures are sent in the middle of the pass that first draws them, and the two red things share theirs.
    const TexturePtr redPicture = TexturePainter(4, 4, Colors::Red).ToTexture();
    const TexturePtr bluePicture = TexturePainter(4, 4, Colors::Blue).ToTexture();
    for (const auto& [x, picture] : {std::pair{-3.f, redPicture}, {0.f, bluePicture}, {3.f, redPicture}})
        Place(Mesh::Quad(), Materials::Flat(picture), {x, 0, 0});
    // All three points come from a single screenshot. PixelAt would draw a frame for each, and the
    // pictures would already have been sent by the second.
    const auto colours = [&] {
        const Bitmap picture = Graphics::Screenshot();
        std::vector<Color32> seen;
        for (const float x : {-3.f, 0.f, 3.f}) {
            const Vector3 point = camera->WorldToScreenPoint({x, 0, 0});
            seen.push_back(picture.At(int(point.x), int(point.y)));
        }
        return seen;
    };
    const Color32 blue{0, 0, 255, 255}, green{0, 255, 0, 255};
    EXPECT_EQ(colours(), (std::vector{Red, blue, Red}));
    EXPECT_EQ(colours(), (std::vector{Red, blue, Red})) << "with every picture sent already";
    bluePicture->SetPixels(Bitmap(4, 4, green));
    EXPECT_EQ(colours(), (std::vector{Red, green, Red})) << "sent again in the middle of the pass";
}

TEST_F(DrawingTest, AReleasedTextureIsSafeToDraw) {
    const TexturePtr picture = TexturePainter(4, 4, Colors::Red).ToTexture();
    Place(Mesh::Quad(), Materials::Flat(picture));
    EXPECT_EQ(PixelAt({}), Red);
    // The material still refers to the picture, so the quad is drawn with a released texture. It
    // must come out black, and without an exception in the log.
    picture->Release();
    EXPECT_EQ(PixelAt({}), Black);
}

TEST_F(DrawingTest, APictureKeptOnlyOnTheCardStillDrawsReadsBackWholeAndTakesNewPixels) {
    // The blue square sits in one corner, so a copy read back flipped or at a smaller size would
    // not equal the original.
    const Bitmap painted = TexturePainter(256, 256, Colors::Red).Box({0, 0, 32, 32}, Colors::Blue).Finish();
    const TexturePtr picture = Texture::Create(painted, TextureSettings::Mipmapped().OnCardOnly());
    Place(Mesh::Quad(), Materials::Flat(picture));
    EXPECT_EQ(PixelAt({}), Red);
    EXPECT_EQ(picture->ReadPixels().pixels, painted.pixels) << "read back from the card at full size";
    // A new mipmap limit or quality is applied to what the card holds, with nothing to send again.
    GraphicsSettings().mipmapLimit = 1;
    GraphicsSettings().quality = RenderQuality::Low;
    EXPECT_EQ(PixelAt({}), Red);
    EXPECT_EQ(picture->ReadPixels().pixels, painted.pixels);
    // The new pixels come in another size, 8 by 8 in place of 256 by 256, so reading pixel (7, 7)
    // back also checks the last corner of the smaller picture.
    picture->SetPixels(Bitmap(8, 8, {0, 0, 255, 255}));
    EXPECT_EQ(PixelAt({}).b, 255);
    EXPECT_EQ(picture->ReadPixels().At(7, 7), (Color32{0, 0, 255, 255}));
}

TEST_F(DrawingTest, TheSceneBlurSoftensEdgesOnlyWhileOn) {
    camera->postProcessing = true;
    Place(Mesh::Quad(), Materials::Unlit(Colors::White), {-10, 0, 0}, Vector3(20));
    // The white quad ends at x = 0, which is column 160. Four pixels to the right is dark while
    // the edge is sharp and picks up white once it is blurred.
    const auto nearTheEdge = [&] { return Graphics::Screenshot().At(164, 90).r; };
    const int sharp = nearTheEdge();
    GraphicsSettings().sceneBlur = true;
    EXPECT_GT(nearTheEdge(), sharp + 30);
    GraphicsSettings().sceneBlur = false;
    EXPECT_EQ(nearTheEdge(), sharp);
}

TEST_F(DrawingTest, TheScenesEdgesAreSmoothedAndItsFlatPartsAndBordersKept) {
    camera->postProcessing = true;
    // These effects change levels across the picture or toward its borders, and would upset both
    // the count of grey pixels and the exact values below.
    GraphicsSettings().colorTable = GraphicsSettings().vignette = GraphicsSettings().bloom = false;
    const Ref<MeshRenderer> quad = Place(Mesh::Quad(), Materials::Unlit(Colors::White), {}, Vector3(6));
    quad->Object().SetEulerAngles({0, 0, 30});
    const Bitmap picture = Graphics::Screenshot();
    int between = 0;
    for (int y = 0; y < picture.height; ++y) {
        // Adds one for each pixel that is neither nearly black nor nearly white, which here means
        // a smoothed edge.
        for (int x = 0; x < picture.width; ++x) between += picture.At(x, y).r > 20 && picture.At(x, y).r < 235;
    }
    // Without smoothing a slanted edge steps straight from black to white.
    EXPECT_GT(between, 40);
    EXPECT_EQ(picture.At(160, 90).r, 255);
    // The four outermost pixels must stay black, which catches a filter that reads wrongly past
    // the border.
    for (const auto [x, y] : {std::pair{0, 0}, {319, 179}, {0, 179}, {319, 0}}) EXPECT_EQ(picture.At(x, y).r, 0);
}

TEST_F(DrawingTest, TheSceneIsGradedOnceWithOrWithoutBloomAndALooksOwnTableComesFirst) {
    camera->postProcessing = true;
    GraphicsSettings().vignette = false;
    Place(Mesh::Quad(), Materials::Unlit({0.2f, 0.3f, 0.4f, 1}), {}, Vector3(30));
    const auto middle = [] { return Graphics::Screenshot().At(160, 90); };
    const auto expectNear = [](Color32 actual, Color32 expected) {
        EXPECT_NEAR(actual.r, expected.r, 1);
        EXPECT_NEAR(actual.g, expected.g, 1);
        EXPECT_NEAR(actual.b, expected.b, 1);
    };
    GraphicsSettings().colorTable = false;
    const Color32 ungraded = middle();
    GraphicsSettings().colorTable = true;
    // Bloom or not, the colours are graded once.
    const Color32 withBloom = middle();
    // Makes sure the default table visibly changes this colour; otherwise the comparison that
    // follows would hold even if nothing were graded.
    EXPECT_GT(std::abs(withBloom.b - ungraded.b) + std::abs(withBloom.r - ungraded.r), 4);
    GraphicsSettings().bloom = false;
    expectNear(middle(), withBloom);

    const Ref<SceneLighting> look = camera->Object().AddComponent<SceneLighting>();
    look->isPrivate = true;
    // This table turns any colour into red, so there is no doubt which table was used, or whether
    // one was.
    look->settings.colorTable = Texture::Create(Bitmap(256, 16, Red));
    camera->lighting = look;
    expectNear(middle(), Red);
    GraphicsSettings().bloom = true;
    expectNear(middle(), Red);
}

TEST_F(DrawingTest, TheBackdropIsABlurredCopyOfTheScreen) {
    Place(Mesh::Quad(), red, {-10, 0, 0}, Vector3(20));
    BlurSource blur;
    Owner canvas;
    Graphics::OverlayDrawing().Add(&canvas, [&] { blur.Capture(); });
    Graphics::DrawFrame();
    const Bitmap picture = blur.Picture()->ReadPixels();
    // Far from the edge the blur has only red to mix. In the middle, where red meets black, it
    // must give something in between, with a wide margin because the exact mix depends on the
    // blur.
    EXPECT_EQ(picture.At(2, 10), Red);
    EXPECT_NEAR(picture.At(picture.width / 2, 10).r, 110, 60);
}

TEST_F(DrawingTest, AReadiedSceneCompilesNothingMoreWhenTheCameraTurnsAPassRunsOrACarCrashes) {
    const Ref<SceneLighting> lighting = SceneObject::Create("Light")->AddComponent<SceneLighting>();
    lighting->settings.sunElevation = 45;
    Place(Mesh::Cube(), Materials::Lit({.color = Colors::Grey}), {0, -1, 0}, {30, 0.2f, 30});
    Place(Mesh::Cube(), Materials::Lit({.smoothness = 0.3f, .twoSided = true}), {0, 0, 0});
    // Behind the camera, and a look that nothing else here has.
    Place(Mesh::Sphere(), Materials::Lit({.emission = {1, 0, 0, 1}, .cutoff = 0.4f, .twoSided = true}), {0, 0, -30});
    const MaterialPtr paint = Material::Create("car_paint"), glass = Material::Create("car_glass");
    Place(Mesh::Cube(), paint, {2, 0, 0});
    Place(Mesh::Cube(), glass, {-2, 0, 0});
    const MaterialPtr pass = Material::Create("blur");
    pass->SetFloat("_Threshold", 0.7f);
    pass->SetFloat("_Knee", 0.3f);

    Graphics::PrepareScene();
    // Turning round brings the sphere at z = -30 into view. Its material was not drawn before, so
    // the count stays at zero only if PrepareScene also covered what was out of sight.
    camera->Object().SetPose({0, 0, -10}, Euler(0, 180, 0));
    Graphics::DrawFrame();
    Graphics::Blit(Texture::White(), Graphics::Temporary(8, 8), pass);
    EXPECT_EQ(Graphics::ProgramsCompiledSincePrepared(), 0);

    // A car drawn unharmed until then gets its damage map and its cracked glass.
    paint->SetTexture("_DirtMap", Texture::White());
    glass->SetFloat("_WindShieldDamage", 0.5f);
    Graphics::DrawFrame();
    EXPECT_EQ(Graphics::ProgramsCompiledSincePrepared(), 0);

    // What comes after the loading screen is counted.
    Place(Mesh::Cube(), Materials::Lit({.metallic = 0.7f, .emission = {0, 0, 1, 1}, .cutoff = 0.2f}), {0, 0, -20});
    Graphics::DrawFrame();
    // Shows that the counter works, so the zeros above mean something: this mix of features did
    // not exist when the scene was prepared.
    EXPECT_GT(Graphics::ProgramsCompiledSincePrepared(), 0);
}

TEST_F(DrawingTest, WhatIsSentAheadCostsPlayNoUploadAndWhatIsNotIsCounted) {
    // Too big to be sent while the loading screen shows, unless it is in sight.
    const auto bigQuad = [] {
        MeshData data = *Mesh::Quad();
        // Repeats the last vertex up to 4000. No triangle uses the added ones, so the mesh looks
        // like a plain quad and merely weighs more. The lists must stay equally long, which is why
        // uv is padded as well.
        for (auto* list : {&data.positions, &data.normals}) list->resize(4000, list->back());
        data.uv.resize(4000, data.uv.back());
        return Mesh::Create(std::move(data));
    };
    // A copy of its own, so it cannot already have been sent as the shared quad.
    Place(Mesh::Quad()->Copy(), red);
    Place(bigQuad(), red, {0, 0, -30});
    Graphics::PrepareScene();
    EXPECT_EQ(Graphics::UploadsSincePrepared(), 0);

    // Streamed in during play, and sent ahead with its picture before it is first drawn.
    const Ref<MeshRenderer> streamed =
        Place(bigQuad(), Materials::Unlit(Colors::White, Texture::Create(Bitmap(8, 8, {0, 255, 0, 255}))), {2, 0, 0});
    Graphics::UploadAhead(streamed->Object());
    // Rebuilt as it is drawn, as a particle system's mesh is: nothing could have sent it ahead.
    const MeshPtr rebuilt = Mesh::Create();
    rebuilt->Replace(*Mesh::Quad());
    Place(rebuilt, red, {-2, 0, 0});
    Graphics::DrawFrame();
    EXPECT_EQ(PixelAt({2, 0, 0}).g, 255);
    EXPECT_EQ(Graphics::UploadsSincePrepared(), 0);

    camera->Object().SetPose({0, 0, -10}, Euler(0, 180, 0));
    Graphics::DrawFrame();
    // The one upload is the big quad at z = -30, too large to send ahead and out of sight until
    // the camera turned.
    EXPECT_EQ(Graphics::UploadsSincePrepared(), 1);
}

}  // namespace
}  // namespace NORV
