#pragma once

// The catalogue: object templates, scenes and other assets, each made by a function that is registered under a key.
//
//     Catalogue::RegisterTemplate("Cone", BuildCone);
//     Ref<SceneObject> cone = Instantiate("Cone", parent);                       // at once
//     m_Load = Catalogue::InstantiateAsync(this, "Cone", parent);                // in a later frame
//     m_Load.OnCompleted({this, [this](const InstanceHandle& load) { Use(load.Result()); }});
//     SpritePtr icon = co_await Catalogue::LoadAsync<Sprite>(this, "Icons/Key");
//
// A key that ends in "*" registers a family: every key that begins so, with one function that is told the key.
// Loads complete on the main thread, never inside the call, and not at all once their owner is gone or their handle
// is released. An unknown key fails the load and is reported as missing.

#include <optional>

#include "platform/scene/scene.h"

namespace NORV {

/// Names an entry of the catalogue. An empty one names nothing.
struct AssetReference {
    AssetReference() = default;
    AssetReference(std::string key) : key(std::move(key)) {}
    AssetReference(std::string_view key) : key(key) {}
    AssetReference(const char* key) : key(key) {}

    bool IsSet() const { return !key.empty(); }
    auto operator<=>(const AssetReference&) const = default;

    std::string key;
};

/// Where a new object goes. Without a world pose it keeps the local placement that its builder gave it.
struct Placement {
    Placement() = default;
    Placement(Ref<SceneObject> parent) : parent(parent) {}
    Placement(SceneObject* parent) : parent(parent) {}
    Placement(Vector3 position, Quaternion rotation, Ref<SceneObject> parent = {})
        : parent(parent), pose(Pose{position, rotation}) {}

    Ref<SceneObject> parent;
    std::optional<Pose> pose;
};

/// A loaded object template.
class ObjectTemplate : public std::enable_shared_from_this<ObjectTemplate> {
public:
    ObjectTemplate(std::string name, ObjectBuilder builder) : m_Name(std::move(name)), m_Builder(std::move(builder)) {}
    ObjectTemplate(const ObjectTemplate&) = delete;
    ~ObjectTemplate();

    const std::string& Name() const { return m_Name; }
    /// A built copy for reading components and poses. It is in no scene, and its hooks never run.
    SceneObject& Prototype() const;
    /// A new object, still inactive: set its fields, then activate it.
    Ref<SceneObject> Build(const Placement& placement = {}) const;
    Ref<SceneObject> Instantiate(const Placement& placement = {}) const;

private:
    void Fill(SceneObject& object) const;

    std::string m_Name;
    ObjectBuilder m_Builder;
    mutable Ref<SceneObject> m_Prototype;
};

using TemplatePtr = std::shared_ptr<ObjectTemplate>;

/// Loads and instantiates a template at once. Empty for an unknown key.
Ref<SceneObject> Instantiate(const AssetReference& reference, const Placement& placement = {});
/// The same, but left inactive.
Ref<SceneObject> InstantiateInactive(const AssetReference& reference, const Placement& placement = {});
/// Copies a live object by running its builder again; the copy takes its name, local placement and active flag.
/// The original must come from a template or from CreateChild with a builder.
Ref<SceneObject> Copy(const SceneObject& original, const Placement& placement = {});

/// A load of any kind. Copies share it.
class LoadHandle {
public:
    /// Refers to a load and has not been released.
    bool IsValid() const;
    bool IsDone() const;
    bool Succeeded() const;
    std::string Error() const;
    /// Cancels a pending load; lets go of an asset, destroys an instance or unloads a scene. Always safe.
    /// Dropping the last handle does none of this to an instance or a scene.
    void Release() const;

protected:
    friend class Catalogue;
    struct State;

    const std::shared_ptr<void>& Value() const;
    void Listen(Action<const LoadHandle&> listener) const;
    static Routine AwaitSuccess(LoadHandle load);

    std::shared_ptr<State> m_State;
};

/// Value is a std::shared_ptr to an asset, or a Ref to an instance or a scene.
template <class ResultType>
class TypedLoadHandle : public LoadHandle {
public:
    TypedLoadHandle() = default;
    explicit TypedLoadHandle(const LoadHandle& load) : LoadHandle(load) {}

