#include "content/world/map_pieces.h"

#include "car/data/car_layers.h"
#include "content/world/workshop.h"
#include "platform/base/noise.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/mesh_scatter.h"
#include "platform/render/piece_mesh_renderer.h"
#include "platform/render/sectioned_mesh_renderer.h"
#include "platform/scene/layers.h"
#include "world/terrain/terrain_material_helper.h"

namespace NORV::Velkor {
namespace {

/// Cells are drawn in chunks of this size, so that what is behind the camera or far away costs nothing.
constexpr float ChunkSize = 128;
constexpr float FarChunkSize = 1024;
/// As in world_sand.glsl.
constexpr float FineTerrainDistance = 500;
constexpr float FarTerrainDistance = 2600;
constexpr float StructureDistance = 720;
constexpr float PropDistance = 250;
constexpr float WallHeight = 400;
constexpr float PostHeight = 5;

/// The squares of that size that fill an area.
std::vector<Rect> Tiles(Rect area, float size) {
    std::vector<Rect> tiles;
    for (float x = area.x; x < area.Max().x; x += size) {
        for (float y = area.y; y < area.Max().y; y += size) tiles.push_back({x, y, size, size});
    }
    return tiles;
}

/// The lower edges count, and the upper ones do not, so that a point is in exactly one tile.
bool Holds(Rect area, Vector2 point) {
    return point.x >= area.x && point.y >= area.y && point.x < area.Max().x && point.y < area.Max().y;
}

/// The triangles of the terrain that the paving lies over are never seen, so they are not drawn; the car drives on
/// them all the same.
MeshPtr WithoutPavedOver(const Mesh& terrain, const RoadNetwork& roads) {
    // More than the paving's straight pieces stray from the road's curve, so that no sand shows at its edge.
    constexpr float Margin = 2;
    const MeshPtr seen = terrain.Copy();
    for (std::vector<uint32_t>& indices : seen->subMeshes) {
        std::vector<uint32_t> kept;
        for (size_t i = 0; i + 2 < indices.size(); i += 3) {
            const Vector2 a = OnGround(terrain.positions[indices[i]]), b = OnGround(terrain.positions[indices[i + 1]]),
                          c = OnGround(terrain.positions[indices[i + 2]]);
            const bool isCovered =
                std::ranges::all_of(std::array{a, b, c, (a + b) / 2.f, (b + c) / 2.f, (c + a) / 2.f, (a + b + c) / 3.f},
                                    [&](Vector2 point) { return roads.Covers(point, Margin); });
            if (!isCovered) kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
        indices = std::move(kept);
    }
    return seen;
}

/// The meshes of tiles column by column, every other column turned round, so that tiles next to each other in the list
/// also lie next to each other on the ground, at the ends of the columns too.
std::vector<MeshPtr> Serpentine(const std::vector<Rect>& tiles, std::vector<MeshPtr> meshes) {
    bool turned = false;
    for (size_t column = 0, end = 0; column < tiles.size(); column = end, turned = !turned) {
        for (end = column; end < tiles.size() && tiles[end].x == tiles[column].x;) ++end;
        if (turned) std::reverse(meshes.begin() + column, meshes.begin() + end);
    }
    return meshes;
}

CollisionMeshPtr CollisionOf(MeshBuilder& mesh) {
    return mesh.IsEmpty() ? nullptr : CollisionMesh::Create(*mesh.Build());
}

Ref<MeshCollider> AddCollider(SceneObject& parent, const CollisionMeshPtr& mesh, std::string tag,
                              int layer = Layers::Default) {
    if (!mesh) return {};
    const Ref<SceneObject> object = parent.CreateChild(tag);
    object->SetTag(std::move(tag));
    object->SetLayer(layer);
    return object->AddComponent<MeshCollider>(mesh);
}

/// A tile of terrain shows while its nearest edge is in reach, and then only its sections in sight.
Ref<MeshRenderer> AddGround(SceneObject& object, const MeshPtr& mesh, const MaterialPtr& material, float maxDistance) {
    const Ref<SectionedMeshRenderer> renderer = object.AddComponent<SectionedMeshRenderer>();
    renderer->mesh = mesh;
    renderer->SetMaterial(material);
    renderer->castShadows = false;
    renderer->maxDistance = maxDistance;
    return renderer;
}

ObjectBuilder PrepareBuilt(const MapPlanPtr& plan, const std::vector<PlannedStructure>& structures,
                           const std::vector<Rect>& chunks, float maxDistance) {
    Workshop shop;
    std::vector<MeshPtr> meshes;
    for (const Rect& chunk : chunks) {
        for (const PlannedStructure& structure : structures) {
            if (!Holds(chunk, structure.position)) continue;
            shop.random =
                RandomGenerator(static_cast<uint64_t>(CellNoise(structure.position.x, structure.position.y) * 1e9f));
            shop.StandAt(structure.position, structure.heading);
            structure.build(shop);
        }
        meshes.push_back(shop.look.IsEmpty() ? nullptr : shop.look.Build());
    }
    // The chunks come and go with distance one by one, but those in sight that follow each other in the list are drawn
    // in one call. Their shadows are cast chunk by chunk, since the one under the car needs none of the others.
    return [plan, pieces = JoinPieces(Serpentine(chunks, meshes), "Structures"), maxDistance,
            concrete = CollisionOf(shop.concrete), metal = CollisionOf(shop.metal)](SceneObject& object) {
        if (pieces.mesh) {
            const size_t slots = pieces.mesh->subMeshes.size() / pieces.bounds.size();
            for (const bool isShadow : {false, true}) {
                const Ref<PieceMeshRenderer> renderer = object.AddComponent<PieceMeshRenderer>();
                renderer->SetPieces(pieces);
                renderer->materials = {plan->art.structure, plan->art.signs};
                renderer->materials.resize(slots);
                renderer->maxDistance = maxDistance;
                renderer->castShadows = renderer->shadowsOnly = isShadow;
                renderer->joinsPieces = !isShadow;
            }
        }
        // Pavements are among the concrete, and a wheel on one grips as on the road.
        if (const auto walls = AddCollider(object, concrete, "Concrete"))
            walls->material = PhysicsMaterial::Named("AsphaltPhysics");
        AddCollider(object, metal, "Fence");
    };
}

std::vector<uint8_t> GroundIds(const Landscape& landscape, Rect cell) {
    const int texels = RoundToInt(cell.width / Landscape::Spacing);
    std::vector<uint8_t> ids;
    for (int y = 0; y <= texels; ++y) {
        for (int x = 0; x < texels - 1; ++x)
            ids.push_back(uint8_t(landscape.GroundAt(cell.Min() + Vector2(x, y) * Landscape::Spacing)));
    }
    return ids;
}

void AddProp(SceneObject& parent, const MapPlan& plan, const Placed<Prop>& prop) {
    const PropModel& model = plan.art.props[static_cast<int>(prop.kind)];
    const Ref<SceneObject> object = parent.CreateChild(model.mesh->name);
    object->SetLayer(Layers::Named("Props"));
    // Only what weighs as much as a car dents one.
    constexpr float HeavyMass = 1000;
    object->SetTag(model.mass < HeavyMass ? CarTags::IgnoreDamage : CarTags::Obstacle);
    object->SetLocalPose(AtHeight(prop.position, std::max(plan.landscape.Height(prop.position), 0.f)),
                         Euler(0, prop.heading, 0));
    const Ref<MeshRenderer> renderer = AddMesh(*object, model.mesh, plan.art.structure);
    if (!model.materials.empty()) renderer->materials = model.materials;
    renderer->maxDistance = PropDistance;
    object->AddComponent<RigidBody>(model.mass)->angularDamping = 0.6f;
    object->AddComponent<BoxCollider>(model.mesh->bounds.Size(), model.mesh->bounds.center);
    object->AddComponent<PhysicalProp>()->propsType = model.type;
}

}  // namespace

ObjectBuilder PrepareTerrain(const MapPlanPtr& plan, Rect cell) {
    std::vector<MeshPtr> chunks;
    MeshBuilder whole;
    for (const Rect& chunk : Tiles(cell, ChunkSize)) {
        const MeshPtr terrain = plan->landscape.BuildFineMesh(chunk);
        whole.Merge(*terrain);
        chunks.push_back(WithoutPavedOver(*terrain, plan->roads));
    }
    return [=, collision = CollisionOf(whole), ids = GroundIds(plan->landscape, cell)](SceneObject& object) {
        AddCollider(object, collision, "Terrain", Layers::Named(CarLayers::Ground));
        const Ref<TerrainMaterialHelper> piece = object.AddComponent<TerrainMaterialHelper>();
        for (const MeshPtr& chunk : chunks)
            piece->meshRenderers.push_back(AddGround(object, chunk, nullptr, FineTerrainDistance));
        piece->physicsIds = ids;
        piece->bounds = Bounds::FromSize(AtHeight(cell.Center()), AtHeight(cell.Size(), 2 * WallHeight));
        piece->textureCoordinateStart = (cell.Min() + float(plan->extent)) / Landscape::Spacing;
    };
}

ObjectBuilder PrepareStructures(const MapPlanPtr& plan, Rect area) {
    return PrepareBuilt(plan, plan->structures, Tiles(area, ChunkSize), StructureDistance);
}

ObjectBuilder PrepareFixtures(const MapPlanPtr& plan, Rect area) {
    std::vector<Placed<Fixture>> fixtures = plan->WildGrowthIn(area);
    std::ranges::copy_if(plan->fixtures, std::back_inserter(fixtures),
                         [&](const auto& fixture) { return Holds(area, fixture.position); });

    std::vector<std::vector<Matrix4>> placements(plan->art.fixtures.size());
    MeshBuilder posts;
    for (const Placed<Fixture>& fixture : fixtures) {
        const int kind = static_cast<int>(fixture.kind);
        const Vector3 foot = AtHeight(fixture.position, plan->landscape.Height(fixture.position));
        placements[kind].push_back(ComposeMatrix(foot, Euler(0, fixture.heading, 0), Vector3(fixture.scale)));
        const float radius = plan->art.fixtures[kind].solidRadius;
        if (radius <= 0) continue;
        const float height = fixture.kind == Fixture::Boulder ? radius : PostHeight;
        posts.SetPlacement(placements[kind].back())
            .Box(Axis::Up * (height / 2 - 0.5f), {1.7f * radius, height + 1, 1.7f * radius});
    }
    return [plan, placements, collision = CollisionOf(posts)](SceneObject& object) {
        for (size_t kind = 0; kind < placements.size(); ++kind) {
            if (placements[kind].empty()) continue;
            const FixtureModel& model = plan->art.fixtures[kind];
            const Ref<MeshScatter> scatter = object.AddComponent<MeshScatter>();
            scatter->mesh = model.mesh;
            scatter->farMesh = model.farMesh;
            scatter->farDistance = model.farDistance;
            scatter->maxDistance = model.maxDistance;
            scatter->SetMaterial(model.isFoliage ? plan->art.foliage : plan->art.structure);
            for (const Matrix4& placement : placements[kind]) scatter->Add(placement);
        }
        AddCollider(object, collision, "Metal");
    };
}

ObjectBuilder PrepareProps(const MapPlanPtr& plan, Rect area) {
    return [=](SceneObject& object) {
        for (const Placed<Prop>& prop : plan->props) {
            if (Holds(area, prop.position)) AddProp(object, *plan, prop);
        }
    };
}

ObjectBuilder PrepareBackbone(const MapPlanPtr& plan, const MeshPtr& paving) {
    const Vector2 reach(plan->extent + FarChunkSize);
    const std::vector<Rect> farChunks = Tiles(Rect::FromCorners(-reach, reach), FarChunkSize);
    std::vector<MeshPtr> farTerrain;
    for (const Rect& chunk : farChunks) farTerrain.push_back(plan->landscape.BuildCoarseMesh(chunk));
    const ObjectBuilder landmarks = PrepareBuilt(plan, plan->landmarks, farChunks, 0);

    return [=, road = CollisionMesh::Create(*paving)](SceneObject& object) {
        AddMesh(object, paving, plan->art.asphalt)->castShadows = false;
        AddCollider(object, road, "Road", Layers::Named(CarLayers::Ground))->material =
            PhysicsMaterial::Named("AsphaltPhysics");
        for (const MeshPtr& chunk : farTerrain)
            AddGround(object, chunk, plan->art.farSand, FarTerrainDistance)->receiveShadows = false;
        landmarks(*object.CreateChild("Landmarks"));

        constexpr float Thickness = 20;
        for (int side = 0; side < 4; ++side) {
            const Ref<SceneObject> wall = object.CreateChild("EdgeOfTheMap");
            wall->SetTag(CarTags::IgnoreDamage);
            wall->SetLocalEulerAngles({0, side * 90, 0});
            wall->AddComponent<BoxCollider>(Vector3(2 * plan->extent, 2 * WallHeight, Thickness),
                                            Axis::Forward * (plan->design.halfSize + Thickness / 2));
        }
    };
}

}  // namespace NORV::Velkor
