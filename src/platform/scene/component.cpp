/*
 * Takes components from creation to burial and calls their per-frame hooks. Refresh compares a
 * component's flags with the state it has reached and calls Wake or Sleep to close the gap. A
 * component woken for the first time waits in the shared Loop until RunStarts, which puts it into
 * the hook lists that RunHooks walks by execution order. Destruction has two stages: DestroyNow
 * runs the last hooks and buries the component, and EndFrame frees the memory.
 */
#include "platform/scene/component.h"

#include <deque>
#include <map>

#include "platform/scene/routine_scheduler.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_internals.h"

namespace NORV {
namespace {

/// A deque, because components point at their own entries while it grows. Leavers leave a null behind.
using HookList = std::deque<Component*>;

struct Loop {
    /// For each hook, by execution order.
    std::map<int, HookList> hooks[3];
    std::vector<Ref<Component>> starting;
    std::vector<Ref<SceneObject>> doomedObjects;
    std::vector<Ref<Component>> doomedComponents;
    std::vector<std::unique_ptr<SceneObject>> deadObjects;
    std::vector<std::unique_ptr<Component>> deadComponents;
};

// Allocated once and not deleted, so the lists still exist while other static objects are
// destroyed at exit.
Loop& TheLoop() {
    static auto* loop = new Loop;
    return *loop;
}

}  // namespace

Component::Component() : m_InstanceId(SceneInternals::NextInstanceId()) {}

Component::~Component() = default;

// Before creation only the flag changes; the Refresh that later creates the component reads it.
void Component::SetEnabled(bool enabled) {
    if (m_IsEnabled == enabled) return;
    m_IsEnabled = enabled;
    if (m_IsCreated) Refresh();
}

void Component::Destroy() {
    SceneInternals::DestroyLater(Ref(this));
}

// The dying flag goes up first: it turns a nested call into a no-op and makes Refresh see the
// component as absent, so its routines stop and OnDisable runs before OnDestroy.
void Component::DestroyNow() {
    if (m_IsDying) return;
    m_IsDying = true;
    Refresh();
    if (m_IsCreated) RunHook(&Component::OnDestroy, "OnDestroy");
    EndLifetime();
    std::erase(m_Object->m_Components, this);
    m_Object->MarkTreeChanged();
    SceneInternals::Bury(this);
}

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    if (!m_Object->IsActive() || m_IsDying) {
        Log::Warning("{} cannot start a routine: \"{}\" is inactive", GetType().Name(), m_Object->Path());
        return {};
    }
    m_HostsRoutines = true;
    return RoutineScheduler::Start(GetLifetime(), true, std::move(name), std::move(routine));
}

RoutineHandle Component::StartRoutine(std::function<Routine()> body) {
    return StartRoutine(RoutineFrom(std::move(body)));
}

void Component::StopRoutine(std::string_view name) {
    if (m_HostsRoutines && !name.empty()) RoutineScheduler::StopHosted(GetLifetime(), name);
}

void Component::StopAllRoutines() {
    // The flag spares the scheduler a search for components that have started no routine since the
    // last stop.
    if (std::exchange(m_HostsRoutines, false)) RoutineScheduler::StopHosted(GetLifetime());
}

/// Runs whichever hooks bring the component in line with its flags. Any hook may change those flags again.
void Component::Refresh() {
    // Flag changes made inside OnCreate land here and return. The outer call acts on their final
    // state once OnCreate is over.
    if (m_IsCreating) return;
    const auto isPresent = [this] { return m_Object->IsActive() && !m_IsDying; };
    if (!m_IsCreated) {
        if (!isPresent()) return;
        m_IsCreated = m_IsCreating = true;
        RunHook(&Component::OnCreate, "OnCreate");
        m_IsCreating = false;
        // An object that switches itself off while it is being created is still told so.
        if (m_IsEnabled && !m_Object->IsActive() && !m_IsDying) RunHook(&Component::OnDisable, "OnDisable");
    }
    if (!isPresent()) StopAllRoutines();
    const bool shouldBeAwake = m_IsEnabled && isPresent();
    if (shouldBeAwake == m_IsAwake) return;
    shouldBeAwake ? Wake() : Sleep();
}

void Component::Wake() {
    // Set before the hook runs, so that a nested Refresh sees the new state. If OnEnable calls
    // SetEnabled(false), Sleep runs at once, inside OnEnable.
    m_IsAwake = true;
    if (m_IsStarted) {
        SceneInternals::JoinLoop(*this);
    } else {
        // Switching off and on again before the start queues a second entry; RunStarts skips it
        // because m_IsStarted is set by then.
        TheLoop().starting.emplace_back(this);
    }
    RunHook(&Component::OnEnable, "OnEnable");
}

void Component::Sleep() {
    m_IsAwake = false;
    SceneInternals::LeaveLoop(*this);
    RunHook(&Component::OnDisable, "OnDisable");
}

void Component::RunHook(void (Component::*hook)(), const char* name) {
    try {
        (this->*hook)();
    } catch (const std::exception& error) {
        Log::Exception(error, fmt::format("{}::{} of \"{}\"", GetType().Name(), name, m_Object->Path()));
    }
}

int SceneInternals::NextInstanceId() {
    static int last = 0;
    return ++last;
}