    /// Empty until the load has succeeded.
    ResultType Result() const {
        if (!Value()) return {};
        if constexpr (requires { typename ResultType::element_type; }) {
            return std::static_pointer_cast<typename ResultType::element_type>(Value());
        } else {
            return *static_cast<ResultType*>(Value().get());
        }
    }

    /// Called on success and on failure; in the next frame if the load is already done.
    const TypedLoadHandle& OnCompleted(Action<const TypedLoadHandle&> listener) const {
        Listen({ApplicationOwner(), [listener](const LoadHandle& load) { listener(TypedLoadHandle(load)); }});
        return *this;
    }

    /// Gives the result; throws if the load fails or is released.
    RoutineOf<ResultType> operator co_await() const { return AwaitResult(*this); }

private:
    static RoutineOf<ResultType> AwaitResult(TypedLoadHandle load) {
        co_await AwaitSuccess(load);
        co_return load.Result();
    }
};

template <class T>
using AssetHandle = TypedLoadHandle<std::shared_ptr<T>>;
using TemplateHandle = AssetHandle<ObjectTemplate>;
using InstanceHandle = TypedLoadHandle<Ref<SceneObject>>;
using SceneHandle = TypedLoadHandle<Ref<Scene>>;

class Catalogue {
public:
    /// Where an asynchronous load runs the registered function. On a worker it must touch no object or data asset.
    enum class Thread { Main, Worker };

    static void RegisterTemplate(std::string key, ObjectBuilder builder);
    static void RegisterScene(std::string key, SceneBuilder builder);

    /// For heavy content and for families: `prepare` is told the key, generates meshes and pictures, and returns the
    /// builder that holds them. They are freed with the last handle or instance.
    static void RegisterPreparedTemplate(std::string key, std::function<ObjectBuilder(const std::string&)> prepare,
                                         Thread thread = Thread::Worker);
    static void RegisterPreparedScene(std::string key, std::function<SceneBuilder(const std::string&)> prepare,
                                      Thread thread = Thread::Worker);

    /// `make` is told the key; null fails the load. The asset is shared, and kept until UnloadUnused.
    template <class T>
    static void RegisterAsset(std::string key, std::function<std::shared_ptr<T>(const std::string&)> make,
                              Thread thread = Thread::Main) {
        Register(TypeId::Of<T>(), std::move(key), std::move(make), thread, true);
    }

    template <class T>
    static bool Has(const AssetReference& reference) {
        return Has(TypeId::Of<T>(), reference.key);
    }
    static bool HasTemplate(const AssetReference& reference) { return Has<ObjectTemplate>(reference); }
    static bool HasScene(const AssetReference& reference) { return Has<SceneBuilder>(reference); }

    /// At once, from any thread if the asset's own function allows it. Null on failure. T may be ObjectTemplate.
    template <class T>
    static std::shared_ptr<T> Load(const AssetReference& reference) {
        return std::static_pointer_cast<T>(LoadNow(TypeId::Of<T>(), reference.key));
    }
    static Ref<Scene> LoadScene(const AssetReference& reference, LoadSceneMode mode = LoadSceneMode::Additive);

    template <class T>
    static AssetHandle<T> LoadAsync(const Owner* owner, const AssetReference& reference) {
        return AssetHandle<T>(Begin(owner, TypeId::Of<T>(), reference.key, {}));
    }
    /// Fails if the parent is destroyed meanwhile.
    static InstanceHandle InstantiateAsync(const Owner* owner, const AssetReference& reference,
                                           const Placement& placement = {});
    /// The scene is named by its key.
    static SceneHandle LoadSceneAsync(const Owner* owner, const AssetReference& reference,
                                      LoadSceneMode mode = LoadSceneMode::Additive);

    /// Frees the assets that only the catalogue still holds.
    static void UnloadUnused();

private:
    using Maker = std::function<std::shared_ptr<void>(const std::string&)>;
    /// Turns the loaded asset into the load's result, on the main thread.
    using Finisher = std::function<void(LoadHandle::State&)>;

    static void Register(TypeId type, std::string key, Maker make, Thread thread, bool keep);
    static bool Has(TypeId type, const std::string& key);
    static std::shared_ptr<void> LoadNow(TypeId type, const std::string& key);
    static LoadHandle Begin(const Owner* owner, TypeId type, const std::string& key, Finisher finish);
};

}  // namespace NORV
