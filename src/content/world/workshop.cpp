/*
 * Turns walls, floors, boxes and signs into geometry in shared mesh builders. StandAt places all
 * the builders alike, and the shapes that follow are relative to that spot. Obstacle writes to
 * `concrete`, the visible shapes write to `look`, and Solid does both. The pen's colour carries
 * over from one call to the next, so Wall, Walls and Floor take whatever was set last.
 */
#include "content/world/workshop.h"

#include "platform/base/plane_geometry.h"

namespace NORV::Velkor {

Rect FacadeUv(Facade facade, float bays, float storeys) {
    constexpr float StripSpan = 100;  // see world_structure.glsl
    constexpr float Inset = 0.002f;
    // The strip number fills the hundreds of v: Shops, strip 4, with two storeys runs from 400.002
    // to 401.998. The inset keeps both ends off the whole numbers where another storey would
    // begin.
    return {0, static_cast<int>(facade) * StripSpan + Inset, bays, storeys - 2 * Inset};
}

void Workshop::StandAt(Vector2 position, float heading) {
    for (MeshBuilder* mesh : {&look, &concrete, &metal}) mesh->At(AtHeight(position), {0, heading, 0});
}

void Workshop::Solid(Vector3 base, Vector3 size, Color color) {
    Trim(base, size, color);
    Obstacle(base, size);
}

void Workshop::Trim(Vector3 base, Vector3 size, Color color) {
    look.SetColor(color);
    // A box that starts above 1 can be seen from below, so it is drawn whole; a lower one goes
    // without its underside.
    if (base.y > 1) {
        look.Box(base + Axis::Up * size.y / 2.f, size);
        return;
    }
    Walls(base, size, Facade::Plain);
    Floor(base + Axis::Up * size.y, OnGround(size));
}

void Workshop::Obstacle(Vector3 base, Vector3 size) {
    concrete.Box(base + Axis::Up * size.y / 2.f, size);
}

void Workshop::Wall(Vector3 left, Vector3 right, float height, Facade facade, int storeys, float bayWidth) {
    // Bays stay whole: 10 units at 3.4 a bay gives 3, and a wall of 1 unit still gets one.
    Rect uv = FacadeUv(facade, std::max(std::round(Distance(left, right) / bayWidth), 1.f), storeys);
    uv.x = random.Range(0, 4);
    look.Quad(left, left + Axis::Up * height, right + Axis::Up * height, right, uv);
}

void Workshop::Walls(Vector3 base, Vector3 size, Facade facade, int storeys) {
    const Vector3 x(size.x / 2, 0, 0), z(0, 0, size.z / 2);
    const Vector3 corners[] = {base - x - z, base + x - z, base + x + z, base - x + z};
    for (int side = 0; side < 4; ++side) Wall(corners[side], corners[(side + 1) % 4], size.y, facade, storeys);
}

void Workshop::Floor(Vector3 center, Vector2 size, Facade facade) {
    constexpr float TileSize = 2.4f;
    const Vector3 x(size.x / 2, 0, 0), z(0, 0, size.y / 2);
    const Vector2 tiles = facade == Facade::Plain ? Vector2(4, 1) : glm::ceil(size / TileSize);
    look.Quad(center - x - z, center - x + z, center + x + z, center + x - z, FacadeUv(facade, tiles.x, tiles.y));
}

void Workshop::Sign(Vector3 center, float width, SignKind kind) {
    constexpr float Thickness = 0.14f;
    std::vector<int> choices;
    for (int index = 0; index < std::ssize(SignDesigns()); ++index) {
        if (SignDesigns()[index].kind == kind) choices.push_back(index);
    }
    const Vector3 x(width / 2, 0, 0), y(0, width / SignAspect / 2, 0), front = center + Axis::Forward * Thickness;
    look.SetColor(Color::Hex(0x8D9094)).Quad(center - x - y, center - x + y, center + x + y, center + x - y);
    look.SetColor(Colors::White).SetSlot(SignSlot);
    look.Quad(front + x - y, front + x + y, front - x + y, front - x - y, SignUv(random.Pick(choices)));
    // Without this, the walls that follow would land in the sign material.
    look.SetSlot(WallSlot);
}

}  // namespace NORV::Velkor
