/*
 * Swaps the models of a car's pieces between levels of detail. CarLodController asks each piece
 * for a level; the piece loads that model asynchronously, keeps the old one until the new one
 * arrives, and then answers those waiting. The controller gathers these answers and announces the
 * end of the switch when no piece is still awaited. An answer may come within the request itself,
 * so state is stored before each call that can lead to one.
 */
#include "car/garage/presentation/car_lod.h"

#include "car/garage/data/car_configuration.h"
#include "core/scenes/addressable_queue_manager.h"
#include "platform/render/texture.h"

namespace NORV::Velkor {

void CarPartLodInitializer::Initialize(CarProperties& car) {
    for (const auto& controller : carPartLodControllers) {
        Log::Guarded(Object().Name(), [&] { controller->Initialize(car); });
    }
}

void CarPartLodInitializer::Release() {
    for (const auto& controller : carPartLodControllers) {
        if (controller) Log::Guarded(Object().Name(), [&] { controller->Release(); });
    }
}

void CarLodComponent::Initialize(CarProperties& car, LodAssetSet references) {
    m_CarProperties = &car;
    m_ModelLodAssetRef = std::move(references);
    // The car's origin as seen from this piece. A model placed there under the piece lines up with
    // the whole car.
    m_LocalPosition = Object().InverseTransformPoint(car.Object().Position());
}

Ref<SceneObject> CarLodComponent::Model() const {
    const auto load = m_LodAssetHandle.find(m_CurrentLod);
    return load == m_LodAssetHandle.end() ? nullptr : load->second.Result();
}

void CarLodComponent::ChangeConfiguration(const LodAssetSet& references, LodLoadedAction onLoaded) {
    const bool isSame = references == m_ModelLodAssetRef;
    m_ModelLodAssetRef = references;
    // Nothing to load: the set is unchanged, or no level has been asked for yet and the first
    // LoadLod will use the new set. The caller is still answered, without a model.
    if (isSame || !m_IsInitialized) return onLoaded(m_CurrentLod, {}, {});

    Release();
    RequestModel(std::move(onLoaded));
}

// False when the piece is already at that level or on its way to it; `onLoaded` is then not
// called.
bool CarLodComponent::LoadLod(CarLodLevel level, LodLoadedAction onLoaded, LodUnloadedAction onUnloaded) {
    if (m_IsInitialized && level == m_CurrentLod) return false;

    m_IsInitialized = true;
    m_CurrentLod = level;
    // Stored before the request, because a model that arrives at once discards the old one through
    // it.
    m_OnUnloaded = std::move(onUnloaded);
    RequestModel(std::move(onLoaded));
    return true;
}

void CarLodComponent::RequestModel(LodLoadedAction onLoaded) {
    // Callers of an earlier, overtaken level stay in the list and are answered with the level that
    // arrives in the end.
    if (onLoaded && std::ranges::count(m_Waiting, onLoaded) == 0) m_Waiting.push_back(std::move(onLoaded));

    const CarLodLevel level = m_CurrentLod;
    if (const auto held = m_LodAssetHandle.find(level); held != m_LodAssetHandle.end()) {
        Log::Error("[Exception] - Processing same LOD load request again.");
        // Reached by going from one level to another and back before the second arrives: the first
        // model is still held. It was announced when it came, so it is reported without a model. A
        // load still under way will answer by itself.
        if (held->second.IsDone()) OnModelArrived(level, {});
        return;
    }
    const auto reference = m_ModelLodAssetRef.find(level);
    if (reference == m_ModelLodAssetRef.end() || !reference->second.IsSet()) return OnModelArrived(level, {});

    m_LodAssetHandle[level] = Catalogue::InstantiateAsync(this, reference->second, lodRoot ? lodRoot : ObjectRef());
    // The handle is in the map before the callback is attached, so OnModelArrived finds it even if
    // the load is already complete.
    m_LodAssetHandle[level].OnCompleted(
        {this, [this, level](const InstanceHandle& load) { OnModelArrived(level, load.Result()); }});
}

void CarLodComponent::OnModelArrived(CarLodLevel level, Ref<SceneObject> model) {
    // Another level was chosen meanwhile, so this late model is thrown away before it is set up.
    if (level != m_CurrentLod) return Discard(level, {});

    const auto initializer = model ? model->GetComponent<CarPartLodInitializer>() : nullptr;
    if (model) {
        model->SetLocalPose({}, {});
        if (lodRoot) model->SetParent(ObjectRef());
        if (positionBasedOnDetachablePart) model->SetLocalPose(m_LocalPosition, {});
    }
    if (initializer) initializer->Initialize(*m_CarProperties);

    // Without a model for this level, the one shown so far is better than none.
    for (const CarLodLevel other : EnumValues<CarLodLevel>()) {
        if (other != level && Model()) Discard(other, m_OnUnloaded);
    }
    // Empties the list first, so a callback that makes a new request doesn't change the list being
    // walked.
    for (const LodLoadedAction& onLoaded : std::exchange(m_Waiting, {})) onLoaded(level, model, initializer);
}

void CarLodComponent::Discard(CarLodLevel level, const LodUnloadedAction& onUnloaded) {
    // Taking the handle out first means that a second call for this level finds nothing and
    // releases nothing twice.
    const auto load = m_LodAssetHandle.extract(level);
    if (!load) return;

    if (const Ref<SceneObject> model = load.mapped().Result()) {
        model->SetActive(false);
        if (const auto initializer = model->GetComponent<CarPartLodInitializer>()) {
            // The parts let go and the listener is told while the model still exists; the handle
            // is released last.
            initializer->Release();
            onUnloaded(level, initializer);
        }
    }
    load.mapped().Release();
}

void CarLodComponent::Release() {
    for (const CarLodLevel level : EnumValues<CarLodLevel>()) Discard(level, {});
}

void CarLodController::OnCreate() {
    m_Pieces = GetComponentsInChildren<CarLodComponent>(Search::IncludeInactive);
    const std::vector<AssetReference>& textures = Hub().carConfiguration->carCommonTexturesAsset;
    if (!textures.empty()) m_AddressableQueueLoader = AddressableQueueManager::LoadAssets<Texture>(textures, {});
}

void CarLodController::OnDestroy() {
    if (m_AddressableQueueLoader) m_AddressableQueueLoader->CancelOrUnloadAll();
}

bool CarLodController::AreTexturesLoading() const {
    return m_AddressableQueueLoader && !m_AddressableQueueLoader->HasCompletedLoading();
}

Routine CarLodController::LoadDefaultLod() {
    // By the end of the frame the upgrades have told each piece which part it is.
    co_await EndOfFrame();
    co_await While([this] { return AreTexturesLoading(); });
    LoadLodLevel(defaultLodToLoad);
}

void CarLodController::SwitchLod(CarLodLevel level, CarLodLevel wheelLevel) {
    // A request made too early is dropped, not queued, so the caller has to ask again.
    if (!IsActiveAndEnabled() || AreTexturesLoading() || Time::Now() < m_CoolDownEnd) return;

    m_CurrentLod = level;
    // Holds the car at this level for the cool-down time, so that quick changes of level don't
    // reload the models each time.
    if (level == CarLodLevel::Level1) m_CoolDownEnd = Time::Now() + CoolDownTimeInSeconds;

    // A piece may answer at once, and that must not end the switch before the others have been asked.
    bool isSwitching = std::exchange(m_IsSwitching, false);
    for (const Ref<CarLodComponent>& piece : m_Pieces) {
        const bool isWheel = piece && piece->Object().Name().starts_with("WHL");
        // `|=` doesn't short-circuit, so every piece is asked even after one has said yes.
        // Starting from the old flag keeps an unfinished switch pending.
        isSwitching |= piece && piece->LoadLod(isWheel ? wheelLevel : level, {this, &CarLodController::OnPieceLoaded},
                                               {this, &CarLodController::OnPieceUnloaded});
    }
    m_IsSwitching = isSwitching;
    // Needed when all the pieces have answered within the loop, as no later answer would end the
    // switch.
    CompleteSwitch();
}

void CarLodController::OnPieceLoaded(CarLodLevel level, Ref<SceneObject> model,
                                     Ref<CarPartLodInitializer> initializer) {
    std::erase(m_LoadedCarLodObject, nullptr);
    if (initializer) m_LoadedCarLodObject.push_back(initializer);
    if (model) lodLoadedEvent.Invoke(level, model, initializer);
    CompleteSwitch();
}

void CarLodController::OnPieceUnloaded(CarLodLevel level, Ref<CarPartLodInitializer> initializer) {
    std::erase(m_LoadedCarLodObject, initializer);
    lodUnLoadedEvent.Invoke(level, initializer);
}

void CarLodController::CompleteSwitch() {
    const auto isAwaited = [this](const Ref<CarLodComponent>& piece) {
        return piece && piece->IsAwaitedBy({this, &CarLodController::OnPieceLoaded});
    };
    // Each answer leads here, and the last one passes. The flag is cleared before the event, so a
    // switch is announced once; the level given is the body's, not the wheels'.
    if (!m_IsSwitching || std::ranges::any_of(m_Pieces, isAwaited)) return;
    m_IsSwitching = false;
    lodSwitchCompleteEvent.Invoke(m_CurrentLod);
}

}  // namespace NORV::Velkor
