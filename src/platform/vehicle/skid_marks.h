#pragma once

// The tyre marks of all cars, as one mesh. The oldest marks give way to new ones.

#include <vector>

#include "platform/render/render_types.h"
#include "platform/scene/component.h"
#include "platform/scene/data_asset.h"

namespace NORV {

class GroundMaterials;
class MeshRenderer;

class SkidMarks : public Component {
public:
    /// The scene's, made when first asked for.
    static SkidMarks& Get();

    /// Carries the strip that ends at `previous` on to the point, or starts one for -1. Returns the strip's new end.
    int AddMark(Vector3 point, Vector3 normal, float intensity, float width, int previous, int groundIndex);
    int MarkCount() const { return m_Count; }

private:
    struct Mark {
        Vector3 position;
        Vector3 halfWidth;  ///< Zero at the start of a strip.
        Color color;
        /// The mark before it in its strip, or -1.
        int previous = -1;
    };

    void OnCreate() override;
    void WriteQuad(int index, const Mark& from, const Mark& to);

    Asset<GroundMaterials> m_Grounds;
    std::vector<Mark> m_Marks;
    MeshPtr m_Mesh;
    int m_Count = 0;
};

}  // namespace NORV