void SceneInternals::RefreshInOrder(std::vector<Component*>& components) {
    std::ranges::stable_sort(components, {}, [](const Component* component) { return component->ExecutionOrder(); });
    for (Component* component : components) component->Refresh();
}

void SceneInternals::JoinLoop(Component& component) {
    for (int hook = 0; hook < Component::FrameHookCount; ++hook) {
        if (component.m_LacksHook[hook] || component.m_HookSlots[hook]) continue;
        // Growing a deque at its end leaves its elements in place, so the stored address stays
        // good until RunHooks compacts the list.
        component.m_HookSlots[hook] = &TheLoop().hooks[hook][component.ExecutionOrder()].emplace_back(&component);
    }
}

void SceneInternals::LeaveLoop(Component& component) {
    for (Component**& slot : component.m_HookSlots) {
        // Nulls the entry instead of erasing it, since RunHooks may be walking this list by index.
        if (slot) *std::exchange(slot, nullptr) = nullptr;
    }
}

// Repeats until the queue is empty, so a component woken by another's OnStart is started in the
// same call.
void SceneInternals::RunStarts() {
    while (!TheLoop().starting.empty()) {
        std::vector<Ref<Component>> starting = std::exchange(TheLoop().starting, {});
        std::ranges::stable_sort(starting, {}, [](const Ref<Component>& c) { return c ? c->ExecutionOrder() : 0; });
        for (const Ref<Component>& component : starting) {
            if (!component || !component->m_IsAwake || component->m_IsStarted) continue;
            component->m_IsStarted = true;
            // Joins before OnStart, so that if OnStart disables the component, Sleep finds its
            // entries and removes them.
            JoinLoop(*component);
            component->RunHook(&Component::OnStart, "OnStart");
        }
    }
}

void SceneInternals::RunHooks(Component::FrameHook which, void (Component::*hook)(), const char* name) {
    RunStarts();
    for (auto& [order, list] : TheLoop().hooks[which]) {
        bool hasGaps = false;
        // The count is fixed beforehand: with three entries, one that rejoins this list during the
        // walk becomes the fourth and waits for the next pass.
        for (size_t i = 0, count = list.size(); i < count; ++i) {
            Component* component = list[i];
            if (component) component->RunHook(hook, name);
            // Reads the entry again because the hook may have taken the component out of the loop.
            // Otherwise, if the empty base hook was reached, the component leaves this list for
            // good, as JoinLoop checks the same flag.
            if (list[i] && component->m_LacksHook[which]) {
                component->m_HookSlots[which] = nullptr;
                list[i] = nullptr;
            }
            hasGaps |= list[i] == nullptr;
        }
        if (!hasGaps) continue;
        std::erase(list, nullptr);
        // Erasing has shifted the entries, so each component must be given its new address; a
        // stale one would make LeaveLoop null a neighbour's entry.
        for (Component*& slot : list) slot->m_HookSlots[which] = &slot;
    }
}

void SceneInternals::RunFrameHooks() {
    RunHooks(Component::FrameUpdate, &Component::OnFrame, "OnFrame");
}

void SceneInternals::RunLateFrameHooks() {
    RunHooks(Component::LateFrameUpdate, &Component::OnLateFrame, "OnLateFrame");
}

void SceneInternals::RunPhysicsHooks() {
    RunHooks(Component::PhysicsUpdate, &Component::OnPhysicsStep, "OnPhysicsStep");
}

void SceneInternals::NotifyPause(bool paused) {
    for (const Ref<Component>& component : Scenes::FindAll<Component>()) {
        if (component) Log::Guarded("OnApplicationPause", [&] { component->OnApplicationPause(paused); });
    }
}

void SceneInternals::NotifyQuit() {
    for (const Ref<Component>& component : Scenes::FindAll<Component>()) {
        // An earlier hook in this walk may have destroyed the component, which leaves its Ref
        // empty.
        if (component) component->RunHook(&Component::OnApplicationQuit, "OnApplicationQuit");
    }
}

void SceneInternals::DestroyLater(Ref<SceneObject> object) {
    TheLoop().doomedObjects.push_back(object);
}

void SceneInternals::DestroyLater(Ref<Component> component) {
    TheLoop().doomedComponents.push_back(component);
}

void SceneInternals::Bury(SceneObject* object) {
    TheLoop().deadObjects.emplace_back(object);
}

void SceneInternals::Bury(Component* component) {
    TheLoop().deadComponents.emplace_back(component);
}

void SceneInternals::EndFrame() {
    Loop& loop = TheLoop();
    // Hooks and destructors may destroy further objects.
    while (!loop.doomedComponents.empty() || !loop.doomedObjects.empty() || !loop.deadComponents.empty() ||
           !loop.deadObjects.empty()) {
        // The list is swapped out first, so requests made by hooks go into a fresh one and are
        // handled in the next round.
        for (const auto& component : std::exchange(loop.doomedComponents, {})) {
            if (component) component->DestroyNow();
        }
        for (const auto& object : std::exchange(loop.doomedObjects, {})) {
            if (object) object->DestroyNow();
        }
        // Components go first, since their destructors may still look at their objects.
        const auto objects = std::exchange(loop.deadObjects, {});
        std::exchange(loop.deadComponents, {}).clear();
    }
}

}  // namespace NORV
