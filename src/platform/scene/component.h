#pragma once

// Scene objects and their components. The scene owns both; everyone else keeps a Ref.
//
//     Ref<SceneObject> lamp = car.CreateChild("Lamp");
//     lamp->SetLocalPosition({0, 1, 2});
//     lamp->AddComponent<Blinker>()->period = 0.8f;
//
// Activation runs OnCreate (the first time) and OnEnable of each component inside the activating call, parents before
// children, in the order added. To fill a component's fields before its OnCreate, add it while the object is
// inactive, as builders do (catalogue.h). An exception in a hook is logged, and the game goes on.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/log.h"
#include "platform/base/math.h"
#include "platform/base/type_id.h"
#include "platform/scene/routine.h"
#include "platform/scene/time.h"

namespace NORV {

class Component;
class ObjectTemplate;
class Scene;

/// What SetParent keeps of an object's placement.
enum class Keep { World, Local };

/// Whether a search also looks at inactive objects.
enum class Search { ActiveOnly, IncludeInactive };

/// Fills an inactive object with components and children.
using ObjectBuilder = std::function<void(class SceneObject&)>;

/// A named node of the scene's tree, with a placement and components.
class SceneObject final : public Owner {
public:
    /// A new root object of the active scene.
    static Ref<SceneObject> Create(std::string name, bool active = true);
    /// The child takes this object's layer.
    Ref<SceneObject> CreateChild(std::string name, bool active = true);
    /// A child that remembers its builder, so that it can be copied (see Instantiate in catalogue.h).
    Ref<SceneObject> CreateChild(std::string name, ObjectBuilder builder, bool active = true);

    SceneObject(const SceneObject&) = delete;
    ~SceneObject();

    /// At the end of the frame, with its components and children.
    void Destroy();
    void DestroyAfter(double seconds, TimeKind time = TimeKind::Game);
    /// Hooks run and references empty now. The memory stays until the frame ends, so a caller further up is safe.
    void DestroyNow();

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(std::string tag) { m_Tag = std::move(tag); }
    /// 0..31; see layers.h.
    int Layer() const { return m_Layer; }
    void SetLayer(int layer);
    void SetLayerRecursively(int layer);
    /// Never reused, and shared with no component.
    int InstanceId() const { return m_InstanceId; }
    /// "Car/Body/Door"
    std::string Path() const;

    bool IsActiveSelf() const { return m_IsActiveSelf; }
    /// It and all of its parents are active.
    bool IsActive() const { return m_IsActive; }
    void SetActive(bool active);

    // Tree

    Ref<SceneObject> Parent() const { return m_Parent; }
    Ref<SceneObject> Root();
    /// An empty parent makes it a root of its scene.
    void SetParent(Ref<SceneObject> parent, Keep keep = Keep::World);
    int ChildCount() const { return static_cast<int>(m_Children.size()); }
    Ref<SceneObject> Child(int index) const { return m_Children.at(index); }
    /// A copy, so the tree may change while it is walked.
    std::vector<Ref<SceneObject>> Children() const;
    /// The live list, for walks that run no game code.
    const std::vector<SceneObject*>& ChildList() const { return m_Children; }
    /// A child by name or by path, "Body/Door".
    Ref<SceneObject> Find(std::string_view path) const;
    /// The first of that name at any depth.
    Ref<SceneObject> FindDescendant(std::string_view name) const;
    /// True for the object itself, too.
    bool IsChildOf(Ref<SceneObject> ancestor) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(std::numeric_limits<int>::max()); }
    /// Grows whenever anything in this subtree is added, removed, reordered, activated or deactivated.
    uint32_t TreeVersion() const { return m_TreeVersion; }

    Ref<Scene> GetScene() const;
    /// Makes it a root of that scene.
    void MoveToScene(Ref<Scene> scene);
    /// Makes it a root that no scene load or unload destroys.
    void KeepAcrossScenes();

    // Placement. Without "Local", values are in world space.

