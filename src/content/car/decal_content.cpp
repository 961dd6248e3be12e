/*
 * Paints the decals' pictures in code and sets up the canvas on which they are laid. Keys tie the
 * parts together: GameCatalogue writes a key into each category and decal, and
 * RegisterDecalContent registers the makers that turn such keys into sprites and textures.
 * SetUpDecalManager stores the catalogue and the two canvas keys in the shared decal data and
 * gives the manager its start positions. BuildDecalPaintSystem builds the layers, cursors and
 * camera under an object that should be inactive until it is finished.
 */
#include "content/car/decal_content.h"

#include <cmath>

#include "car/decals/car_decal_manager.h"
#include "car/decals/data/decal_canvas.h"
#include "car/decals/paint_canvas.h"
#include "car/decals/paint_system_controller.h"
#include "platform/base/json.h"
#include "platform/canvas/text/text_raster.h"
#include "platform/render/graphics.h"
#include "platform/render/texture_painter.h"
#include "platform/scene/catalogue.h"
#include "platform/scene/layers.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {
namespace {

// The shapes below are drawn in these pixels, many with literal coordinates such as 216 or 252, so
// another size would leave them off centre or cut off.
constexpr int PictureSize = 256;
constexpr float Mid = PictureSize / 2.f;
/// A picture spans 1.6 canvas units, about a fifth of a car's side.
constexpr float PicturePixelsPerUnit = 160;
constexpr Color Ink = Colors::White;
constexpr Color Shade = Color{0.78f, 0.78f, 0.8f, 1};

// The makers are registered for these prefixes with a wildcard. Neither prefix begins with the
// other, so a key matches one maker at most.
constexpr char SpritePrefix[] = "Decals/";
constexpr char IconPrefix[] = "DecalIcons/";
// The two canvas keys are registered as they stand, without a wildcard, and the same constants go
// into the decal data.
constexpr char BodyCanvasKey[] = "DecalCanvas/Body";
constexpr char WindowCanvasKey[] = "DecalCanvas/Window";

// The first corner lies on the +x side of the middle, moved round by `turn`. Four corners with a
// radius of 118 and a quarter turn give (128, 246), (10, 128), (128, 10) and (246, 128).
std::vector<Vector2> RegularPolygon(int corners, float radius, float turn = 0) {
    std::vector<Vector2> points;
    for (int i = 0; i < corners; ++i) {
        const float angle = turn + 2 * Pi * i / corners;
        points.push_back({Mid + radius * std::cos(angle), Mid + radius * std::sin(angle)});
    }
    return points;
}

// Outer and inner points alternate, beginning with a tip on the +y side. Five tips make ten points
// 36 degrees apart, the first at (128, 248) for an outer radius of 120.
std::vector<Vector2> StarPoints(int tips, float outer, float inner) {
    std::vector<Vector2> points;
    for (int i = 0; i < 2 * tips; ++i) {
        const float angle = Pi / 2 + Pi * i / tips;
        const float radius = i % 2 == 0 ? outer : inner;
        points.push_back({Mid + radius * std::cos(angle), Mid + radius * std::sin(angle)});
    }
    return points;
}

// The text's coverage becomes the alpha of white pixels, which keeps the edges of the digits
// smooth. The stamp is fitted into a box 8 pixels inside the picture, whatever the size of the
// rasterized text.
void Number(TexturePainter& painter, const std::string& digits) {
    const TextBitmap text =
        RasterizeText(digits, {.family = FontFamily::Heading, .size = 180, .bold = true, .italic = true});
    Bitmap picture(text.width, text.height);
    for (size_t i = 0; i < text.coverage.size(); ++i) picture.pixels[i] = {255, 255, 255, text.coverage[i]};
    painter.StampFitted(picture, {8, 8, PictureSize - 16.f, PictureSize - 16.f});
}

/// A wing of feathers that fan out from the root, pointing to +x when `side` is 1.
void Wing(TexturePainter& painter, float side) {
    for (int feather = 0; feather < 5; ++feather) {
        // In radians, from 0.25 for the first feather to 0.81 for the fifth.
        const float lift = 0.25f + 0.14f * feather;
        const Vector2 root{Mid + side * 12, Mid - 6};
        // The side multiplies x alone, so the two wings are mirror images. The feathers get
        // shorter and steeper: the first tip is about 109 across and 8 below the root, the last
        // about 50 across and 35 above.
        const Vector2 tip = root + Vector2{side * (112 - feather * 10) * std::cos(lift), 90 * std::sin(lift) - 30};
        painter.Line(root, tip, 22 - feather * 2.f, feather % 2 ? Shade : Ink);
    }
}

// Picks the drawing by the exact id, except for numbers, which are matched by their prefix. An id
// without a drawing of its own gets a plain disc, so a new catalogue entry still shows a picture.
TexturePainter PaintShape(const std::string& id) {
    TexturePainter painter(PictureSize, PictureSize);
    if (id == "Star") {
        const auto points = StarPoints(5, 120, 50);
        painter.Polygon(points, Ink);
    } else if (id == "Ring") {
        painter.Ring({Mid, Mid}, 100, 26, Ink).Ring({Mid, Mid}, 62, 8, Shade);
    } else if (id == "Chevron") {
        // The shaded chevron spans x from -10 to 140 and the inked one from 70 to 220, so the
        // order matters: the inked one lies on top where they overlap.
        for (const float shift : {-50.f, 30.f}) {
            const std::vector<Vector2> points{{40 + shift, 40},   {110 + shift, 40}, {190 + shift, Mid},
                                              {110 + shift, 216}, {40 + shift, 216}, {120 + shift, Mid}};
            painter.Polygon(points, shift < 0 ? Shade : Ink);
        }
    } else if (id == "Bolt") {
        const std::vector<Vector2> points{{150, 250}, {60, 120}, {118, 120}, {90, 6}, {196, 150}, {136, 150}};
        painter.Polygon(points, Ink);
    } else if (id == "Crescent") {
        painter.Circle({Mid, Mid}, 110, Ink).Circle({Mid + 44, Mid + 20}, 92, Colors::Clear, 1);
        // Cuts the bite out pixel by pixel. Its centre is about 48 from the disc's, so on the near
        // side it reaches 140, past the rim at 110, and opens the disc; on the far side it reaches
        // 44 and leaves a crescent about 66 thick.
        painter.Shade([](Vector2 uv, Color present) {
            // The callback gets coordinates from 0 to 1, and the shapes are measured in pixels.
            const Vector2 p = uv * float(PictureSize);
            return Length(p - Vector2{Mid + 44, Mid + 20}) < 92 ? Colors::Clear : present;
        });
    } else if (id == "Diamond") {
        const auto outer = RegularPolygon(4, 118, Pi / 2);
        const auto inner = RegularPolygon(4, 64, Pi / 2);
        painter.Polygon(outer, Ink).Polygon(inner, Shade);
    } else if (id == "Hexagon") {
        const auto outer = RegularPolygon(6, 118);
        const auto inner = RegularPolygon(6, 84);
        painter.Polygon(outer, Ink).Polygon(inner, Colors::Clear);
        // The hole is round. Its radius of 72 is just under the distance from the middle to the
        // inner hexagon's sides, 84 * cos 30° = 72.7, so it stays within them.
        painter.Shade([inner](Vector2 uv, Color present) {
            const Vector2 p = uv * float(PictureSize) - Vector2(Mid);
            return Length(p) < 72 ? Colors::Clear : present;
        });
    } else if (id == "Target") {
        painter.Ring({Mid, Mid}, 112, 16, Ink).Ring({Mid, Mid}, 72, 16, Ink).Circle({Mid, Mid}, 28, Ink);
        painter.Line({Mid, 4}, {Mid, 252}, 8, Shade).Line({4, Mid}, {252, Mid}, 8, Shade);
    } else if (id == "RacingStripes") {
        // The stripes cover y from 40 to 110 and from 146 to 216, which leaves a gap of 36 centred
        // on the middle.
        painter.Box({0, 40, 256, 70}, Ink).Box({0, 146, 256, 70}, Ink);
    } else if (id == "Checker") {
        for (int x = 0; x < 4; ++x) {
            for (int y = 0; y < 4; ++y) {
                if ((x + y) % 2 == 0) painter.Box({x * 64.f, y * 64.f, 64, 64}, Ink);
            }
        }
    } else if (id == "Zigzag") {
        // The ends lie 10 pixels outside the picture, so that the stroke is cut by its edges and
        // shows no line ends.
        const std::vector<Vector2> points{{-10, 90}, {64, 170}, {128, 90}, {192, 170}, {266, 90}};
        painter.Polyline(points, 40, Ink);
    } else if (id == "Hazard") {
        // The bands are 64 wide, 128 apart, and shift by 128 over the picture's height. The one at
        // -1 starts outside at x = -128 but ends between 0 and 64 at y = 256; without it that
        // corner would be empty.
        for (int band = -1; band < 3; ++band) {
            const float x = band * 128.f;
            const std::vector<Vector2> points{{x, 0}, {x + 64, 0}, {x + 192, 256}, {x + 128, 256}};
            painter.Polygon(points, Ink);
        }
    } else if (id == "SideFlash") {
        const std::vector<Vector2> points{{4, 110}, {252, 150}, {252, 170}, {120, 150}, {4, 136}};
        painter.Polygon(points, Ink);
        painter.Line({40, 100}, {220, 128}, 6, Shade);
    } else if (id == "Flame") {
        for (int tongue = 0; tongue < 5; ++tongue) {
            const float y = 40 + tongue * 44.f;
            std::vector<Vector2> points;
            for (int step = 0; step <= 12; ++step) {
                const float x = 8 + step * 20.f;
                // The tongue's index shifts the wave, so that neighbours do not run in step. The
                // swing shrinks towards the tip, from 16 at the first step to about 2 at the
                // twelfth.
                points.push_back({x, y + 16 * std::sin(step * 0.9f + tongue) * (1 - step / 14.f)});
            }
            painter.Polyline(points, 30 - tongue * 3.f - 0.f, tongue % 2 ? Shade : Ink);
        }
    } else if (id == "Swoosh") {
        std::vector<Vector2> points;
        for (int step = 0; step <= 24; ++step) {
            const float t = step / 24.f;
            // The sine runs from -0.6 to about 3.17 radians, so the line starts near y = 88,
            // climbs to 198 a little past its middle and comes back to about 126.
            points.push_back({10 + 236 * t, Mid + 70 * std::sin(t * Pi * 1.2f - 0.6f)});
        }
        painter.Polyline(points, 34, Ink);
    } else if (id == "Wings") {
        Wing(painter, 1);
        Wing(painter, -1);
        painter.Circle({Mid, Mid - 6}, 22, Ink);
    } else if (id == "Claws") {
        for (int mark = 0; mark < 3; ++mark) {
            const float x = 70 + mark * 58.f;
            painter.Line({x - 30, 230}, {x + 30, 26}, 24 - mark * 2.f, Ink);
        }
    } else if (id == "Falcon") {
        Wing(painter, 1);
        Wing(painter, -1);
        const std::vector<Vector2> body{
            {Mid - 22, Mid + 30}, {Mid + 22, Mid + 30}, {Mid + 12, Mid - 90}, {Mid, Mid - 110}, {Mid - 12, Mid - 90}};
        painter.Polygon(body, Ink).Circle({Mid, Mid + 44}, 22, Ink);
        const std::vector<Vector2> beak{{Mid + 14, Mid + 50}, {Mid + 36, Mid + 36}, {Mid + 14, Mid + 36}};
        painter.Polygon(beak, Shade);
    } else if (id.starts_with("Number")) {
        // What follows the prefix is drawn as it is: "Number77" shows 77.
        Number(painter, id.substr(6));
    } else if (id == "TextDecal") {
        // The sample mixes Latin and Arabic letters, so the picture shows both scripts.
        const TextBitmap text = RasterizeText("Aa أب", {.family = FontFamily::Heading, .size = 120, .bold = true});
        Bitmap picture(text.width, text.height);
        for (size_t i = 0; i < text.coverage.size(); ++i) picture.pixels[i] = {255, 255, 255, text.coverage[i]};
        painter.StampFitted(picture, {8, 8, PictureSize - 16.f, PictureSize - 16.f});
    } else {
        painter.Circle({Mid, Mid}, 100, Ink);
    }
    return painter;
}

/// A key is "Decals/<category>/<decal>".
SpritePtr MakeDecalSprite(const std::string& key) {
    // A key without a slash is taken whole, because rfind then returns npos and adding 1 wraps it
    // round to 0.
    const std::string id = key.substr(key.rfind('/') + 1);
    TexturePainter painter = PaintShape(id);
    TexturePtr texture = painter.ToTexture();
    texture->name = id;
    return Sprite::Create(std::move(texture), {0.5f, 0.5f}, PicturePixelsPerUnit);
}

SpritePtr MakeCategoryIcon(const std::string& key) {
    const std::string category = key.substr(key.rfind('/') + 1);
    // A category is shown by one of its shapes, painted afresh. An unknown category falls through
    // to the text sample.
    const std::string decal = category == "Shapes"    ? "Star"
                              : category == "Stripes" ? "Checker"
                              : category == "Flames"  ? "Flame"
                              : category == "Numbers" ? "Number77"
                                                      : "TextDecal";
    TexturePainter painter = PaintShape(decal);
    return painter.ToSprite();
}

TexturePtr MakeCanvasTexture(const std::string& key) {
    // Both canvases are square and of the same size; the key gives the texture its name and
    // nothing else.
    const int size = DecalTextureSize();
    // A graphics card lays the decals into it. Where the processor stands in for one, it draws them faster itself.
    TexturePtr texture = Graphics::IsAvailable() && !Graphics::IsSoftware() ? RenderTexture::Create(size, size)
                                                                            : Texture::Create(Bitmap(size, size));
    texture->name = key;
    return texture;
}

/// The editor's half of the catalogue: which decals exist, and their pictures.
CarDecalConfig GameCatalogue() {
    CarDecalConfig catalogue = LoadTuning<CarDecalConfig>("tuning/decal_catalogue.json");
    for (DecalCategoryConfig& category : catalogue.decalCategories) {
        // These keys must fit the makers' prefixes. A decal "Checker" in a category "Stripes" gets
        // "Decals/Stripes/Checker", from which MakeDecalSprite reads back "Checker", and the
        // category gets "DecalIcons/Stripes".
        category.categotyIcon = IconPrefix + category.categoryId;
        for (DecalConfig& decal : category.decals) {
            decal.decalSprite = SpritePrefix + category.categoryId + "/" + decal.decalId;
            decal.decalCategoryId = category.categoryId;
        }
    }
    return catalogue;
}

}  // namespace

