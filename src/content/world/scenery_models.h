#pragma once

/// The models that stand on the maps in great numbers. Each stands on its origin and faces +z.

#include "platform/render/render_types.h"
#include "world/props/physical_prop.h"

namespace NORV::Velkor {

enum class Fixture {
    TallPalm,
    ShortPalm,
    Acacia,
    Shrub,
    Grass,
    Stone,
    Boulder,
    LampPost,
    StreetLamp,
    Floodlight,
    Pylon,
    MarkerPost,
    Count
};

struct FixtureModel {
    MeshPtr mesh;
    MeshPtr farMesh;
    bool isFoliage = false;
    float farDistance = 0;
    float maxDistance = 0;
    /// Of the post that stops a car; 0 for things that a car drives through.
    float solidRadius = 0;
};

FixtureModel MakeFixtureModel(Fixture fixture);

enum class Prop {
    Cone,
    Barrier,
    Barrel,
    TyreStack,
    Tent,
    FoodTruck,
    ElectricBox,
    ParkingMachine,
    WhiteSedan,
    SilverSedan,
    Pickup,
    Count
};

struct PropModel {
    MeshPtr mesh;
    PropsType type = PropsType::OtherProps;
    float mass = 0;
    /// When empty, that of the structures.
    std::vector<MaterialPtr> materials;
};

PropModel MakePropModel(Prop prop);

}  // namespace NORV::Velkor
