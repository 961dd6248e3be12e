/*
 * Turns the saved design of the shown car into scene objects and draws them into the window and
 * body textures. InitializeAppliedDecals numbers each rebuild; RebuildAppliedDecals then reads the
 * design, waits for stripes and sprites, and hands over to RefreshAllRenderTextures, which draws
 * the window, then the body, copies both and starts the party cooldown. Routines spread over many
 * frames share m_Rebuild and m_RemainingDecalSpriteLoadCount, so each must check after waiting
 * whether a newer rebuild has begun.
 */
#include <algorithm>

#include "car/decals/car_decal_manager.h"
#include "car/decals/decal_objects.h"
#include "car/decals/paint_canvas.h"
#include "car/garage/data/car_configuration.h"
#include "car/garage/data/car_data_assets.h"

namespace NORV::Velkor {

// The canvas camera

void CarDecalManager::SetEnable(bool isOn) {
    const Ref<DecalCanvasCamera> camera = m_Paint.canvasCamera;
    Log::Info("<color=green>canvas camera value to set is {0} {1}</color>", isOn,
              camera && camera->targetTexture ? camera->targetTexture->name : std::string());
    if (camera) {
        camera->SetEnabled(isOn);
        // Switching on wipes the target and draws at once; switching off leaves the last picture
        // in place.
        if (isOn) {
            camera->ClearTarget();
            camera->Render();
        }
    }
    m_Enable = isOn;
}

void CarDecalManager::StartRefresh(Action<> onRendered) {
    StartTask(this, RefreshCameraRender(std::move(onRendered)));
}

Routine CarDecalManager::RefreshCameraRender(Action<> onRendered) {
    while (m_RemainingDecalSpriteLoadCount > 0) co_await NextFrame();
    SetEnable(true);
    co_await EndOfFrame();
    co_await NextFrame();
    co_await EndOfFrame();
    SetEnable(false);
    if (const Ref<DecalCanvasCamera> camera = m_Paint.canvasCamera) {
        // One last draw by hand, with the camera already off, so that onRendered finds a finished
        // texture.
        camera->Render();
        Log::Info("<color=green>Rendered {0} {1} {2}</color>",
                  camera->targetTexture ? camera->targetTexture->name : std::string(),
                  m_Paint.windowDecalLayer && m_Paint.windowDecalLayer->IsActive(),
                  m_Paint.carDecalLayer && m_Paint.carDecalLayer->IsActive());
    }
    if (onRendered) onRendered();
}

Routine CarDecalManager::RefreshCameraRenderWithoutCount() {
    SetEnable(true);
    // Three frame ends with two frame steps between them: passes 0 and 1 wait for the next frame,
    // pass 2 does not. Pending sprites are not waited for.
    for (int frame = 0; frame < 3; ++frame) {
        co_await EndOfFrame();
        if (frame < 2) co_await NextFrame();
    }
    SetEnable(false);
    if (m_Paint.canvasCamera) m_Paint.canvasCamera->Render();
}

// Pictures of placed decals

Routine CarDecalManager::LoadSpriteFromCatalogue(DecalConfig config, Ref<SpriteDecalObject> placed) {
    // Kept for comparison after the wait. Say this load began under rebuild 4 and rebuild 5 has
    // since reset the count and started two loads: counting down here would show 1 with two still
    // pending, and the camera would draw too early.
    const int rebuild = m_Rebuild;
    ++m_RemainingDecalSpriteLoadCount;
    const AssetHandle<Sprite> load = Catalogue::LoadAsync<Sprite>(this, config.decalSprite);
    // An invalid handle ends the wait as well, so a load released elsewhere cannot leave this
    // routine hanging.
    co_await Until([load] { return load.IsDone() || !load.IsValid(); });
    // A rebuild since has counted afresh and taken this layer away.
    if (rebuild != m_Rebuild) {
        load.Release();
        co_return;
    }
    // Counts down before the result is checked, so that a failed load does not block
    // RefreshCameraRender forever.
    --m_RemainingDecalSpriteLoadCount;
    const SpritePtr sprite = load.Result();
    if (!sprite || !placed || !placed->renderer) {
        if (!sprite) Log::Error("[DecalSys] :: Failed to load sprite: {0}", config.decalSprite.key);
        // No placed object will hold this load, so it has to be released here.
        load.Release();
        co_return;
    }
    placed->renderer->sprite = sprite;
    // From here the placed object carries the handle, and the two RemoveDecalFromMemory methods
    // release it through that object.
    placed->spriteHandle = load;
}

// Rebuilding a car's design

void CarDecalManager::InitializeAppliedDecals() {
    // The number goes up before the routine starts, so every older routine sees a mismatch at its
    // next check.
    StartTask(this, RebuildAppliedDecals(++m_Rebuild));
}

void CarDecalManager::RemoveDecalFromMemoryAndDeleteObject(DecalDesign& design) {
    for (auto& [side, layers] : design) {
        while (!layers.empty()) {
            const DecalLayerPtr layer = layers.back();
            // A layer may have no object, for example when its decal was not in the catalogue; it
            // is then just removed from the list.
            if (const Ref<DecalObject> placed = layer->decalObject) {
                if (placed->spriteHandle.IsValid()) placed->spriteHandle.Release();
                if (const Ref<SceneObject> shown = placed->GetSceneObject()) shown->Destroy();
            }
            layers.pop_back();
        }
    }
}

// Releases the sprite loads only. Layers and scene objects stay, so HasAnyLayer still answers as
// before.
void CarDecalManager::RemoveDecalFromMemoryForGameplay(DecalDesign& design) {
    for (auto& [side, layers] : design) {
        for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
            const Ref<DecalObject> placed = (*layer)->decalObject;
            if (placed && placed->spriteHandle.IsValid()) placed->spriteHandle.Release();
        }
    }
}

