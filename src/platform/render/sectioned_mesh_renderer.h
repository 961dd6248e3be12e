#pragma once

// A mesh drawn in sections, one to each sub-mesh: the bounds of the whole say whether it is near enough to show, and
// each section is then culled by its own; those in sight that follow one another go out in one call. For a large tile
// of ground that shows while its nearest edge is in reach, of which only what lies in front of the camera needs
// drawing.
//
//     const Ref<SectionedMeshRenderer> tile = object.AddComponent<SectionedMeshRenderer>();
//     tile->mesh = ground;  // one sub-mesh for each section
//     tile->SetMaterial(sand);
//     tile->maxDistance = 2600;

#include "platform/render/renderer.h"

namespace NORV {

class SectionedMeshRenderer : public MeshRenderer {
public:
    /// Every section is drawn with the first material slot.
    void Submit(const Camera& camera, std::vector<DrawItem>& items) override;

private:
    /// A section's bounds hold its own vertices across, and reach as low and as high as the whole mesh, so that a
    /// shader that lifts or lowers the ground keeps it inside.
    void UpdateSections(const Mesh& shaped);

    std::vector<Bounds> m_Sections;
    /// Around the sections of each item handed over last.
    std::vector<Bounds> m_Runs;
    const Mesh* m_SectionsOf = nullptr;
    uint32_t m_MeshVersion = 0;
    uint32_t m_PlacementVersion = 0;
};

}  // namespace NORV
