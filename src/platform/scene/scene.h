#pragma once

// Scenes: named groups of root objects that are loaded and unloaded together, several at a time. They are registered
// and loaded through the catalogue (catalogue.h).

#include "platform/scene/component.h"

namespace NORV {

class Scene final : public Owner {
public:
    explicit Scene(std::string name) : m_Name(std::move(name)) {}

    const std::string& Name() const { return m_Name; }
    /// False while its builder runs: no hook runs before the whole scene stands.
    bool IsLoaded() const { return m_IsLoaded; }

    /// A new root object.
    Ref<SceneObject> CreateObject(std::string name, bool active = true);

    /// A new root object, named after the one component that it holds.
    template <class T, class... Args>
    Ref<T> Add(Args&&... arguments) {
        return CreateObject(TypeId::Of<T>().Name())->template AddComponent<T>(std::forward<Args>(arguments)...);
    }

    std::vector<Ref<SceneObject>> Roots() const { return {m_Roots.begin(), m_Roots.end()}; }

private:
    friend class SceneObject;
    friend class Scenes;

    std::string m_Name;
    bool m_IsLoaded = false;
    bool m_IsUnloading = false;
    std::vector<SceneObject*> m_Roots;
};

using SceneBuilder = std::function<void(Scene&)>;

enum class LoadSceneMode { Additive, Single };

class Scenes {
public:
    /// Builds a scene and activates it, at once. Objects that the builder creates or instantiates land in it.
    static Ref<Scene> Build(std::string name, const SceneBuilder& builder,
                            LoadSceneMode mode = LoadSceneMode::Additive);
    /// Destroys its objects at once; safe from inside one of them.
    static void Unload(Ref<Scene> scene);

    static Ref<Scene> Find(std::string_view name);
    static bool IsLoaded(std::string_view name) { return bool(Find(name)); }
    /// In the order loaded, without the persistent scene.
    static std::vector<Ref<Scene>> All();

    /// Where new root objects go: the scene chosen here, else the first loaded, else the persistent one.
    static Ref<Scene> Active();
    static void SetActive(Ref<Scene> scene);
    /// Holds the objects that are kept across scenes.
    static Ref<Scene> Persistent();

    /// With the scene's name.
    static Multicast<std::string>& Loaded();
    static Multicast<std::string>& Unloaded();

    /// The root objects of every scene.
    static std::vector<Ref<SceneObject>> Roots();
    /// The first active object of that name. Like the searches below, it walks everything: not for every frame.
    static Ref<SceneObject> FindObject(std::string_view name);

    template <class T>
    static std::vector<Ref<T>> FindAll(Search search = Search::ActiveOnly) {
        std::vector<Ref<T>> found;
        for (const Ref<SceneObject>& root : Roots()) {
            if (search == Search::ActiveOnly && !root->IsActive()) continue;
            for (const Ref<T>& component : root->GetComponentsInChildren<T>(search)) found.push_back(component);
        }
        return found;
    }

    template <class T>
    static Ref<T> FindFirst(Search search = Search::ActiveOnly) {
        for (const Ref<SceneObject>& root : Roots()) {
            if (search == Search::ActiveOnly && !root->IsActive()) continue;
            if (const Ref<T> found = root->GetComponentInChildren<T>(search)) return found;
        }
        return {};
    }
};

}  // namespace NORV
