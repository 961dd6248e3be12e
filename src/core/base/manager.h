#pragma once

/// Managers: the long-lived controllers of the features, one for each class, reachable from anywhere.
///
///     class CarManager : public VelkorManager {
///     protected:
///         void AddListeners() override;      // first calls VelkorManager::AddListeners()
///         void RemoveListeners() override;
///         void Initialize() override;        // once the game is initialised
///     };
///     if (const auto cars = GetManager<CarManager>()) cars->Select(id);
///
/// An override of OnCreate, OnEnable, OnDisable or OnDestroy must call its base.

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
    void OnCreate() override;
    void OnDestroy() override;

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

/// A manager whose feature starts when the game is initialised. Those present at that moment start in the reverse of
/// the order in which they were enabled; one created later starts inside its OnCreate.
class VelkorManager : public Manager {
public:
    static bool IsGameInitialized();
    static void SetGameInitialized(bool isInitialized);

protected:
    void OnCreate() override;
    void OnEnable() override { AddListeners(); }
    void OnDisable() override { RemoveListeners(); }

    virtual void AddListeners();
    virtual void RemoveListeners() {}
    virtual void Initialize() {}

private:
    void OnGameInitialize();

    bool m_IsWaitingForGame = false;
};

}  // namespace NORV
