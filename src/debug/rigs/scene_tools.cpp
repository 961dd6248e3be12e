#include "debug/rigs/scene_tools.h"

#include "platform/scene/scene.h"

namespace NORV::Velkor {

void LoadSceneOnStart::OnStart() {
    m_Load = Catalogue::LoadSceneAsync(this, AssetReference{sceneName}, LoadSceneMode::Additive);
    m_Load.OnCompleted({this, [this](const SceneHandle& load) { m_Scene = load.Result(); }});
}

void LoadSceneOnStart::OnDestroy() {
    if (m_Scene) Scenes::Unload(m_Scene);
}

}  // namespace NORV::Velkor