void RegisterDecalContent() {
    Catalogue::RegisterAsset<Sprite>(std::string(SpritePrefix) + "*", MakeDecalSprite);
    Catalogue::RegisterAsset<Sprite>(std::string(IconPrefix) + "*", MakeCategoryIcon);
    Catalogue::RegisterAsset<Texture>(BodyCanvasKey, MakeCanvasTexture);
    Catalogue::RegisterAsset<Texture>(WindowCanvasKey, MakeCanvasTexture);
}

void AddDecalManager(Scene& scene) {
    SetUpDecalManager(*scene.Add<CarDecalManager>());
}

void SetUpDecalManager(CarDecalManager& manager) {
    CarDecalData& data = *Asset<CarDecalData>();
    // Replaces the value inside the shared asset, so whoever holds the asset sees the catalogue
    // too.
    data.Value() = GameCatalogue();
    data.carBodyRenderTexture = BodyCanvasKey;
    data.carWindowRenderTexture = WindowCanvasKey;
    for (const DecalCameraMode side : {DecalCameraMode::Left, DecalCameraMode::Right, DecalCameraMode::Top,
                                       DecalCameraMode::Hood, DecalCameraMode::Back}) {
        // The body's and the windows' cursors start at the same place, the centre of that side's
        // area on the canvas.
        manager.paintCarInitPositionList[side] = Vector3(DecalCanvas::CanvasCentre(side), 0);
        manager.paintWindowInitPositionList[side] = Vector3(DecalCanvas::CanvasCentre(side), 0);
    }
}

