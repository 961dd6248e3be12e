#pragma once

/// Cars as plain models, for those that stand in the world or replay a recording.

#include "platform/render/mesh.h"

namespace NORV::Velkor {

enum class CarLodLevel;

/// The meshes have their colours in their vertices, and two slots: glossy and matt.
struct BakedCar {
    BakedCar(const std::string& carId, Color paint, CarLodLevel level);

    static std::vector<MaterialPtr> Materials();
    /// With its wheels on.
    MeshPtr Whole() const;

    MeshPtr body;
    MeshPtr leftWheel;
    MeshPtr rightWheel;
    /// Front left, front right, rear left, rear right.
    std::array<Vector3, 4> hubs;
};

}  // namespace NORV::Velkor
