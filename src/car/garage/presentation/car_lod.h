#pragma once
/// A car is a shell whose looks are loaded piece by piece, one model for each piece and level of detail. When a model
/// arrives, its part controllers plug it into the car's long-lived controllers; when it goes, they unplug it.

#include "car/car_properties.h"
#include "car/garage/data/visual_parts.h"

namespace NORV::Velkor {

class AddressableQueueLoader;

class CarPartLodControllerBase : public Component {
public:
    virtual void Initialize(CarProperties& car) { m_CarProperties = &car; }
    virtual void Release() {}

protected:
    Ref<CarProperties> m_CarProperties;
};

/// On the root of a piece's model.
class CarPartLodInitializer : public Component {
public:
    /// For the model's builder.
    template <class Controller>
    Controller& Add() {
        const Ref<Controller> controller = Object().AddComponent<Controller>();
        carPartLodControllers.push_back(controller);
        return *controller;
    }

    void Initialize(CarProperties& car);
    void Release();

    std::vector<Ref<CarPartLodControllerBase>> carPartLodControllers;
};

/// The model and its initializer are empty when the piece has nothing new to show.
using LodLoadedAction = Action<CarLodLevel, Ref<SceneObject>, Ref<CarPartLodInitializer>>;
using LodUnloadedAction = Action<CarLodLevel, Ref<CarPartLodInitializer>>;

/// One piece of a car. It shows its old model until the new level has arrived.
///
/// Whoever waits for a load is answered exactly once, also when the load fails or another takes its place.
class CarLodComponent : public Component {
public:
    void Initialize(CarProperties& car, LodAssetSet references);
    /// Shows another part at the present level.
    void ChangeConfiguration(const LodAssetSet& references, LodLoadedAction onLoaded = {});
    /// False, and no answer, when that already is its level.
    bool LoadLod(CarLodLevel level, LodLoadedAction onLoaded, LodUnloadedAction onUnloaded);
    /// Throws every model away.
    void Release();

    CarLodLevel CurrentLod() const { return m_CurrentLod; }
    Ref<SceneObject> Model() const;
    const LodAssetSet& ModelLodAssetRef() const { return m_ModelLodAssetRef; }
    bool IsInitialized() const { return m_IsInitialized; }
    bool IsAwaitedBy(const LodLoadedAction& action) const { return std::ranges::count(m_Waiting, action) > 0; }

    /// Where models are made; its own object when empty.
    Ref<SceneObject> lodRoot;
    CarVisualPartType visualPartType = CarVisualPartType::MainBody;
    /// For a piece that swings about a point of its own: its models still line up with the car.
    bool positionBasedOnDetachablePart = false;

protected:
    void OnDestroy() override { Release(); }

private:
    void RequestModel(LodLoadedAction onLoaded);
    void OnModelArrived(CarLodLevel level, Ref<SceneObject> model);
    void Discard(CarLodLevel level, const LodUnloadedAction& onUnloaded);

    Ref<CarProperties> m_CarProperties;
    LodAssetSet m_ModelLodAssetRef;
    std::map<CarLodLevel, InstanceHandle> m_LodAssetHandle;
    std::vector<LodLoadedAction> m_Waiting;
    LodUnloadedAction m_OnUnloaded;
    CarLodLevel m_CurrentLod = CarLodLevel::Main;
    Vector3 m_LocalPosition;
    bool m_IsInitialized = false;
};

class ILodController {
public:
    virtual ~ILodController() = default;
    virtual void SwitchLod(CarLodLevel level, CarLodLevel wheelLevel) = 0;
};

/// Decides which level the car's pieces show. Those whose names start with "WHL" are its wheels.
class CarLodController : public Component, public CarComponent, public ILodController {
public:
    /// A car that has come close keeps `Level1` at least this long.
    static constexpr float CoolDownTimeInSeconds = 10;

    /// Ignored until the car's shared textures have arrived, and during the cool-down.
    void SwitchLod(CarLodLevel level, CarLodLevel wheelLevel) override;
    void LoadLodLevel(CarLodLevel level) { SwitchLod(level, level); }
    void LoadLodLevel(CarLodLevel level, CarLodLevel wheelLevel) { SwitchLod(level, wheelLevel); }

    CarLodLevel CurrentLod() const { return m_CurrentLod; }
    const std::vector<Ref<CarPartLodInitializer>>& LoadedCarLodObject() const { return m_LoadedCarLodObject; }

    CarLodLevel defaultLodToLoad = CarLodLevel::Main;
    Multicast<CarLodLevel, Ref<SceneObject>, Ref<CarPartLodInitializer>> lodLoadedEvent;
    Multicast<CarLodLevel, Ref<CarPartLodInitializer>> lodUnLoadedEvent;
    /// The last piece of a switch has arrived. A switch that changes no piece raises nothing.
    Multicast<CarLodLevel> lodSwitchCompleteEvent;

protected:
    void OnCreate() override;
    void OnEnable() override { m_CoolDownEnd = 0; }
    void OnStart() override { StartRoutine(LoadDefaultLod()); }
    void OnDestroy() override;

private:
    Routine LoadDefaultLod();
    bool AreTexturesLoading() const;
    void OnPieceLoaded(CarLodLevel level, Ref<SceneObject> model, Ref<CarPartLodInitializer> initializer);
    void OnPieceUnloaded(CarLodLevel level, Ref<CarPartLodInitializer> initializer);
    void CompleteSwitch();

    std::vector<Ref<CarLodComponent>> m_Pieces;
    std::vector<Ref<CarPartLodInitializer>> m_LoadedCarLodObject;
    std::shared_ptr<AddressableQueueLoader> m_AddressableQueueLoader;
    CarLodLevel m_CurrentLod = CarLodLevel::Main;
    double m_CoolDownEnd = 0;
    bool m_IsSwitching = false;
};

}  // namespace NORV::Velkor