void AddDecalPaintSystem(Scene& scene) {
    // Created inactive, so that its components are not running while their references are still
    // unset.
    const Ref<SceneObject> root = scene.CreateObject("PaintSystem", false);
    // Far below the showroom, where no garage camera looks.
    root->SetPosition({0, -5000, 0});
    BuildDecalPaintSystem(*root);
    // Must follow the build: activation is what announces the canvas, and by then the controller
    // has its references.
    root->SetActive(true);
}

void BuildDecalPaintSystem(SceneObject& root) {
    const int paintLayer = Layers::Named(DecalCanvas::PaintSystemLayer);
    // The layer is set on the root and again on each object created below, so that the whole
    // canvas lies on the paint layer.
    root.SetLayer(paintLayer);
    const auto child = [&](const char* name, bool active) {
        const Ref<SceneObject> object = root.CreateChild(name, active);
        object->SetLayer(paintLayer);
        return object;
    };
    const Ref<SceneObject> body = child("CarDecalLayer", true);
    // Starts hidden while the body's layer is shown.
    const Ref<SceneObject> window = child("WindowDecalLayer", false);
    const Ref<SceneObject> stripes = child("PresetDecals", false);
    const Ref<SceneObject> cursors = child("Cursors", true);
    // Cursors start inactive, under a parent that is active, so that each can be shown by itself.
    const auto cursor = [&](const char* name) {
        const Ref<SceneObject> object = cursors->CreateChild(name, false);
        object->SetLayer(paintLayer);
        return object;
    };
    const Ref<SpriteRenderer> brush = cursor("BrushCursor")->AddComponent<SpriteRenderer>();
    const Ref<SpriteRenderer> mirror = cursor("MirrorBrushCursor")->AddComponent<SpriteRenderer>();
    const Ref<SceneObject> textObject = cursor("TextCursor");
    textObject->SetLocalScale(Vector3(0.3f));
    const Ref<DecalTextRenderer> text = textObject->AddComponent<DecalTextRenderer>();
    text->color = Colors::Black;
    text->SetText("Sample Text");

    const Ref<SceneObject> cameraObject = child("CanvasCamera", true);
    const Ref<DecalCanvasCamera> camera = cameraObject->AddComponent<DecalCanvasCamera>();
    camera->scene = &root;
    camera->stripe = stripes->AddComponent<PaintStripeImage>();
    // The component is switched off but its object stays active, so that enabling the component is
    // enough to start it.
    camera->SetEnabled(false);

    const Ref<PaintSystemController> controller = root.AddComponent<PaintSystemController>();
    // The raw image is the same component as the camera's stripe, so the camera must have been
    // given its stripe before this.
    controller->references = {.windowDecalLayer = window,
                              .carDecalLayer = body,
                              .canvasCamera = camera,
                              .presetDecalsObject = stripes,
                              .rawImage = camera->stripe,
                              .textCursor = text,
                              .brushCursor = brush,
                              .mirrorBrushCursor = mirror};
    // A drag across a phone's screen moves a decal along the whole side; a pinch of a finger's width doubles it.
    controller->panSpeed = 0.008f;
    controller->pinchScaleSpeed = 0.006f;
    controller->scrollScaleSpeed = 0.1f;
    controller->minSpinAngle = 0.2f;
}

}  // namespace NORV::Velkor
