/*
 * Keeps a registry of asset makers by type and key, caches what they make, and builds objects and
 * scenes from the results. A load finds the entry, locks the slot of its key, and returns the
 * living asset or makes a new one. Begin wraps this in a LoadHandle whose completion fills in the
 * shared state and calls the listeners. The cache holds assets weakly unless an entry asks to keep
 * them, so an asset normally lives only while something uses it. One mutex guards both maps and is
 * released before a slot's own mutex is taken, so other keys can be looked up during a slow load.
 */
#include "platform/scene/catalogue.h"

#include <map>
#include <mutex>

#include "platform/base/jobs.h"
#include "platform/base/main_thread.h"
#include "platform/scene/scene_internals.h"

namespace NORV {
namespace {

using EntryKey = std::pair<TypeId, std::string>;

struct Entry {
    std::function<std::shared_ptr<void>(const std::string&)> make;
    // Only Begin consults this; LoadNow makes the asset on whichever thread calls it.
    Catalogue::Thread thread = Catalogue::Thread::Main;
    bool keep = false;
};

/// One key's asset. Its mutex is held while the asset is made, so that two loads share one result.
struct Made {
    // Not recursive, so a maker must not load its own key.
    std::mutex mutex;
    std::weak_ptr<void> asset;
    std::shared_ptr<void> kept;
};

struct Shelves {
    std::mutex mutex;
    std::map<EntryKey, Entry> entries;
    std::map<EntryKey, std::shared_ptr<Made>> made;
};

Shelves& TheShelves() {
    static auto* shelves = new Shelves;
    return *shelves;
}

/// The entry of exactly that key, else the narrowest family that holds it.
std::optional<Entry> FindEntry(TypeId type, const std::string& key) {
    std::lock_guard lock(TheShelves().mutex);
    const auto& entries = TheShelves().entries;
    auto found = entries.find({type, key});
    for (size_t length = key.size() + 1; found == entries.end() && length-- > 0;) {
        found = entries.find({type, key.substr(0, length) + "*"});
    }
    // Returns a copy, because the map may change once the lock is released.
    return found == entries.end() ? std::nullopt : std::optional(found->second);
}

std::shared_ptr<Made> MadeSlot(TypeId type, const std::string& key) {
    std::lock_guard lock(TheShelves().mutex);
    auto& slot = TheShelves().made[{type, key}];
    if (!slot) slot = std::make_shared<Made>();
    return slot;
}

std::string KindName(TypeId type) {
    if (type == TypeId::Of<ObjectTemplate>()) return "template";
    return type == TypeId::Of<SceneBuilder>() ? "scene" : type.Name();
}

}  // namespace

ObjectTemplate::~ObjectTemplate() {
    if (m_Prototype) m_Prototype->DestroyNow();
}

// Builds the prototype on first request and then reuses it; the template's destructor destroys it.
SceneObject& ObjectTemplate::Prototype() const {
    if (!m_Prototype) {
        m_Prototype = SceneInternals::NewRoot(m_Name, nullptr);
        Fill(*m_Prototype);
    }
    return *m_Prototype;
}

void ObjectTemplate::Fill(SceneObject& object) const {
    try {
        m_Builder(object);
    } catch (const std::exception& error) {
        // A half-built object must not stay behind in the scene.
        object.DestroyNow();
        throw std::runtime_error(fmt::format("The template \"{}\" failed to build: {}", m_Name, error.what()));
    }
}

Ref<SceneObject> ObjectTemplate::Build(const Placement& placement) const {
    const Ref<SceneObject> object =
        placement.parent ? placement.parent->CreateChild(m_Name, false) : SceneObject::Create(m_Name, false);
    // Needs a template that a shared_ptr already owns, as the ones made by
    // RegisterPreparedTemplate are. It is set before Fill, so the builder runs on an object that
    // already has its template.
    object->m_Template = shared_from_this();
    Fill(*object);
    // Set after Fill, so that the requested pose wins over one set by the builder.
    if (placement.pose) object->SetPose(placement.pose->position, placement.pose->rotation);
    return object;
}

Ref<SceneObject> ObjectTemplate::Instantiate(const Placement& placement) const {
    const Ref<SceneObject> object = Build(placement);
    // Activated only once it is built and placed.
    object->SetActive(true);
    return object;
}

Ref<SceneObject> Instantiate(const AssetReference& reference, const Placement& placement) {
    const TemplatePtr source = Catalogue::Load<ObjectTemplate>(reference);
    return source ? source->Instantiate(placement) : nullptr;
}

Ref<SceneObject> InstantiateInactive(const AssetReference& reference, const Placement& placement) {
    const TemplatePtr source = Catalogue::Load<ObjectTemplate>(reference);
    return source ? source->Build(placement) : nullptr;
}

// Builds afresh from the original's template and carries over only name, scale, pose and active
// state; other changes made since the original was built are not copied. Without a requested pose
// the copy takes the original's local pose, so under another parent it keeps the same offset from
// that parent.
Ref<SceneObject> Copy(const SceneObject& original, const Placement& placement) {
    const auto source = SceneInternals::TemplateOf(original);
    if (!source) throw std::logic_error("\"" + original.Path() + "\" has no builder of its own and cannot be copied");
    const Ref<SceneObject> copy = source->Build(placement);
    copy->SetName(original.Name());
    copy->SetLocalScale(original.LocalScale());
    if (!placement.pose) copy->SetLocalPose(original.LocalPosition(), original.LocalRotation());
    copy->SetActive(original.IsActiveSelf());
    return copy;
}

// Shared by all copies of a handle, so releasing one releases them all.
struct LoadHandle::State {
    bool isDone = false;
    bool isReleased = false;
    std::string error;
    std::shared_ptr<void> value;
    std::function<void()> release;
    std::vector<Action<const LoadHandle&>> listeners;
};

bool LoadHandle::IsValid() const {
    return m_State && !m_State->isReleased;
}

bool LoadHandle::IsDone() const {
    // A released or empty handle counts as done, so that waiting on it ends; Succeeded is then
    // false and Error gives the reason.
    return !IsValid() || m_State->isDone;
}

bool LoadHandle::Succeeded() const {
    return Value() != nullptr;
}

std::string LoadHandle::Error() const {
    return IsValid() ? m_State->error : "The load was released or never begun";
}

void LoadHandle::Release() const {
    if (!IsValid()) return;
    // The release function may destroy whatever holds this handle, so a local reference keeps the
    // state alive. The flag is set before anything is let go, which makes a nested Release return
    // at once.
    const auto state = m_State;
    state->isReleased = true;
    state->listeners.clear();
    state->value.reset();
    if (const auto release = std::exchange(state->release, {})) release();
}

const std::shared_ptr<void>& LoadHandle::Value() const {
    static const std::shared_ptr<void> none;
    return IsValid() ? m_State->value : none;
}

void LoadHandle::Listen(Action<const LoadHandle&> listener) const {
    if (!IsValid()) return;
    if (!m_State->isDone) return m_State->listeners.push_back(std::move(listener));
    // Even a finished load answers through the queue, never inside Listen. It may be released
    // before the callback runs, hence the second check.
    MainThread::Post({ApplicationOwner(), [load = *this, listener] {
                          if (load.IsValid()) listener(load);
                      }});
}

// Takes the handle by value, so the suspended coroutine does not depend on the caller's copy.
Routine LoadHandle::AwaitSuccess(LoadHandle load) {
    co_await Until([&] { return load.IsDone(); });
    if (!load.Succeeded()) throw std::runtime_error(load.Error());
}

void Catalogue::RegisterTemplate(std::string key, ObjectBuilder builder) {
    RegisterPreparedTemplate(std::move(key), [builder](const std::string&) { return builder; }, Thread::Main);
}

void Catalogue::RegisterScene(std::string key, SceneBuilder builder) {
    RegisterPreparedScene(std::move(key), [builder](const std::string&) { return builder; }, Thread::Main);
}

void Catalogue::RegisterPreparedTemplate(std::string key, std::function<ObjectBuilder(const std::string&)> prepare,
                                         Thread thread) {
    const auto make = [prepare](const std::string& wanted) -> std::shared_ptr<void> {
        ObjectBuilder builder = prepare(wanted);
        if (!builder) return nullptr;
        // The name is what follows the last slash: "ui/Button" gives "Button". Without a slash,
        // rfind returns npos, which wraps to 0 when 1 is added, so the whole key is used.
        return std::make_shared<ObjectTemplate>(wanted.substr(wanted.rfind('/') + 1), std::move(builder));
    };
    Register(TypeId::Of<ObjectTemplate>(), std::move(key), make, thread, false);
}

void Catalogue::RegisterPreparedScene(std::string key, std::function<SceneBuilder(const std::string&)> prepare,
                                      Thread thread) {
    const auto make = [prepare](const std::string& wanted) -> std::shared_ptr<void> {
        SceneBuilder builder = prepare(wanted);
        return builder ? std::make_shared<SceneBuilder>(std::move(builder)) : nullptr;
    };
    Register(TypeId::Of<SceneBuilder>(), std::move(key), make, thread, false);
}

void Catalogue::Register(TypeId type, std::string key, Maker make, Thread thread, bool keep) {
    std::lock_guard lock(TheShelves().mutex);
    if (!TheShelves().entries.emplace(EntryKey(type, key), Entry{std::move(make), thread, keep}).second) {
        throw std::logic_error(fmt::format("The {} \"{}\" is registered twice", KindName(type), key));
    }
}

bool Catalogue::Has(TypeId type, const std::string& key) {
    return FindEntry(type, key).has_value();
}

std::shared_ptr<void> Catalogue::LoadNow(TypeId type, const std::string& key) {
    std::shared_ptr<void> asset;
    if (const std::optional<Entry> entry = FindEntry(type, key)) {
        const std::shared_ptr<Made> made = MadeSlot(type, key);
        // A second thread asking for the same key waits here, then finds the first one's asset
        // through the weak pointer.
        std::lock_guard lock(made->mutex);
        asset = made->asset.lock();
        // A maker that throws has its error logged and leaves the slot unchanged, so a later load
        // tries again. A null result or an unknown key is reported as missing below.
        if (!asset && !Log::Guarded("loading " + key, [&] { asset = entry->make(key); })) return nullptr;
        made->asset = asset;
        if (entry->keep) made->kept = asset;
    }
    if (!asset) Log::Missing(KindName(type), key);
    return asset;
}

Ref<Scene> Catalogue::LoadScene(const AssetReference& reference, LoadSceneMode mode) {
    const auto builder = Load<SceneBuilder>(reference);
    return builder ? Scenes::Build(reference.key, *builder, mode) : nullptr;
}

// Returns the handle before the load completes, so the caller can still add listeners. The owner
// must not be null: its lifetime is taken here and checked on completion, and the result is
// dropped if the owner has gone. An unknown key takes the main-thread path, where LoadNow reports
// it.
LoadHandle Catalogue::Begin(const Owner* owner, TypeId type, const std::string& key, Finisher finish) {
    LoadHandle load;
    load.m_State = std::make_shared<LoadHandle::State>();
    const std::optional<Entry> entry = FindEntry(type, key);
    const bool usesWorker = entry && entry->thread == Thread::Worker;
    // Carries the result from the job to the completion; both lambdas share this one box.
    const auto fromWorker = std::make_shared<std::shared_ptr<void>>();

    const auto complete = [=, lifetime = owner->GetLifetime()] {
        LoadHandle::State& state = *load.m_State;
        if (!lifetime.IsAlive()) load.Release();
        if (state.isReleased) return;
        state.value = usesWorker ? *fromWorker : LoadNow(type, key);
        if (state.value && finish && !Log::Guarded("loading " + key, [&] { finish(state); })) state.value.reset();
        state.isDone = true;
        // Finish sets the release function only after building, so a Release called from within
        // the build found nothing to run. The new object or scene is therefore let go here.
        if (state.isReleased) {
            // A hook of the new object or scene has released the load.
            if (state.release) state.release();
            return;
        }
        if (!state.value) state.error = fmt::format("The {} \"{}\" could not be loaded", KindName(type), key);
        // The list is moved out first, so a listener that releases the load cannot alter the
        // vector being walked. Validity is checked before each call, since an earlier listener may
        // have released it.
        for (const auto& listener : std::exchange(state.listeners, {})) {
            if (load.IsValid()) Log::Guarded("a listener to the load of " + key, [&] { listener(load); });
        }
    };

    if (usesWorker) {
        Jobs::Run([=] { *fromWorker = LoadNow(type, key); }, {ApplicationOwner(), complete});
    } else {
        MainThread::Post({ApplicationOwner(), complete});
    }
    return load;
}

InstanceHandle Catalogue::InstantiateAsync(const Owner* owner, const AssetReference& reference,
                                           const Placement& placement) {
    const auto finish = [placement, hadParent = bool(placement.parent)](LoadHandle::State& state) {
        // Emptying the value makes the early return below count as a failed load.
        const auto source = std::static_pointer_cast<ObjectTemplate>(std::exchange(state.value, {}));
        // If the parent was destroyed during the load, nothing is built; otherwise the instance
        // would appear at the root.
        if (hadParent && !placement.parent) return;
        const Ref<SceneObject> instance = source->Instantiate(placement);
        state.value = std::make_shared<Ref<SceneObject>>(instance);
        // Releasing the handle also destroys the instance, unless it has already gone.
        state.release = [instance] {
            if (instance) instance->Destroy();
        };
    };
    return InstanceHandle(Begin(owner, TypeId::Of<ObjectTemplate>(), reference.key, finish));
}

SceneHandle Catalogue::LoadSceneAsync(const Owner* owner, const AssetReference& reference, LoadSceneMode mode) {
    const auto finish = [name = reference.key, mode](LoadHandle::State& state) {
        // Holds the builder while the scene is built; the state's value is then replaced by the
        // scene.
        const auto builder = std::static_pointer_cast<SceneBuilder>(state.value);
        const Ref<Scene> scene = Scenes::Build(name, *builder, mode);
        state.value = std::make_shared<Ref<Scene>>(scene);
        state.release = [scene] { Scenes::Unload(scene); };
    };
    return SceneHandle(Begin(owner, TypeId::Of<SceneBuilder>(), reference.key, finish));
}

void Catalogue::UnloadUnused() {
    // Declared before the lock, so it is destroyed after the unlock. Asset destructors then run
    // without the mutex and may use the catalogue themselves.
    std::vector<std::shared_ptr<Made>> unused;
    std::lock_guard lock(TheShelves().mutex);
    std::erase_if(TheShelves().made, [&](const auto& slot) {
        const std::shared_ptr<Made>& made = slot.second;
        // A slot count of 1 means that only the map holds it and no load is using it. The slot's
        // own kept pointer accounts for one use of the asset: a kept asset with one outside user
        // counts 2 and stays.
        const bool isUnused = made.use_count() == 1 && made->asset.use_count() <= (made->kept ? 1 : 0);
        if (isUnused) unused.push_back(made);
        return isUnused;
    });
}

// Takes no lock, so no load may be running; Shutdown waits for the jobs first.
void SceneInternals::ResetCatalogue() {
    TheShelves().made.clear();
    TheShelves().entries.clear();
}

}  // namespace NORV
