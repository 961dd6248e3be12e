#pragma once

#include "platform/canvas/canvas_walk.h"
#include "platform/render/draw_list.h"

namespace NORV {

/// The polygons of all canvases. They are made again only when something looks different.
class CanvasBatch {
public:
    void Update();
    DrawList& List() { return m_List; }

private:
    DrawList m_List;
    std::vector<PlacedGraphic> m_Painted, m_Showing;
    uint64_t m_LookVersion = 0;
};

}  // namespace NORV
