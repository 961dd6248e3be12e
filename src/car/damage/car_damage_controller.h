#pragma once

#include <memory>
#include <typeinfo>

#include "car/car_properties.h"
#include "platform/physics/contact.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {

/// One kind of damage.
class ICarDamage : public Owner {
public:
    virtual ~ICarDamage() = default;

    virtual void Initialize(CarProperties& hub) = 0;
    /// An impulse of 1 is 10,000 N·s.
    virtual void Damage(float impulse, Vector3 worldPoint) = 0;
    virtual void Repair() = 0;
};

/// Turns the contacts of the player's own car into damage, and repairs it. Other players' cars take only the damage
/// that their owners report. It also hands the car's contacts and triggers on to the hub.
class CarDamageController : public Component, public CarComponent, public ContactListener {
public:
    LayerMask damageFilter = Layers::Everything;
    Multicast<> carDamagedAction;
    Multicast<> carRepairedAction;

    /// For the template's builder.
    template <class T>
    T& AddDamageComponent() {
        return static_cast<T&>(*m_DamageComponents.emplace_back(std::make_unique<T>()));
    }
    /// Of exactly that class.
    template <class T>
    Ref<T> GetCarDamage() const {
        return static_cast<T*>(Find(typeid(T)));
    }
    template <class T>
    void RemoveDamageComponent() {
        std::erase_if(m_DamageComponents, [](const auto& kind) { return IsA(*kind, typeid(T)); });
    }

    void SetAdditionalStrengthPercentage(float bodyPercentage, float wheelPercentage);
    /// At once; the repair event waits for the next frame.
    void Repair();

    void OnContactBegin(const Contact& contact) override;
    void OnContactStay(const Contact& contact) override {
        if (Hub().IsMine()) Hub().onContactStay(contact);
    }
    void OnContactEnd(const Contact& contact) override { Hub().onContactEnd(contact); }
    void OnTriggerEnter(Collider& other) override { Hub().onTriggerEnter(other); }
    void OnTriggerExit(Collider& other) override { Hub().onTriggerExit(other); }

protected:
    void OnStart() override;
    /// Ahead of the models, which bring their meshes when they start.
    int ExecutionOrder() const override { return -10; }

private:
    static bool IsA(const ICarDamage& kind, const std::type_info& type) { return typeid(kind) == type; }

    void OnFrame() override;
    ICarDamage* Find(const std::type_info& type) const;

    std::vector<std::unique_ptr<ICarDamage>> m_DamageComponents;
    bool m_CanRepair = false;
};

/// Loosens and breaks off the hub's detachable parts.
class CarPartDamage : public ICarDamage {
public:
    float partDamageRadius = 0.5f;
    float partDamageMultiplier = 1;

    void Initialize(CarProperties& hub) override;
    void Damage(float impulse, Vector3 worldPoint) override;
    void Repair() override;
    void SetAdditionalStrengthPercentage(float percentage);

private:
    struct Part {
        Ref<VelkorDetachablePart> part;
        float originalStrength = 0;
    };

    Ref<CarProperties> m_CarProperties;
    std::vector<Part> m_Parts;
};

/// Tears wheels off.
class CarWheelDamage : public ICarDamage {
public:
    float wheelDamageRadius = 0.5f;
    float wheelDamageMultiplier = 1;

    void Initialize(CarProperties& hub) override;
    void Damage(float impulse, Vector3 worldPoint) override;
    void Repair() override;
    void SetAdditionalStrengthPercentage(float percentage);

private:
    void DetachWheel(size_t index);

    Ref<CarProperties> m_CarProperties;
    std::vector<float> m_WheelsHealth;
};

}  // namespace NORV::Velkor