Routine CarDecalManager::RebuildAppliedDecals(int rebuild) {
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    if (!car) co_return Log::Error("There is no shown car to show decals on");
    Log::Info("Selected car at time of initializing applied decal is {}", car->fakeCarName);

    // Asks for no refresh of its own, because RefreshAllRenderTextures draws everything at the
    // end.
    std::vector<RoutineHandle> tasks{StartTask(this, CheckForStripeDecal(car, false, false))};
    // Must come before the new designs are assigned: the old layers are the way to their scene
    // objects and sprite handles.
    RemoveDecalFromMemoryAndDeleteObject(m_Data->windowLayers);
    RemoveDecalFromMemoryAndDeleteObject(m_Data->decalLayers);
    const auto read = [](const std::string& text) {
        std::string fault;
        std::optional<DecalDesign> design = TryFromJson<DecalDesign>(text, &fault);
        if (!design) Log::Error("A saved decal design cannot be read: {}", fault);
        // Unreadable text counts as an empty design, so the other surface is still rebuilt.
        return design.value_or(DecalDesign{});
    };
    m_Data->decalLayers = read(car->SelectedDecalsCopy());
    m_Data->windowLayers = read(car->SelectedWindowDecalsCopy());
    // Has to be reset before the new loads start counting. Loads of an older rebuild no longer
    // touch it, since their number differs.
    m_RemainingDecalSpriteLoadCount = 0;

    if (m_Data->windowLayers.HasAnyLayer())
        tasks.push_back(StartTask(this, GenerateDecalFromLayers(m_Data->windowLayers, m_Paint.windowDecalLayer)));
    if (m_Data->decalLayers.HasAnyLayer())
        tasks.push_back(StartTask(this, GenerateDecalFromLayers(m_Data->decalLayers, m_Paint.carDecalLayer)));
    for (RoutineHandle& task : tasks) co_await task;

    // If another rebuild began during the waits, drawing is left to that one.
    if (rebuild != m_Rebuild) co_return;
    Log::Info("<color=white>Everything completed</color>");
    RefreshAllRenderTextures();
}

