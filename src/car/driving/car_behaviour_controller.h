#pragma once

// Drive modes shape the vehicle's handling in every frame and physics step. The career picks one for each new car.

#include "car/car_properties.h"
#include "car/data/car_behaviour_type.h"
#include "core/base/manager.h"
#include "core/data/preference_data.h"
#include "gameplay/career/data/career_type.h"

namespace NORV::Velkor {

class CarBehaviourController;

class ICarBehaviour : public Owner {
public:
    virtual ~ICarBehaviour() = default;

    virtual void Initialize(CarBehaviourController& controller, CarBehaviourType& type);
    virtual void OnDisabled() {}
    virtual void FrameStep() = 0;
    virtual void PhysicsStep() = 0;

protected:
    CarProperties& Hub() const { return *m_Hub; }
    VehicleController& Vehicle() const { return *m_Hub->carController; }
    RigidBody& Body() const { return *m_Hub->Body(); }

    /// While the player does not steer, turns the front wheels into the slide by up to `lock` degrees.
    void CounterSteer(float lock);
    /// Adds drag under hard braking. Returns true in the step in which that ends.
    bool ApplyEffectiveBraking();

    bool m_IsEffectiveBraking = false;

private:
    Ref<CarProperties> m_Hub;
    float m_CounterSteer = 0;
};

/// The drive modes: the drifter's first, then that of the police.
class CarBehaviourContainer : public DataAsset {
public:
    std::vector<Ref<CarBehaviourType>> carBehaviours;
    Ref<CarBehaviourType> fallbackCarBehaviour;

    /// The stored choice, or else the fallback.
    Ref<CarBehaviourType> SelectedCarBehaviour() const;
    void SetSelectedCarBehaviour(const CarBehaviourType& type);

private:
    void OnLoad() override;

    Asset<IntPreferenceData> m_SelectedId{AssetKey<IntPreferenceData>{"SelectedBehaviourType"}};
};

class CarBehaviourManager : public VelkorManager {
public:
    const std::vector<Ref<CarBehaviourType>>& CarBehaviours() const { return m_Container->carBehaviours; }
    /// For the cars that are created from now on.
    Ref<CarBehaviourType> SelectedCarBehaviour() const;

protected:
    void AddListeners() override;

private:
    void OnCareerInitialized(CareerType career);

    Asset<CarBehaviourContainer> m_Container;
    Ref<CarBehaviourType> m_SelectedCarBehaviour;
};

/// Runs a car's drive mode, holds it to its gear's speed and sets it upright.
class CarBehaviourController : public Component, public CarComponent {
public:
    const std::string& CarBehaviourName() const { return m_CarBehaviourType->behaviourName; }
    CarBehaviourType& GetCarBehaviourType() const { return *m_CarBehaviourType; }
    /// Drives in that mode from now on, starting it afresh from the car's figures.
    void ChangeCarBehaviour(const Ref<CarBehaviourType>& type);

    /// Null when the car's mode has settings of another class.
    template <class Settings>
    Settings* SharedSettings() const {
        return dynamic_cast<Settings*>(m_CarBehaviourType->carBehaviourSharedSettings.get());
    }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override { m_CarBehaviour = nullptr; }
    /// The mode remembers the car's figures when it starts, so the upgrades must have started before it.
    int ExecutionOrder() const override { return 5; }

private:
    void OnFrame() override;
    void OnPhysicsStep() override;
    void LimitCarSpeed();
    void AutoResetCar();

    Ref<CarBehaviourType> m_CarBehaviourType;
    std::shared_ptr<ICarBehaviour> m_CarBehaviour;
    RoutineHandle m_UpsideDownCheck;
    bool m_IsInitialized = false;
};

}  // namespace NORV::Velkor
