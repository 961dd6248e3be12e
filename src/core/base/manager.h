#pragma once

/// Managers: the long-lived controllers of the features, one for each class, reachable from anywhere.
///
///     class CarManager : public VelkorManager {
///     protected:
///         void AddListeners() override;      // when it is enabled
///         void Initialize() override;        // once the game is initialised
///     };
///     if (const auto cars = GetManager<CarManager>()) cars->Select(id);
///
/// A manager does its own making and going in OnManagerCreate and OnManagerDestroy; the registration and the steps
/// of its base run around them. None of a manager's hooks calls a base.

#include "core/data/scriptable_event.h"
#include "platform/scene/component.h"

namespace NORV {

class Manager : public Component {
public:
    /// The live manager of exactly that class, or nothing.
    template <class T>
    static Ref<T> GetManager() {
        return static_cast<T*>(Find(TypeId::Of<T>()));
    }

protected:
    /// Registers the manager, then runs the base's steps and OnManagerCreate.
    void OnCreate() final;
    /// Runs OnManagerDestroy, then drops the registration.
    void OnDestroy() final;

    virtual void OnManagerCreate() {}
    virtual void OnManagerDestroy() {}

    /// For the bases of managers only: their own steps before and after OnManagerCreate.
    virtual void BeforeManagerCreate() {}
    virtual void AfterManagerCreate() {}

private:
    static Manager* Find(TypeId type);
};

template <class T>
Ref<T> GetManager() {
    return Manager::GetManager<T>();
}

namespace Velkor::Events {
inline constexpr AssetKey<SimpleScriptableEvent> GameInitialized{"GameInitialized"};
}

/// The hooks that VelkorManager and VelkorUIManager share, so that they mean the same in both. None of them calls a
/// base:
///
///   Initialize()       once the game is initialised; right after OnManagerCreate for a manager made after that. Those
///   present at
///                      that moment start in the reverse of the order in which they were created.
///   AddListeners()     when the manager is enabled, after Initialize for one made late. Listeners are bound to the
///                      manager, so they end with it.
///   RemoveListeners()  when it is disabled. Override it only for what must stop while the manager is disabled; then
///                      AddListeners runs again at its next enable. Without an override, listeners added once stay,
///                      and AddListeners is not repeated.
class ManagerHooks {
protected:
    virtual ~ManagerHooks() = default;

    virtual void AddListeners() {}
    virtual void RemoveListeners() { m_KeepsListeners = true; }
    virtual void Initialize() {}

    // For the two bases.
    void CreateHooks(Owner& owner);
    void EnableHooks();
    void DisableHooks();

private:
    void OnGameInitialize();

    bool m_IsWaitingForGame = false;
    bool m_IsListening = false;
    bool m_KeepsListeners = false;
};

/// A manager whose feature starts when the game is initialised; see `ManagerHooks`.
class VelkorManager : public Manager, protected ManagerHooks {
public:
    static bool IsGameInitialized();
    static void SetGameInitialized(bool isInitialized);

protected:
    void AfterManagerCreate() final { CreateHooks(*this); }
    void OnEnable() final { EnableHooks(); }
    void OnDisable() final { DisableHooks(); }
};

}  // namespace NORV