// Takes the design by value, since the one in m_Data may be replaced while this routine waits for
// its loads.
Routine CarDecalManager::GenerateDecalFromLayers(DecalDesign design, Ref<SceneObject> root) {
    if (!root) co_return Log::Error("The paint system has no root for these decals");
    std::vector<RoutineHandle> loads;
    for (auto& [side, layers] : design) {
        for (const DecalLayerPtr& layer : layers) {
            // This is shared state, not a local: after the loops it stays at the last side that
            // had a layer.
            m_Data->cameraMode = side;
            // Text has no catalogue sprite, so it adds nothing to the loads awaited below.
            if (dynamic_cast<const TextDecalLayer*>(layer.get())) {
                InstantiateTextDecal(*layer, *root);
                continue;
            }
            const std::optional<DecalConfig> config =
                m_Data->GetDecalByIdAndCategory(layer->decalId, layer->decalCategoryId);
            // A decal that the catalogue no longer holds stays in the design, as stored, but is neither drawn nor
            // priced.
            if (!config) {
                Log::Error("The saved decal {} of {} is not in the catalogue", layer->decalId, layer->decalCategoryId);
                continue;
            }
            InstantiateSpriteDecal(*layer, *config, *root);
            loads.push_back(
                StartTask(this, LoadSpriteFromCatalogue(*config, layer->decalObject.As<SpriteDecalObject>())));
        }
    }
    // All loads are already under way here, so the wait lasts as long as the slowest, not the sum.
    for (RoutineHandle& load : loads) co_await load;
}

Routine CarDecalManager::CheckForStripeDecal(Ref<CarConfiguration> car, bool showExplicit, bool shouldRefresh) {
    // A car that is not purchased shows its stripes only when showExplicit is set.
    if (!car || (!car->isCarPurchased && !showExplicit)) co_return;
    // This release also wakes an earlier call still waiting on the same load, which then ends
    // without touching the picture.
    if (m_CarStripeHandle.IsValid()) m_CarStripeHandle.Release();
    if (!car->carStripeTexture.IsSet()) {
        if (m_Paint.rawImage) m_Paint.rawImage->texture = nullptr;
        if (m_Paint.presetDecalsObject) m_Paint.presetDecalsObject->SetActive(false);
        co_return;
    }
    ClearAllDecals(false);
    // The local copy matters: after the wait, m_CarStripeHandle may already belong to another car.
    const AssetHandle<Texture> load = m_CarStripeHandle = Catalogue::LoadAsync<Texture>(this, car->carStripeTexture);
    // A check for the next car shown releases this one's load, and takes over.
    co_await Until([load] { return !load.IsValid() || load.IsDone(); });
    if (!load.IsValid()) co_return;
    if (!load.Succeeded()) co_return Log::Error("The stripes of {} did not load: {}", car->carId, load.Error());
    const TexturePtr stripe = load.Result();
    if (m_Paint.rawImage) m_Paint.rawImage->texture = stripe;
    if (m_Paint.presetDecalsObject) m_Paint.presetDecalsObject->SetActive(true);
    if (shouldRefresh) StartTask(this, RefreshCameraRenderWithoutCount());
}

// Both textures

