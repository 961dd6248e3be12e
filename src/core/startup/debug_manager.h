#pragma once

#include <vector>

#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Takes the developer tools, which outlive scene loads, along when the "Debug" scene is unloaded.
class DebugManager : public Component {
public:
    /// While it is stored, the game logs everything from its first line.
    static constexpr char PreferenceKey[] = "Debug";

    std::vector<Ref<SceneObject>> debugToolObjects;

protected:
    void OnDestroy() override {
        for (const Ref<SceneObject>& tool : debugToolObjects) {
            if (tool) tool->Destroy();
        }
    }
};

}  // namespace NORV::Velkor
