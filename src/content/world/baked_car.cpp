/*
 * Flattens a generated car into a body mesh and two wheel meshes that carry their colours in the
 * vertices and need just two materials. The constructor sends the generator's parts through Bake
 * into one mesh builder, then works out where the wheels go. That builder is used again for the
 * wheel, so Build has to leave it empty. Whole joins the pieces into a single mesh for cars whose
 * wheels need not turn.
 */
#include "content/world/baked_car.h"

#include "car/garage/data/car_tuning.h"
#include "content/car/car_roster.h"
#include "content/car/generator/car_generator.h"
#include "content/car/generator/wheel_generator.h"
#include "platform/render/material.h"
#include "platform/render/mesh_builder.h"

namespace NORV::Velkor {
namespace {

constexpr Color DarkGlass = Color::Hex(0x141A20);

// Works on a copy of the mesh data, so the generator's mesh stays as it was. The weights are
// percentages, matched to the blend shapes by position: a weight of 50 adds half of a shape's
// offset. There may be fewer weights than shapes, but not more, since at() throws. Normals are not
// reshaped.
void Bake(MeshBuilder& into, const CarMesh& part, Color paint, std::initializer_list<float> shapeWeights = {}) {
    MeshData data = *part.mesh;
    size_t shape = 0;
    for (const float weight : shapeWeights) {
        for (size_t i = 0; i < data.positions.size(); ++i)
            data.positions[i] += data.blendShapes.at(shape).offsets[i] * weight / 100.f;
        ++shape;
    }
    into.SetPlacement(ComposeMatrix(part.pose.position, part.pose.rotation, Vector3(1)));
    for (size_t slot = 0; slot < part.surfaces.size(); ++slot) {
        const CarSurface surface = part.surfaces[slot];
        // The tint multiplies the vertex colour, so white leaves the colours of the remaining
        // surfaces unchanged.
        const Color tint = surface == CarSurface::Paint   ? paint
                           : surface == CarSurface::Glass ? DarkGlass
                                                          : Colors::White;
        // The comparison serves as the slot number: matt surfaces go to 1 and the rest, glass
        // included, to 0. Materials() lists its materials in that order.
        into.SetSlot(surface == CarSurface::Matte);
        // Maps source vertices to new ones for this surface alone. A vertex shared by two surfaces
        // is added twice, as its tint and slot may differ, while one used by several triangles of
        // a surface is added once.
        std::map<uint32_t, uint32_t> copies;
        auto copyOf = [&](uint32_t vertex) {
            const auto [entry, isNew] = copies.try_emplace(vertex);
            if (isNew)
                entry->second = into.SetColor(tint * ToColor(data.colors[vertex]))
                                    .AddVertex(data.positions[vertex], data.normals[vertex]);
            return entry->second;
        };
        const std::vector<uint32_t>& indices = data.subMeshes[slot];
        // The order in which the three arguments are evaluated is unspecified, so vertex numbering
        // may vary, but the triangle's winding does not.
        for (size_t i = 0; i < indices.size(); i += 3)
            into.AddTriangle(copyOf(indices[i]), copyOf(indices[i + 1]), copyOf(indices[i + 2]));
    }
}

}  // namespace

BakedCar::BakedCar(const std::string& carId, Color paint, CarLodLevel level) {
    const CarRosterEntry& car = CarRoster::Get().Find(carId);
    const CarStyleBook& styles = CarRoster::Get().styles;
    const CarGenerator generator(car.design, styles, level);
    MeshBuilder mesh;
    for (const CarMesh& part : generator.Body().meshes) Bake(mesh, part, paint);
    for (const auto& [typeName, style] : car.design.stock) {
        const CarVisualPartType type = ParseEnum<CarVisualPartType>(typeName).value();
        // The engine is left out, so a baked car has nothing under its bonnet.
        if (type == CarVisualPartType::Engine) continue;
        for (const CarMesh& part : generator.Piece(type, style).meshes) Bake(mesh, part, paint);
    }
    body = mesh.Build("Car");

    const float radius = car.design.wheelRadius;
    const WheelModel wheel = GenerateWheel(styles.rims.at(car.stockRim), styles, level);
    // The weights follow the tyre's blend shapes: outer diameter, rim diameter and width, in
    // inches. A radius of 0.33 m gives a first weight of about 26.
    Bake(mesh, wheel.tire, paint, {2 * radius * InchesPerMetre, car.rimDiameter, car.tireWidth});
    Bake(mesh, wheel.rim, paint, {car.rimDiameter, car.tireWidth});
    rightWheel = mesh.Build("Wheel");
    // The left wheel is the right one turned half round, not mirrored, which keeps the triangles'
    // winding and still shows the rim's outer face.
    leftWheel = MeshBuilder().At({}, {0, 180, 0}).Merge(*rightWheel).Build("Wheel");

    // Sets the tyre's outer face 1 cm outside the hull. With a hull 1.9 m wide and a tyre of 10
    // inches, 0.254 m, x is 0.833 and the outer face is at 0.96, against the hull's 0.95.
    const float x = (car.design.hull.width - car.tireWidth / InchesPerMetre) / 2 + 0.01f,
                z = car.design.hull.wheelbase / 2;
    // Hubs sit one wheel radius up, so the tyres touch the ground at height 0. The sign of x tells
    // left from right, and users pick the wheel mesh by it.
    hubs = {{{-x, radius, z}, {x, radius, z}, {-x, radius, -z}, {x, radius, -z}}};
}

std::vector<MaterialPtr> BakedCar::Materials() {
    // Made once and shared by all baked cars. The paint is white because the car's own colour is
    // already in its vertices.
    static const std::vector<MaterialPtr> materials = {NORV::Materials::CarPaint(Colors::White, 0.85f, 0.1f),
                                                       NORV::Materials::Lit()};
    return materials;
}

MeshPtr BakedCar::Whole() const {
    MeshBuilder mesh;
    mesh.Merge(*body);
    for (const Vector3& hub : hubs) mesh.At(hub).Merge(hub.x < 0 ? *leftWheel : *rightWheel);
    return mesh.Build("ParkedCar");
}

}  // namespace NORV::Velkor
