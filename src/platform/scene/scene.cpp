/*
 * Owns the loaded scenes, plus a persistent one made on demand and kept apart from that list.
 * Build lists a scene, runs its builder with the scene as the target for new objects, and only
 * then marks it loaded, activates its roots and tells the listeners. Unload empties a scene before
 * erasing it, and has to cope with hooks that destroy or move objects or call Unload again.
 * Searches walk the roots of the persistent scene first, then those of the others in load order.
 */
#include "platform/scene/scene.h"

#include "platform/scene/scene_internals.h"

namespace NORV {
namespace {

struct SceneList {
    std::vector<std::unique_ptr<Scene>> loaded;
    std::unique_ptr<Scene> persistent;
    Ref<Scene> active;
    Ref<Scene> building;
    Multicast<std::string> onLoaded, onUnloaded;
};

SceneList& List() {
    static auto* list = new SceneList;
    return *list;
}

Ref<SceneObject> FindActive(SceneObject& object, std::string_view name) {
    // An inactive object hides its whole subtree from the search.
    if (!object.IsActive()) return {};
    if (object.Name() == name) return &object;
    for (SceneObject* child : object.ChildList()) {
        if (const Ref<SceneObject> found = FindActive(*child, name)) return found;
    }
    return {};
}

}  // namespace

Ref<SceneObject> Scene::CreateObject(std::string name, bool active) {
    SceneObject* object = SceneInternals::NewRoot(std::move(name), this);
    object->SetActive(active);
    return object;
}

Ref<Scene> Scenes::Build(std::string name, const SceneBuilder& builder, LoadSceneMode mode) {
    // All returns a copy, so Unload can erase from the loaded list during the loop.
    if (mode == LoadSceneMode::Single) std::ranges::for_each(All(), Unload);
    const Ref<Scene> scene = List().loaded.emplace_back(std::make_unique<Scene>(name)).get();
    // The previous target is kept because a builder may itself build another scene; it is put back
    // on success and on failure.
    const Ref<Scene> outer = std::exchange(List().building, scene);
    try {
        builder(*scene);
    } catch (const std::exception&) {
        List().building = outer;
        Unload(scene);
        throw;
    }
    // Restored before activation, so objects that hooks create as roots go to the scene that
    // Active then chooses, not automatically to this one.
    List().building = outer;
    scene->m_IsLoaded = true;
    SceneInternals::ActivateTogether(scene->Roots());
    Log::Guarded("a scene-loaded listener", [&] { Loaded().Invoke(name); });
    return scene;
}

void Scenes::Unload(Ref<Scene> scene) {
    // Setting the flag in the test makes a nested or repeated Unload of the same scene return at
    // once.
    if (!scene || std::exchange(scene->m_IsUnloading, true)) return;
    // Hooks may move objects into the scene while it empties.
    for (bool destroyedAny = true; destroyedAny;) {
        destroyedAny = false;
        for (const Ref<SceneObject>& root : scene->Roots()) {
            // Roots is a snapshot, and destroying one root may have destroyed or moved others in
            // it, so each is checked again. The outer loop repeats until a pass destroys nothing.
            if (!root || root->m_IsDying || root->GetScene() != scene) continue;
            root->DestroyNow();
            destroyedAny = true;
        }
    }
    // What is left is being destroyed further up the stack, and must not point at the scene any longer.
    for (SceneObject* root : scene->m_Roots) root->m_Scene = nullptr;

    // Copied because the erase below destroys the scene, while the listeners still need its name.
    const std::string name = scene->Name();
    Scene* gone = scene.Get();
    std::erase_if(List().loaded, [&](const auto& entry) { return entry.get() == gone; });
    Log::Guarded("a scene-unloaded listener", [&] { Unloaded().Invoke(name); });
}

Ref<Scene> Scenes::Find(std::string_view name) {
    for (const auto& scene : List().loaded) {
        // Names need not be unique: the earliest loaded match wins, and a scene being unloaded is
        // passed over.
        if (scene->Name() == name && !scene->m_IsUnloading) return scene.get();
    }
    return {};
}

std::vector<Ref<Scene>> Scenes::All() {
    std::vector<Ref<Scene>> scenes;
    for (const auto& scene : List().loaded) scenes.emplace_back(scene.get());
    return scenes;
}

Ref<Scene> Scenes::Active() {
    // A scene under construction comes before the one set by SetActive, so that what its builder
    // makes lands in it.
    if (List().building) return List().building;
    if (List().active && !List().active->m_IsUnloading) return List().active;
    for (const auto& scene : List().loaded) {
        if (!scene->m_IsUnloading) return scene.get();
    }
    return Persistent();
}

void Scenes::SetActive(Ref<Scene> scene) {
    List().active = scene;
}

Ref<Scene> Scenes::Persistent() {
    if (!List().persistent) {
        List().persistent = std::make_unique<Scene>("Persistent");
        List().persistent->m_IsLoaded = true;
    }
    return List().persistent.get();
}

Multicast<std::string>& Scenes::Loaded() {
    return List().onLoaded;
}

Multicast<std::string>& Scenes::Unloaded() {
    return List().onUnloaded;
}

std::vector<Ref<SceneObject>> Scenes::Roots() {
    std::vector<Ref<SceneObject>> roots = Persistent()->Roots();
    for (const auto& scene : List().loaded) roots.insert(roots.end(), scene->m_Roots.begin(), scene->m_Roots.end());
    return roots;
}

Ref<SceneObject> Scenes::FindObject(std::string_view name) {
    for (const Ref<SceneObject>& root : Roots()) {
        if (const Ref<SceneObject> found = FindActive(*root, name)) return found;
    }
    return {};
}

void SceneInternals::ResetScenes() {
    // The latest first, so that the managers of the first scenes outlast their users.
    while (!List().loaded.empty()) Scenes::Unload(List().loaded.back().get());
    // The persistent scene is not in the loaded list, so Unload only empties it; the reset below
    // frees it.
    Scenes::Unload(Scenes::Persistent());
    List().persistent.reset();
}

}  // namespace NORV
