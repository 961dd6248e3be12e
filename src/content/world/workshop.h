#pragma once

/// Builds structures: what they look like, for world_structure.glsl, and what a car hits.

#include "content/world/map_design.h"
#include "content/world/world_textures.h"
#include "platform/base/random.h"
#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {

/// The material slots of a structure's mesh.
enum StructureSlot { WallSlot, SignSlot };

class Workshop {
public:
    static constexpr float StoreyHeight = 3.4f;

    /// What follows stands here and faces that way, which is its +z.
    void StandAt(Vector2 position, float heading = 0);

    /// A box that is seen and hit. Like the others here, it is given by the middle of its underside.
    void Solid(Vector3 base, Vector3 size, Color color);
    /// A box that is only seen.
    void Trim(Vector3 base, Vector3 size, Color color);
    /// A box that is only hit.
    void Obstacle(Vector3 base, Vector3 size);

    /// Seen from the side on which `left` is on the left.
    void Wall(Vector3 left, Vector3 right, float height, Facade facade, int storeys = 1, float bayWidth = StoreyHeight);
    /// Four walls, in the pen's colour.
    void Walls(Vector3 base, Vector3 size, Facade facade, int storeys = 1);
    void Floor(Vector3 center, Vector2 size, Facade facade = Facade::Plain);
    /// A board that faces +z, with one of the signs of that kind.
    void Sign(Vector3 center, float width, SignKind kind);

    MeshBuilder look;
    MeshBuilder concrete;
    MeshBuilder metal;
    RandomGenerator random{0};
};

/// The texture coordinates of so many bays and storeys of a facade.
Rect FacadeUv(Facade facade, float bays, float storeys);

}  // namespace NORV::Velkor