    Vector3 LocalPosition() const { return m_LocalPosition; }
    Quaternion LocalRotation() const { return m_LocalRotation; }
    Vector3 LocalEulerAngles() const { return ToEuler(m_LocalRotation); }
    Vector3 LocalScale() const { return m_LocalScale; }
    void SetLocalPosition(Vector3 position);
    void SetLocalRotation(Quaternion rotation);
    void SetLocalEulerAngles(Vector3 angles) { SetLocalRotation(Euler(angles)); }
    void SetLocalScale(Vector3 scale);
    void SetLocalPose(Vector3 position, Quaternion rotation);

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const { return ToEuler(Rotation()); }
    /// The product of the scales down the tree.
    Vector3 WorldScale() const;
    Pose WorldPose() const { return {Position(), Rotation()}; }
    void SetPosition(Vector3 position);
    void SetRotation(Quaternion rotation);
    void SetEulerAngles(Vector3 angles) { SetRotation(Euler(angles)); }
    void SetPose(Vector3 position, Quaternion rotation);
    void LookAt(Vector3 point, Vector3 up = Axis::Up);

    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;

    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    /// Rotation only.
    Vector3 TransformDirection(Vector3 local) const;
    Vector3 InverseTransformDirection(Vector3 world) const;
    /// Differs from its last reading whenever the world placement was written in between, here or on a parent.
    uint32_t PlacementVersion() const;

    // Components. T may be a class, a base class or an interface.

    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... arguments) {
        T* component = new T(std::forward<Args>(arguments)...);
        Ref<T> added(component);
        Attach(component);
        return added;
    }

    template <class T>
    Ref<T> GetComponent() const {
        return First<T>(Scope::Self, Search::IncludeInactive);
    }
    template <class T>
    Ref<T> GetOrAddComponent() {
        const Ref<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    template <class T>
    std::vector<Ref<T>> GetComponents() const {
        return All<T>(Scope::Self, Search::IncludeInactive);
    }
    /// This object first. ActiveOnly skips the children that are switched off themselves, so it also works in builders.
    template <class T>
    Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const {
        return First<T>(Scope::Children, search);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        return All<T>(Scope::Children, search);
    }
    /// This object first, inactive ones included.
    template <class T>
    Ref<T> GetComponentInParent() const {
        return First<T>(Scope::Parents, Search::IncludeInactive);
    }
    /// The live list, for walks that run no game code.
    const std::vector<Component*>& ComponentList() const { return m_Components; }

private:
    friend class Component;
    friend class ObjectTemplate;
    friend class Scene;
    friend class Scenes;
    friend struct SceneInternals;

    enum class Scope { Self, Children, Parents };
    /// Returns true to end the search.
    using Visitor = bool (*)(Component&, void* context);

    explicit SceneObject(std::string name);

    template <class T>
    Ref<T> First(Scope scope, Search search) const;
    template <class T>
    std::vector<Ref<T>> All(Scope scope, Search search) const;
    bool Visit(Scope scope, Search search, Visitor visitor, void* context) const;

    void Attach(Component* component);
    std::vector<SceneObject*>& Siblings() const;
    void Relink(SceneObject* parent, Scene* scene);
    void RefreshActivation();
    void MarkActive(bool parentIsActive, std::vector<Component*>& affected);
    void MarkMoved();
    void MarkTreeChanged();
    void UpdateWorld() const;
    void CollectSubtree(std::vector<SceneObject*>& objects);

    std::string m_Name;
    std::string m_Tag;
    int m_InstanceId;
    int m_Layer = 0;
    bool m_IsActiveSelf = false;
    bool m_IsActive = false;
    bool m_IsDying = false;
    uint32_t m_TreeVersion = 0;

    SceneObject* m_Parent = nullptr;
    /// Set on roots only.
    Scene* m_Scene = nullptr;
    std::vector<SceneObject*> m_Children;
    std::vector<Component*> m_Components;
    std::shared_ptr<const ObjectTemplate> m_Template;

    Vector3 m_LocalPosition;
    Quaternion m_LocalRotation;
    Vector3 m_LocalScale{1};
    /// While set, it is set on all descendants too.
    mutable bool m_IsWorldStale = true;
    mutable uint32_t m_PlacementVersion = 0;
    mutable Matrix4 m_LocalToWorld;
    mutable Quaternion m_WorldRotation;
};

