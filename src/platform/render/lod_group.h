#pragma once

// Shows one level of detail of an object at a time, by how much of the main camera's picture height the object fills:
// the first level whose share it reaches, and none once it is smaller than the last level's.
//
//     const Ref<LodGroup> group = object.AddComponent<LodGroup>();
//     group->size = 40;
//     group->levels = {{0.5f, {detailed}}, {0.05f, {plain}}};

#include <vector>

#include "platform/scene/component.h"

namespace NORV {

class Renderer;

class LodGroup : public Component {
public:
    struct Level {
        /// The least share of the picture's height, 0 to 1, at which this level shows.
        float screenRelativeHeight = 0;
        std::vector<Ref<Renderer>> renderers;
    };

    /// The most detailed first, with falling shares.
    std::vector<Level> levels;
    /// How tall the object is for the measure, in metres.
    float size = 1;

    /// The level for a camera at that distance with that vertical field of view (degrees); -1 for none.
    int LevelAt(float distance, float fieldOfView) const;
    /// The level shown since the last frame, or -1 for none. Switched off, the group leaves every level showing.
    int ShownLevel() const { return m_Shown; }

protected:
    void OnFrame() override;
    void OnDisable() override;

private:
    void Show(int level);

    /// None chosen yet.
    static constexpr int Unchosen = -2;
    int m_Shown = Unchosen;
};

}  // namespace NORV
