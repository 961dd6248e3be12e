#include "platform/vehicle/skid_marks.h"

#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "platform/vehicle/vehicle_scene.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV {
namespace {

constexpr int MaxMarks = 3000;
constexpr float MinLength = 1;
/// A longer gap is a jump or a reset, not a skid.
constexpr float MaxLength = 5;
/// Of a wheel's nominal width, which allows for its bulge and its camber.
constexpr float WidthShare = 0.7f;
constexpr float Lift = 0.015f;

}  // namespace

SkidMarks& SkidMarks::Get() {
    static const Asset<VehicleScene> scene;
    if (!scene->skidMarks) scene->skidMarks = SceneObject::Create("Skid Marks")->AddComponent<SkidMarks>();
    return *scene->skidMarks;
}

void SkidMarks::OnCreate() {
    m_Marks.resize(MaxMarks);
    MeshData data{.name = "Skid Marks"};
    data.positions.resize(MaxMarks * 4);
    data.colors.resize(MaxMarks * 4);
    for (int corner = 0; corner < MaxMarks * 4; corner += 4)
        data.uv.insert(data.uv.end(), {{0, 0.5f}, {1, 0.5f}, {0, 0.5f}, {1, 0.5f}});
    // The quads are indexed as they are first written, so that the marks not yet laid cost nothing to draw.
    data.subMeshes.emplace_back();
    m_Mesh = Mesh::Create(std::move(data));

    const MaterialPtr material = Materials::Unlit(Colors::White, Textures::SoftBox(), BlendMode::Alpha);
    material->SetFloat("_Haze", 1);
    material->twoSided = true;
    material->depthBias = 3;
    material->queue = -10;
    const Ref<MeshRenderer> renderer = AddMesh(Object(), m_Mesh, material);
    renderer->castShadows = false;
    renderer->sortingOrder = -10;
}

int SkidMarks::AddMark(Vector3 point, Vector3 normal, float intensity, float width, int previous, int groundIndex) {
    const Color color = m_Grounds->At(groundIndex).skidColor;
    Mark mark{.position = point + normal * Lift, .color = color.WithAlpha(0)};
    const auto isWithin = [&](int other, float reach) {
        return other >= 0 && other < MaxMarks && Distance(m_Marks[other].position, mark.position) < reach;
    };
    if (!isWithin(previous, MaxLength)) previous = -1;
    // A short last piece is stretched rather than followed by another, so that a slow burnout uses few marks.
    const bool stretches = previous >= 0 && isWithin(m_Marks[previous].previous, MinLength);
    const int index = stretches ? previous : m_Count++ % MaxMarks;
    mark.previous = stretches ? m_Marks[previous].previous : previous;

    Mark from = mark.previous >= 0 ? m_Marks[mark.previous] : mark;
    mark.halfWidth = Normalized(Cross(normal, mark.position - from.position)) * (width * WidthShare / 2);
    if (mark.previous >= 0) mark.color.a = color.a * Clamp01(intensity);
    if (from.halfWidth == Vector3()) from.halfWidth = mark.halfWidth;
    m_Marks[index] = mark;
    WriteQuad(index, from, mark);
    return index;
}

void SkidMarks::WriteQuad(int index, const Mark& from, const Mark& to) {
    std::vector<uint32_t>& indices = m_Mesh->subMeshes.front();
    for (auto first = static_cast<uint32_t>(indices.size() / 6 * 4); first <= static_cast<uint32_t>(index) * 4;
         first += 4) {
        indices.insert(indices.end(), {first, first + 2, first + 1, first + 1, first + 2, first + 3});
    }
    int corner = index * 4;
    for (const Mark* mark : {&from, &to}) {
        for (const float side : {-1.0f, 1.0f}) {
            m_Mesh->positions[corner] = mark->position + mark->halfWidth * side;
            m_Mesh->colors[corner] = ToColor32(mark->color);
            m_Mesh->bounds.Encapsulate(m_Mesh->positions[corner++]);
        }
    }
    m_Mesh->MarkChanged();
}

}  // namespace NORV
