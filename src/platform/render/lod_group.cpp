/*
 * Each frame this measures the object against the main camera's picture and, when the answer
 * changes, enables the renderers of one level and disables the rest.
 */
#include "platform/render/lod_group.h"

#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/scene/scene.h"

namespace NORV {

int LodGroup::LevelAt(float distance, float fieldOfView) const {
    // With size 40, distance 100 and a 60 degree view, the picture is 115.5 m high there and the
    // share 0.35. The lower limit on distance prevents a division by zero.
    const float pictureHeight = 2 * std::max(distance, 0.001f) * std::tan(fieldOfView / 2 * DegToRad);
    const float share = size / pictureHeight;
    for (size_t level = 0; level < levels.size(); ++level) {
        if (share >= levels[level].screenRelativeHeight) return static_cast<int>(level);
    }
    return -1;
}

void LodGroup::OnFrame() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const float distance = Length(camera->Object().Position() - Object().Position());
    Show(LevelAt(distance, camera->fieldOfView));
}

void LodGroup::OnDisable() {
    for (const Level& level : levels) {
        for (const Ref<Renderer>& renderer : level.renderers) {
            if (renderer) renderer->SetEnabled(true);
        }
    }
    // Matches no level and not -1 either, so the next Show does its work whatever it is given.
    m_Shown = Unchosen;
}

void LodGroup::Show(int shown) {
    // Renderers put into levels later are therefore not switched until the choice changes.
    if (shown == m_Shown) return;
    m_Shown = shown;
    for (size_t level = 0; level < levels.size(); ++level) {
        for (const Ref<Renderer>& renderer : levels[level].renderers) {
            if (renderer) renderer->SetEnabled(static_cast<int>(level) == shown);
        }
    }
}

}  // namespace NORV
