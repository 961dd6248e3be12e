#pragma once

#include <map>

#include "car/decals/data/decal_layer.h"
#include "content/car/generator/car_design.h"
#include "content/car/generator/panel.h"
#include "platform/render/mesh.h"

namespace NORV::Velkor {

/// One drawn object of a piece. Sub-mesh i is drawn with the material of `surfaces[i]`.
struct CarMesh {
    std::string name;  ///< empty for the piece's fixed bulk
    Pose pose;
    MeshPtr mesh;
    std::vector<CarSurface> surfaces;
};

struct CarPieceModel {
    std::vector<CarMesh> meshes;
    std::vector<Vector3> exhausts;

    size_t TriangleCount() const;
};

/// Where the view of one side of a car lies in its livery, decal and dent textures. Each view shows the whole car,
/// upright and not mirrored; `Top` has the nose to the right and `Hood` is the bonnet as seen from the front.
Rect CarCanvasRegion(DecalCameraMode side);

/// The box that the five views span.
struct CarCanvasFrame {
    Bounds bounds = Bounds::FromSize({}, Vector3{1});
    float cowl = 0;
    float noseHeight = 0;
};

/// Gathers panels into meshes: mirrors them, shares their corners, colours and maps them.
class PieceMesher {
public:
    explicit PieceMesher(CarCanvasFrame frame = {}) : m_Frame(frame) {}

    /// Adds the panel and its mirror image. The group "EMIS_Indicator" becomes one group per side.
    void AddPair(const Panel& panel, const CarFinish& finish, const std::string& group = {});
    void Add(const Panel& panel, const CarFinish& finish, const std::string& group = {}, float sideSign = 1);
    /// The point about which a group turns. The first one given for a group holds.
    void SetPivot(const std::string& group, const Pose& pose);
    void AddExhaust(Vector3 position) { m_Exhausts.push_back(position); }

    CarPieceModel Build();

private:
    struct Group {
        std::optional<Pose> pivot;
        MeshData data;
        std::array<std::vector<uint32_t>, CarSurfaceCount> indices;
    };

    Vector2 CanvasPoint(Vector3 position, Vector3 facing) const;
    Vector2 BonnetPoint(Vector3 position) const;

    CarCanvasFrame m_Frame;
    std::map<std::string, Group> m_Groups;
    std::vector<Vector3> m_Exhausts;
};

}  // namespace NORV::Velkor