void CarDecalManager::RefreshAllRenderTextures() {
    // Targets the system's texture whether or not it was the one edited, so that the chain always runs to the end.
    const auto drawInto = [this](DecalSystemType system, Action<> then) {
        // With CarBody active, the window step goes through SwitchDecalSystem, which receives the
        // rest of the chain as its callback; with Window active, the lines below do the work.
        if (m_Data->decalSystemType != system) {
            return SwitchDecalSystem({.systemType = system, .shouldUpdateRT = true, .callback = then});
        }
        const bool isWindow = system == DecalSystemType::Window;
        if (m_Paint.windowDecalLayer) m_Paint.windowDecalLayer->SetActive(isWindow);
        if (m_Paint.carDecalLayer) m_Paint.carDecalLayer->SetActive(!isWindow);
        const auto target = [this, then](const TexturePtr& texture) {
            // No texture means nothing to draw into, so the later steps, including the copies and
            // the cooldown, do not run.
            if (!texture) return;
            if (m_Paint.canvasCamera) m_Paint.canvasCamera->targetTexture = texture;
            then();
        };
        if (isWindow) {
            m_Data->GetCarWindowRenderTexture({this, target});
        } else {
            m_Data->GetCarBodyRenderTexture({this, target});
        }
    };
    // Nested callbacks keep the order, because each draw takes several frames and both use the
    // same camera. Copies are made only after both draws, and the cooldown starts last.
    drawInto(DecalSystemType::Window, {this, [this, drawInto] {
                                           StartRefresh({this, [this, drawInto] {
                                                             drawInto(
                                                                 DecalSystemType::CarBody,
                                                                 {this, [this] {
                                                                      StartRefresh({this, [this] {
                                                                                        CacheTextureFromRenderTexture();
                                                                                        StartPartyCooldown();
                                                                                    }});
                                                                  }});
                                                         }});
                                       }});
}

void CarDecalManager::CacheTextureFromRenderTexture() {
    // The copies outlast the live textures, which are released on leaving the garage. A surface
    // without a texture keeps its former copy.
    m_Data->GetCarBodyRenderTexture({this, [this](const TexturePtr& texture) {
                                         if (texture)
                                             m_Data->decalTexture = CarDecalData::ToResizedTexture2D(texture, 1024);
                                     }});
    m_Data->GetCarWindowRenderTexture({this, [this](const TexturePtr& texture) {
                                           if (texture)
                                               m_Data->windowDecalTexture =
                                                   CarDecalData::ToResizedTexture2D(texture, 1024);
                                       }});
}

// Triggers

void CarDecalManager::OnGameStateChangeEvent(GameState state) {
    // A garage state that arrives before the character data falls through to the releases;
    // OnCharacterDataInitialized starts the rebuild later.
    if (state == GameState::Garage && m_IsCharacterDataInitialized) return InitializeAppliedDecals();
    if (m_Data->windowLayers.HasAnyLayer()) RemoveDecalFromMemoryForGameplay(m_Data->windowLayers);
    if (m_Data->decalLayers.HasAnyLayer()) RemoveDecalFromMemoryForGameplay(m_Data->decalLayers);
    m_Data->ReleaseCarBodyRenderTexture();
    m_Data->ReleaseCarWindowRenderTexture();
}

void CarDecalManager::OnCharacterDataInitialized() {
    m_IsCharacterDataInitialized = true;
    InitializeAppliedDecals();
}

void CarDecalManager::CarSelectedEvent(const std::string&) {
    // The links show the previous car. If kept, CheckForDecalUpdateInParty would send them for the
    // new one.
    m_Data->uploadedTextureLink.clear();
    m_Data->uploadedWindowTextureLink.clear();
    if (m_BodyUpload.IsRunning()) {
        Log::Info("Stopping the running body decal upload");
        m_BodyUpload.Stop();
        // Stopping cuts the upload off midway, so the flag is cleared here; left true, it would
        // keep CheckForDecalUpdateInParty from starting another.
        m_IsUploadingBody = false;
    }
    if (m_WindowUpload.IsRunning()) {
        Log::Info("Stopping the running window decal upload");
        m_WindowUpload.Stop();
        m_IsUploadingWindow = false;
    }
    if (m_PartyCooldown.IsRunning()) {
        Log::Info("Stopping the party's decal cooldown");
        // The rebuild below ends in StartPartyCooldown, which begins a new wait for the new car.
        m_PartyCooldown.Stop();
    }
    InitializeAppliedDecals();
}

}  // namespace NORV::Velkor
