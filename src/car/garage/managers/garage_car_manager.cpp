#include "car/garage/managers/garage_car_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "car/decals/car_decal_manager.h"
#include "car/garage/data/car_functions.h"
#include "car/garage/managers/garage_party_cars.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/garage_wheels.h"
#include "car/garage/presentation/police_car_controller.h"
#include "core/data/car_spawn_point_controller.h"
#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "core/data/scriptable_timer.h"
#include "core/data/variables.h"
#include "economy/data/game_inventory_data.h"
#include "economy/data/smart_offer_data.h"
#include "economy/data/store_data.h"
#include "platform/camera_rig/free_look_camera.h"
#include "platform/localization/localization.h"
#include "platform/render/render_settings.h"
#include "ui/data/ui_events.h"

namespace NORV::Velkor {
namespace {

constexpr float LoadingCompleteDelaySeconds = 0.5f;

// An object whose name starts with "Shadow" keeps its layer, and so does everything beneath it,
// because the recursion stops there.
void SetCarLayer(SceneObject& object, int layer) {
    if (object.Name().starts_with("Shadow")) return;
    object.SetLayer(layer);
    for (const Ref<SceneObject>& child : object.Children()) SetCarLayer(*child, layer);
}

void Hide(SceneObject& object) {
    SetCarLayer(object, Layers::Named("Invisible"));
}

/// Bought with coins, and not to be driven yet.
bool IsOnItsWay(const CarConfiguration& car) {
    // The countdown that the player sees may end a moment before the clock agrees.
    const Asset<ScriptableTimerManager> timers;
    // A timer that exists but has stopped means the car has arrived, whatever the clock says.
    // Without a timer, the unlock time alone decides.
    if (timers->HasTimer(car.carId) && !timers->GetTimer(car.carId).IsRunning()) return false;
    const InventoryItem* stack = Asset<BackendPlayerInventoryData>()->GetInventoryItem(car.carId);
    return stack && UnlockTimeOf(*stack) > Asset<DateTimeVariable>()->Value();
}

}  // namespace

// Defined here because the header only forward-declares GaragePartyCars, and a unique_ptr needs
// the complete type to destroy it.
GarageCarManager::GarageCarManager() = default;
GarageCarManager::~GarageCarManager() = default;

void GarageCarManager::OnManagerCreate() {
    m_PartyCars = std::make_unique<GaragePartyCars>(partyCameraRigCameras);
    // The ownership check runs when the store data arrives, and SpawnFirstCar repeats it. A second
    // run changes nothing if the selected car is owned.
    Asset<StoreData>()->Value().storeDataInitializedAction.Add(this, &GarageCarManager::SelectDefaultCarIfUnowned);
    m_Career->onPlayerCareerInitialized.Add(this, &GarageCarManager::OnPlayerCareerInitialized);
    for (const auto& [segment, loader] : carLoaders)
        m_CarLoaderHandles[segment] = Catalogue::LoadAsync<ObjectTemplate>(this, loader);
}

void GarageCarManager::Initialize() {
    Asset(Events::CarSelectionRequest)->AddListener(this, &GarageCarManager::OnSelectCarRequest);
    Asset(Events::PostFxBlurIntensity)->AddListener(this, &GarageCarManager::OnPostFxBlurIntensity);
    Asset<PurchaseCarResponseScriptableEvent>()->AddListener(this, &GarageCarManager::OnPurchaseCarResponse);
    Asset(Events::CheckForCarDrag)->AddListener(this, &GarageCarManager::CheckForCarDragInCarSelectionView);
    // Input stays blocked until the first car's spawn ends; EndSpawn lifts the block.
    BlockInput(true);
    StartTask(this, SpawnFirstCar());
}

void GarageCarManager::RemoveListeners() {
    Asset(Events::CarSelectionRequest)->RemoveListener(this, &GarageCarManager::OnSelectCarRequest);
    Asset(Events::PostFxBlurIntensity)->RemoveListener(this, &GarageCarManager::OnPostFxBlurIntensity);
    Asset<PurchaseCarResponseScriptableEvent>()->RemoveListener(this, &GarageCarManager::OnPurchaseCarResponse);
    Asset(Events::CheckForCarDrag)->RemoveListener(this, &GarageCarManager::CheckForCarDragInCarSelectionView);
    m_Career->onPlayerCareerInitialized.RemoveAll(this);
    // Blur and the input block both act outside this manager, so they are reset here or they would
    // outlast the garage.
    OnPostFxBlurIntensity(false);
    BlockInput(false);
}

void GarageCarManager::OnManagerDestroy() {
    if (m_CurrentCar) m_CurrentCar->Object().Destroy();
    if (m_CarLoader) m_CarLoader->Destroy();
    m_PartyCars.reset();
}

Routine GarageCarManager::SpawnFirstCar() {
    // The other managers initialise in this frame too, and the showroom's scene may still be on its way.
    co_await NextFrame();
    co_await Until([] {
        return Asset<StoreData>()->Value().isStoreDataInitialized && Scenes::FindFirst<CarSpawnPointController>();
    });
    SelectDefaultCarIfUnowned();
    // An owned car may still belong to another career. The container's first car then takes its
    // place before anything is spawned.
    if (m_SelectedCar->Value() && !SuitsCareer(*m_SelectedCar->Value())) SelectCar(m_CarContainer->GetCarIdByIndex(0));

    const Action<> announce{this, [] { Asset(Events::SceneLoadingComplete)->Raise(); }};
    // The end of loading is announced half a second of real time after the car is done, through
    // the callback that EndSpawn runs.
    SpawnCar(m_SelectedCar->Value(),
             {this, [announce] { CallAfter(LoadingCompleteDelaySeconds, announce, TimeKind::Real); }});
}

void GarageCarManager::SelectDefaultCarIfUnowned() {
    const Ref<CarConfiguration> selected = m_SelectedCar->Value();
    if (selected && Asset<BackendPlayerInventoryData>()->GetInventoryItem(selected->carId)) return;

    Log::Info("<color=green>setting default car</color>");
    const std::string carId = DefaultCarIdOf(Asset<BackendPlayerScriptableData>()->TitleData());
    SelectCar(m_CarContainer->GetCarIdByIndex(m_CarContainer->GetIndexByCarId(carId)));
}

void GarageCarManager::SpawnCar(Ref<CarConfiguration> configuration, Action<> onComplete) {
    // EndSpawn is still needed here: the caller may already have blocked input and set
    // m_IsCarSpawning, and without it later requests would be ignored.
    if (!configuration) {
        Log::Error("Not found car config to load car.");
        return EndSpawn();
    }
    // The loading screen may still be waiting for the car that this one replaces.
    if (onComplete) m_OnCarSpawnComplete = std::move(onComplete);

    if (m_CurrentCar) {
        // Deactivating the old car takes it off show at once, whenever its destruction takes
        // effect.
        m_CurrentCar->Object().SetActive(false);
        std::exchange(m_CurrentCar, {})->Object().Destroy();
        const TemplateHandle* loader = m_CarLoaderHandles.Find(configuration->carSegment);
        if (loader && loader->Succeeded() && !m_CarLoader) m_CarLoader = loader->Result()->Instantiate();
    }
    m_CurrentCarAddressableHandle.Release();
    m_CurrentCarAddressableHandle =
        Catalogue::LoadAsync<ObjectTemplate>(this, configuration->garageCarAssetReferenceRef);
    m_CurrentCarAddressableHandle.OnCompleted(
        {this, [this, configuration](const TemplateHandle& load) { PlaceCar(configuration, load); }});
}

void GarageCarManager::PlaceCar(Ref<CarConfiguration> configuration, const TemplateHandle& load) {
    if (!load.Succeeded()) {
        Log::Error("The car {} did not load: {}", configuration->carId, load.Error());
        return EndSpawn();
    }

    // A game that goes back into play by itself can leave the showroom before its car has loaded: the car then has
    // nowhere to stand, and play's own loading screen announces the end of loading.
    const Ref<CarSpawnPointController> spawnPoint = Scenes::FindFirst<CarSpawnPointController>();
    if (!spawnPoint) {
        m_OnCarSpawnComplete = {};
        return EndSpawn();
    }
    // The pose depends on the loaded template and on the car's tire and tune settings, so it
    // cannot be worked out before the load has finished.
    const Pose pose = RestingPose(*spawnPoint->playerCarTransform, *load.Result(),
                                  configuration->customizedTireSettings, configuration->customizedTuneSettings);
    const Ref<SceneObject> car = load.Result()->Instantiate({pose.position, pose.rotation});
    car->MoveToScene(Object().GetScene());
    m_CurrentCarConfiguration = configuration;
    // Set only once the car stands. After a failed load the earlier id remains, so the same car
    // can be asked for again.
    m_LastSpawnCarId = configuration->carId;
    m_CurrentCar = Asset<PlayerActorData>()->Value().garageCar = car->GetComponent<CarProperties>();
    // The car is moved to an unseen layer and not deactivated, so its level-of-detail controller
    // can go on bringing in its models.
    Hide(*car);
    m_CurrentCar->Part<GarageCarController>()->SetSteering();

    CarLodController& lod = *m_CurrentCar->Part<CarLodController>();
    // Models arrive after the car itself was hidden, so each has to be hidden as it comes.
    // OnCarComplete then shows them all together.
    lod.lodLoadedEvent.Add(this, [](CarLodLevel, Ref<SceneObject> model, Ref<CarPartLodInitializer>) { Hide(*model); });
    lod.lodSwitchCompleteEvent.Add(this, &GarageCarManager::OnCarComplete);
    StartRoutine(FitForCareer());
}

Routine GarageCarManager::FitForCareer() {
    // By then the car's upgrades have painted it.
    co_await NextFrame();
    // The car may have been replaced or destroyed during the frame's wait, hence the test.
    if (m_CurrentCar && PoliceCarController::IsNeeded(*m_CurrentCarConfiguration, m_Career->GetActiveCareerType())) {
        PoliceCarController::AddTo(*m_CurrentCar);
    }
}

void GarageCarManager::OnCarComplete() {
    SetCarLayer(m_CurrentCar->Object(), Layers::Default);
    // The reference is taken before EndSpawn because the callback run there could change the
    // current car. The event comes last, when m_IsCarSpawning is already false, so a listener may
    // ask for another car.
    const Ref<SceneObject> car = m_CurrentCar->ObjectRef();
    EndSpawn();
    Asset(Events::GarageCarSpawnComplete)->Raise(car);
}

void GarageCarManager::EndSpawn() {
    // The member is emptied before the callback runs, so a callback that starts a new spawn can
    // store its own without losing it.
    std::exchange(m_OnCarSpawnComplete, {})();
    if (m_CarLoader) std::exchange(m_CarLoader, {})->DestroyNow();
    m_IsCarSpawning = false;
    // The unblocking is deferred and reads the flag at that later moment. If another spawn request
    // has come in meanwhile, the flag is true again and input stays blocked.
    CallAfter(0, {this, [this] { BlockInput(m_IsCarSpawning); }});
}

void GarageCarManager::BlockInput(bool isBlocked) {
    // The event goes out only on a change: blocking twice in a row raises it once.
    if (std::exchange(m_IsBlockingInput, isBlocked) != isBlocked) Asset(Events::ToggleUIInputBlocker)->Raise(isBlocked);
}

bool GarageCarManager::SuitsCareer(const CarConfiguration& car) const {
    return car.carCareerType == CareerType::None || car.carCareerType == m_Career->GetActiveCareerType();
}

void GarageCarManager::OnSelectCarRequest(const std::string& carId) {
    const Ref<CarConfiguration> car = m_CarContainer->GetCar(carId);
    const bool mayDrive = car && car->isCarPurchased && SuitsCareer(*car) && !IsOnItsWay(*car);
    // A car that arrives while it is on show has yet to be selected.
    const bool needsSelecting = mayDrive && car != m_SelectedCar->Value();
    // Asking for the car already on show does nothing, with one exception: a car that was only
    // being looked at and can now be driven goes on to be selected. During a spawn every request
    // is dropped.
    if ((carId == m_LastSpawnCarId && !needsSelecting) || m_IsCarSpawning) return;
    BlockInput(true);
    m_IsCarSpawning = true;

    // A car that is only looked at shows its factory stripes, if it has any.
    if (!mayDrive) {
        // The selected car stays as it was. An unknown id also ends up here with a null car, which
        // SpawnCar logs and ends. The stripes wait for the end of the spawn because they need a
        // car to go on.
        return SpawnCar(car, {this, [car] {
                                  const Ref<CarDecalManager> decals = Scenes::FindFirst<CarDecalManager>();
                                  if (decals) StartTask(decals.Get(), decals->CheckForStripeDecal(car, true, true));
                              }});
    }
    // The selection comes first because OnCharacterDataResponse spawns whichever car is selected
    // when the answer arrives. Input stays blocked during that wait.
    SelectCar(carId);
    Asset<GetCarCharacterDataEvent>()->Raise({this, &GarageCarManager::OnCharacterDataResponse});
}

// CarSelected follows the start of the load, not its end. Code that needs the car itself has
// GarageCarSpawnComplete for that.
void GarageCarManager::OnCharacterDataResponse() {
    m_PartyCars->RefreshLocalMember();
    SpawnCar(m_SelectedCar->Value());
    Log::Info("raise car selected event");
    Asset(Events::CarSelected)->Raise(m_SelectedCar->Value()->carId);
}

void GarageCarManager::OnPurchaseCarResponse(const CarPurchaseResponse& purchase) {
    const std::string carId = purchase.carConfiguration->carId;
    // Only a purchase of the car on show selects it, which is why no spawn is needed here: the car
    // is already standing there.
    if (carId != m_LastSpawnCarId) return;
    // An unlock time means that the car is still to be delivered. It becomes selectable through
    // OnSelectCarRequest once it has arrived.
    if (UnlockTimeOf(purchase.carInventory)) {
        return Log::Error("Not setting selected car configuration because car is purchased through coins");
    }
    SelectCar(carId);
    Asset(Events::CarSelected)->Raise(carId);
    m_PartyCars->RefreshLocalMember();
}

void GarageCarManager::OnPlayerCareerInitialized(CareerType career) {
    // With no car on show there is nothing to adapt; FitForCareer reads the active career after a
    // car has been placed.
    if (!m_CurrentCar) return;

    // A car without a career of its own takes on the player's: it gains the police controller for
    // the police and loses it for a drifter.
    if (m_CurrentCarConfiguration->carCareerType == CareerType::None) {
        const auto police = m_CurrentCar->GetComponent<PoliceCarController>();
        if (career == CareerType::Police) PoliceCarController::AddTo(*m_CurrentCar);
        if (career == CareerType::Drifter && police) police->Destroy();
    }
    if (SuitsCareer(*m_SelectedCar->Value())) return;
    SelectCar(m_CarContainer->GetCarIdByIndex(0));
    SpawnCar(m_SelectedCar->Value());
}

void GarageCarManager::CheckForCarDragInCarSelectionView() {
    const Ref<FreeLookCamera> camera =
        Localization::IsRightToLeft() ? arabicCarSelectionFreeLook : englishCarSelectionFreeLook;
    if (!camera || !m_CurrentCarConfiguration) return;

    const CarConfiguration& car = *m_CurrentCarConfiguration;
    const auto offers = Asset<SmartOfferConfigData>()->GetOffersByType(SmartOfferTriggerType::CarInterest);
    const auto offer = std::ranges::find(offers, car.carId, &CarInterestConfig::carId);
    // The camera's angle counts the same in both directions. With a trigger of 30, an angle of -20
    // stops here and -35 goes on. Without an offer the threshold is 0, which no absolute value is
    // below, so the event is raised at any angle.
    if (std::abs(camera->horizontal.value) < (offer == offers.end() ? 0 : offer->carDragAngleTrigger)) return;
    Log::Info("<color=white>Triggered Interest for car {}</color>", car.fakeCarName);
    Asset(Events::CarInterestTriggeredAfterDrag)->Raise(car.carId);
}

void GarageCarManager::OnPostFxBlurIntensity(bool isBlurred) {
    GraphicsSettings().sceneBlur = isBlurred;
}

}  // namespace NORV::Velkor