/// A behaviour of a scene object.
class Component : public Owner {
public:
    Component();
    Component(const Component&) = delete;
    virtual ~Component();

    /// Not available in the constructor.
    SceneObject& Object() const { return *m_Object; }
    Ref<SceneObject> ObjectRef() const { return m_Object; }
    int InstanceId() const { return m_InstanceId; }
    /// Its exact class.
    TypeId GetType() const { return TypeId::OfObject(*this); }

    bool IsEnabled() const { return m_IsEnabled; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const { return m_IsEnabled && m_Object && m_Object->IsActive(); }

    /// Removes this component alone, at the end of the frame or at once.
    void Destroy();
    void DestroyNow();

    template <class T>
    Ref<T> GetComponent() const {
        return m_Object->GetComponent<T>();
    }
    template <class T>
    Ref<T> GetComponentInChildren(Search search = Search::ActiveOnly) const {
        return m_Object->GetComponentInChildren<T>(search);
    }
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) const {
        return m_Object->GetComponentsInChildren<T>(search);
    }
    template <class T>
    Ref<T> GetComponentInParent() const {
        return m_Object->GetComponentInParent<T>();
    }

    /// Ends when the object is deactivated, though not when the component is only disabled. On an inactive object
    /// nothing starts.
    RoutineHandle StartRoutine(Routine routine, std::string name = {});
    /// For a coroutine lambda, which is kept alive.
    RoutineHandle StartRoutine(std::function<Routine()> body);
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

protected:
    /// Once, when the object is first active, even if the component is disabled.
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    /// Once, before its first frame or physics step.
    virtual void OnStart() {}
    virtual void OnDisable() {}
    /// Only if OnCreate has run.
    virtual void OnDestroy() {}
    /// The object, or one of its parents, has a new parent.
    virtual void OnParentChanged() {}
    virtual void OnApplicationPause(bool paused) {}
    /// Before the objects are disabled and destroyed at exit.
    virtual void OnApplicationQuit() {}
    /// Lower runs earlier, among the components of one activation and in each per-frame hook.
    virtual int ExecutionOrder() const { return 0; }

private:
    friend class SceneObject;
    friend struct SceneInternals;

    enum FrameHook { FrameUpdate, LateFrameUpdate, PhysicsUpdate, FrameHookCount };

    // Override these freely. They are private so that an override cannot call them: reaching one of them is how the
    // loop learns that this component need not be visited again.
    virtual void OnFrame() { m_LacksHook[FrameUpdate] = true; }
    /// After every OnFrame, routine, tween and animation.
    virtual void OnLateFrame() { m_LacksHook[LateFrameUpdate] = true; }
    virtual void OnPhysicsStep() { m_LacksHook[PhysicsUpdate] = true; }

    void Refresh();
    void Wake();
    void Sleep();
    void RunHook(void (Component::*hook)(), const char* name);

    SceneObject* m_Object = nullptr;
    int m_InstanceId;
    bool m_IsEnabled = true;
    bool m_IsCreated = false;
    bool m_IsCreating = false;
    bool m_IsAwake = false;
    bool m_IsStarted = false;
    bool m_IsDying = false;
    bool m_HostsRoutines = false;
    bool m_LacksHook[FrameHookCount] = {};
    /// Its entries in the loop's lists, while it is in them.
    Component** m_HookSlots[FrameHookCount] = {};
};

template <class T>
Ref<T> SceneObject::First(Scope scope, Search search) const {
    Ref<T> found;
    const Visitor take = [](Component& component, void* context) {
        T* match = dynamic_cast<T*>(&component);
        if (match) *static_cast<Ref<T>*>(context) = Ref<T>(match, component.GetLifetime());
        return match != nullptr;
    };
    Visit(scope, search, take, &found);
    return found;
}

template <class T>
std::vector<Ref<T>> SceneObject::All(Scope scope, Search search) const {
    std::vector<Ref<T>> found;
    const Visitor add = [](Component& component, void* context) {
        T* match = dynamic_cast<T*>(&component);
        if (match) static_cast<std::vector<Ref<T>>*>(context)->push_back(Ref<T>(match, component.GetLifetime()));
        return false;
    };
    Visit(scope, search, add, &found);
    return found;
}

}  // namespace NORV
