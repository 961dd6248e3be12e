#pragma once
/// A car's upgrades dress and tune it from its stored state when it starts, and follow that state while it lives. An
/// upgrade's listeners are bound to it, and end when its controller disposes of it.

#include "car/car_properties.h"

namespace NORV::Velkor {

class CarUpgrade : public Owner {
public:
    virtual ~CarUpgrade() = default;

    void Initialize(CarProperties& car);
    void Dispose();

protected:
    virtual void OnInitialize() = 0;
    virtual void OnDispose() {}

    CarProperties& Hub() const { return *m_CarProperties; }
    CarConfiguration& Configuration() const { return *Hub().carConfiguration; }

private:
    Ref<CarProperties> m_CarProperties;
};

/// Changes how a car looks and stands.
class IVisualUpgrade : public CarUpgrade {};

template <class Kind>
class UpgradeController : public Component, public CarComponent {
public:
    /// For the car's builder. Upgrades start in the order added.
    template <std::derived_from<Kind> Upgrade>
    void Add() {
        m_Upgrades.push_back(std::make_unique<Upgrade>());
    }

protected:
    void OnStart() override {
        for (const auto& upgrade : m_Upgrades) upgrade->Initialize(Hub());
    }
    void OnDestroy() override {
        for (const auto& upgrade : m_Upgrades) upgrade->Dispose();
    }

    std::vector<std::unique_ptr<Kind>> m_Upgrades;
};

class VisualUpgradeController : public UpgradeController<IVisualUpgrade> {
public:
    /// Null when the car has no upgrade of that class.
    template <class Upgrade>
    Upgrade* GetVisualComponent() const {
        for (const auto& upgrade : m_Upgrades) {
            if (auto* match = dynamic_cast<Upgrade*>(upgrade.get())) return match;
        }
        return nullptr;
    }
};

}  // namespace NORV::Velkor
