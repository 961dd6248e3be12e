/*
 * Builds the showroom's hall from procedural meshes, all under the one scene object it is given.
 * BuildShowroomHall sets the light first, then adds the floor and the walls around the origin.
 * Walls, panes, lamps and texture coordinates follow one division of the circle into bays, and the
 * painted dusk is spread once round that circle through the panes.
 */
#include "content/car/showroom.h"

#include "platform/base/curve.h"
#include "platform/render/lighting.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"
#include "platform/render/renderer.h"
#include "platform/render/texture_painter.h"

namespace NORV::Velkor {
namespace {

constexpr float HallHeight = 6;
constexpr int Bays = 24;
constexpr float ArchHalfWidth = 1.3f;
constexpr float ArchSpring = 2.3f;
constexpr float ArchSill = 0.35f;
constexpr float TurntableRadius = 3.5f;
constexpr Color WallColor = Color::Hex(0x23272F);
constexpr Color WarmLight = Color::Hex(0xE08A20);
constexpr Color CoolLight = Color::Hex(0xDDE8FF);

/// A pointed arch in the xy plane, from its left foot over the top to its right foot.
std::vector<Vector3> ArchOutline() {
    constexpr int Steps = 8;
    constexpr float Radius = ArchHalfWidth * 1.5f;
    // The angle at which an arc from one side reaches the middle: acos(1 - 1.3 / 1.95), about 70.5
    // degrees. That puts the tip at 2.3 + 1.95 * 0.943, about 4.14, well under the ceiling.
    const float sweep = std::acos(1 - ArchHalfWidth / Radius);
    std::vector<Vector3> outline{{-ArchHalfWidth, ArchSill, 0}};
    for (int i = -Steps; i <= Steps; ++i) {
        const float angle = sweep * (Steps - std::abs(i)) / Steps;
        outline.emplace_back(Sign(i) * (ArchHalfWidth - Radius * (1 - std::cos(angle))),
                             ArchSpring + Radius * std::sin(angle), 0);
    }
    outline.emplace_back(ArchHalfWidth, ArchSill, 0);
    return outline;
}

/// Dusk over the dunes, as it shows through the arches; it wraps once round the hall.
TexturePtr PaintDusk() {
    const Gradient sky{{0.2f, Color::Hex(0xC9702E)},
                       {0.36f, Color::Hex(0x74404A)},
                       {0.6f, Color::Hex(0x272A48)},
                       {1, Color::Hex(0x10131F)}};
    return TexturePainter(2048, 256)
        .Shade([&](Vector2 uv, Color) {
            Color color = sky.Evaluate(uv.y);
            for (int ridge = 0; ridge < 3; ++ridge) {
                const float crest =
                    0.22f - 0.055f * ridge + 0.13f * TilingNoise({uv.x, 0.3f * ridge}, 22 - 4 * ridge, 1, ridge);
                const Color sand = Lerp(Color::Hex(0x633A30), Color::Hex(0x1C1619), ridge / 2.f);
                // Later ridges are darker and laid over the earlier ones. The factor 200 lets the
                // sand take over within 0.005 of the height, about 1.3 of the 256 rows, so the
                // crest is sharp.
                color = Lerp(color, sand, (crest - uv.y) * 200);
            }
            return color;
        })
        .ToTexture(TextureSettings::Tiling());
}

void AddGlow(SceneObject& hall, const char* name, MeshBuilder& shape, MaterialPtr material) {
    AddMesh(*hall.CreateChild(name), shape.Build(name), std::move(material))->castShadows = false;
}

void AddWalls(SceneObject& hall) {
    const std::vector<Vector3> arch = ArchOutline();
    // The bays are sides of a polygon drawn around the radius, so that neighbours meet at the
    // corners: 30 * tan(7.5 degrees) is about 3.95.
    const float bayWidth = 2 * ShowroomRadius * std::tan(Pi / Bays);
    MeshBuilder walls;
    MeshBuilder windows;
    MeshBuilder lights;
    for (int bay = 0; bay < Bays; ++bay) {
        const Vector3 turn{0, 360.f * bay / Bays, 0};
        const Vector3 foot = Euler(turn) * Axis::Forward * ShowroomRadius;
        // In a bay's frame z points outwards. The wall is solid and begins at z = 0.05, so the
        // panes at z = 0 lie in front of it, not in holes.
        walls.At(foot, turn).SetColor(WallColor).Box({0, HallHeight / 2, 0.15f}, {bayWidth, HallHeight, 0.2f});
        // These shapes keep the bay's frame from the line above. Each bay adds only one corner
        // pillar; its neighbour supplies the other.
        walls.Box({bayWidth / 2, HallHeight / 2, -0.1f}, {0.7f, HallHeight, 0.5f}, 0.05f).Tube(arch, 0.09f, 6);
        windows.At(foot, turn).Polygon(arch);
        lights.At(foot, turn).SetColor(CoolLight).Box({bayWidth / 2, 2.6f, -0.36f}, {0.05f, 4.2f, 0.02f});
        lights.SetColor(WarmLight).Box({0, 0.1f, 0}, {bayWidth - 0.7f, 0.025f, 0.04f});
    }
    walls.At().Cylinder({0, HallHeight, 0}, {0, HallHeight + 0.1f, 0}, ShowroomRadius + 1, ShowroomRadius + 1, Bays);
    for (int strip = -2; strip <= 2; ++strip) {
        lights.At().SetColor(CoolLight).Box({strip * 2.2f, HallHeight - 0.1f, 0}, {0.3f, 0.05f, 11});
    }

    MeshData& view = windows.Data();
    view.uv.resize(view.positions.size());
    for (size_t i = 0; i < view.positions.size(); ++i) {
        // The panes were added bay by bay with equal vertex counts, so the index alone gives the
        // bay. Turning the vertex back by the bay's angle leaves its sideways place in x.
        const int bay = static_cast<int>(i * Bays / view.positions.size());
        const Vector3 inBay = Euler(0, -360.f * bay / Bays, 0) * view.positions[i];
        // Bay 0 begins left of zero, at about -0.33 / 24, so the dusk texture has to tile.
        view.uv[i] = {(bay + inBay.x / bayWidth) / Bays, inBay.y / 4.5f};
    }
    AddGlow(hall, "Walls", walls, Materials::Lit());
    AddGlow(hall, "Windows", windows, Materials::Unlit(Colors::White, PaintDusk()));
    AddGlow(hall, "StripLights", lights, Materials::Unlit({1.35f, 1.35f, 1.35f}));
}

void AddFloor(SceneObject& hall) {
    // A pool of light under the car that fades toward the walls.
    MeshBuilder floor;
    floor.Lathe(std::array<Vector2, 5>{{{ShowroomRadius + 1, 0}, {8, 0}, {5, 0}, {2.5f, 0}, {0, 0}}}, 48);
    MeshData& data = floor.Data();
    for (size_t i = 0; i < data.positions.size(); ++i) {
        // Colours exist only at the profile's radii: the blend is 0 at the centre, about 0.39 at 5
        // and 1 at the rim.
        const float distance = glm::smoothstep(2.f, 9.f, Length(data.positions[i]));
        data.colors.at(i) = ToColor32(Lerp(Color::Hex(0x4C5058), Color::Hex(0x191B21), distance));
    }
    const Ref<SceneObject> object = hall.CreateChild("Floor");
    AddMesh(*object, floor.Build("Floor"), Materials::MirrorFloor(Colors::White, 0.3f))->castShadows = false;
    object->AddComponent<PlanarReflector>();

    MeshBuilder ring;
    ring.Lathe(std::array<Vector2, 2>{{{TurntableRadius + 0.025f, 0.004f}, {TurntableRadius, 0.004f}}}, 96);
    AddGlow(hall, "Turntable", ring, Materials::Unlit(WarmLight));
}

}  // namespace

void BuildShowroomHall(SceneObject& hall) {
    // The preset is assigned first; the lines below then change single values in the component's
    // own settings.
    LightingSettings& light = hall.AddComponent<SceneLighting>()->settings = LightingSettings::Showroom();
    // The key light comes from the side that the cameras favour, and the floor throws some of it back onto the flanks.
    light.sunHeading = -55;
    light.sunElevation = 56;
    light.sunIntensity = 1.15f;
    light.ambientGround = Color::Hex(0x74747C);
    AddFloor(hall);
    AddWalls(hall);
}

}  // namespace NORV::Velkor
