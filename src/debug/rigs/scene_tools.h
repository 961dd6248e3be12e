#pragma once

// Small tools of test and authoring scenes.

#include <string>

#include "platform/scene/catalogue.h"
#include "platform/scene/component.h"

namespace NORV::Velkor {

/// Loads a scene beside its own when it starts, and unloads it, with all that it holds, when it is destroyed.
class LoadSceneOnStart : public Component {
public:
    std::string sceneName;

    Ref<Scene> LoadedScene() const { return m_Scene; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    SceneHandle m_Load;
    Ref<Scene> m_Scene;
};

}  // namespace NORV::Velkor
