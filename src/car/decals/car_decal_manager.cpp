/*
 * Runs the decal editor of the shown car, answering the events of the decal screens. A decal
 * exists twice, as a layer in the data and as a scene object under the body or window root, and
 * adding, removing or swapping has to change both. Placing reads the cursor into a layer, builds
 * its object, files the layer and then starts a refresh. Edits go to the system that is currently
 * selected, so the other one must be switched to first. The cursors, roots and canvas camera
 * arrive by event in m_Paint, and may be missing until then.
 */
#include "car/decals/car_decal_manager.h"

#include <algorithm>

#include "backend/data/backend_events.h"
#include "car/decals/data/decal_canvas.h"
#include "car/decals/decal_objects.h"
#include "car/decals/paint_canvas.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/data/car_saved_data.h"
#include "platform/scene/layers.h"

namespace NORV::Velkor {
namespace {

// These three sides draw their layer orders from one shared sequence; see GetLayerOrder.
constexpr DecalCameraMode TopPool[] = {DecalCameraMode::Top, DecalCameraMode::Hood, DecalCameraMode::Back};

// Left gives Right, and each of the other sides gives Left.
DecalCameraMode MirrorSide(DecalCameraMode side) {
    return side == DecalCameraMode::Left ? DecalCameraMode::Right : DecalCameraMode::Left;
}

// The leading "#" is part of the stored form, which Color::Parse reads back when the decal's
// object is built.
std::string ColorText(Color color) {
    return "#" + color.ToHex();
}

/// The tile size of a tiled brush when a preview starts, in canvas units.
constexpr float TiledPreviewSize = 3.5f;

}  // namespace

// Accessors

CarConfiguration* CarDecalManager::ShownCar() const {
    const Ref<CarConfiguration> car = Asset<CarConfigurationData>()->Value();
    return car.Get();
}

// The counterpart of WorldOfCanvas. Layers store the canvas position, and both fall back to plain
// world coordinates without a camera, so that a position still survives the round trip.
Vector2 CarDecalManager::CanvasPoint(const SceneObject& object) const {
    return m_Paint.canvasCamera ? m_Paint.canvasCamera->ToCanvas(object) : Vector2(object.Position());
}

Vector3 CarDecalManager::WorldOfCanvas(Vector2 point) const {
    return m_Paint.canvasCamera ? m_Paint.canvasCamera->FromCanvas(point) : Vector3(point, 0);
}

// Null until the paint system has announced itself, which is why the placing methods check it
// first.
Ref<SceneObject> CarDecalManager::EditedRoot() const {
    return m_Data->decalSystemType == DecalSystemType::Window ? m_Paint.windowDecalLayer : m_Paint.carDecalLayer;
}

// Listeners

void CarDecalManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CarDecalManager::OnBackendLogin);
    Asset<GameStateScriptableEvent>()->AddListener(this, &CarDecalManager::OnGameStateChangeEvent);
    Asset(Events::CarSelected)->AddListener(this, &CarDecalManager::CarSelectedEvent);
    Asset<BackendCharacterData>()->characterDataInitialized.Add(this, &CarDecalManager::OnCharacterDataInitialized);

    CarDecalEventCollection& events = *m_Events;
    // This one fills m_Paint, which the cursor and placing handlers below depend on.
    events.SetPaintSystemData.AddListener(this, &CarDecalManager::SetPaintSystemData);
    events.SwitchDecalSystemAction.AddListener(this, &CarDecalManager::SwitchDecalSystem);
    events.PlacePreviewDecalAction.AddListener(this, &CarDecalManager::OnPlacePreviewDecal);
    events.PlacePreviewTextDecalAction.AddListener(this, &CarDecalManager::OnPlacePreviewTextDecal);
    events.PlaceDecalAction.AddListener(this, &CarDecalManager::OnPlaceDecal);
    events.PlaceTextDecalAction.AddListener(this, &CarDecalManager::OnPlaceTextDecal);
    events.ResetDecalAction.AddListener(this, &CarDecalManager::ResetDecal);
    events.ResetTextDecalAction.AddListener(this, &CarDecalManager::ResetTextDecal);
    events.FlipDecal.AddListener(this, &CarDecalManager::FlipDecal);
    events.ApplyMirrorDecal.AddListener(this, &CarDecalManager::SetMirrorDecalPreview);
    events.SortDecalLayer.AddListener(this, &CarDecalManager::SortDecalLayer);
    events.SetScaleMode.AddListener(this, &CarDecalManager::SetScaleMode);
    events.UpdateDecalColor.AddListener(this, &CarDecalManager::UpdateDecalColor);
    events.UpdateTextDecalColor.AddListener(this, &CarDecalManager::UpdateTextDecalColor);
    events.UpdateTextDecalProperties.AddListener(this, &CarDecalManager::UpdateTextDecalProperties);
    events.DeleteSelectedDecalLayer.AddListener(this, &CarDecalManager::DeleteSelectedDecalLayer);
    events.CheckForUnAppliedDecals.AddListener(this, &CarDecalManager::CheckForUnAppliedDecals);
    events.DiscardUnAppliedDecals.AddListener(this, &CarDecalManager::DiscardUnAppliedDecals);
    events.OnPurchaseDecals.AddListener(this, &CarDecalManager::OnPurchaseDecals);
    events.UpdateDecalsData.AddListener(this, &CarDecalManager::UpdateDecalsData);
    events.ClearAllDecals.AddListener(this, &CarDecalManager::ClearAllDecals);
    events.UploadDecalTexture.AddListener(this, &CarDecalManager::UploadDecalTexture);
    events.UploadWindowDecalTexture.AddListener(this, &CarDecalManager::UploadWindowDecalTexture);
    AddSharingListeners();
}

void CarDecalManager::OnManagerDestroy() {
    m_Data->ResetToDefault();
    // The stripe may never have been loaded, and then there is no handle to release.
    if (m_CarStripeHandle.IsValid()) m_CarStripeHandle.Release();
}

// Login

void CarDecalManager::OnBackendLogin(const LoginResult& login) {
    // Emptied before the title data is looked at, so that a login without decal data, or with
    // unreadable data, does not keep the layers of the session before.
    m_Data->decalLayers = {};
    m_Data->windowLayers = {};
    const std::string* text = login.TitleData.Find(Constant::TitleDataCarDecalData);
    if (!text) return;
    const auto titleData = TryFromJson<CarDecalConfig>(*text);
    if (!titleData) return Log::Error("The decal title data cannot be read");
    m_Data->Value().MergeTitleData(*titleData);
}

void CarDecalManager::SetPaintSystemData(const PaintSystemData& paint) {
    m_Paint = paint;
}

// Bookkeeping

void CarDecalManager::RemoveAndUnloadDecal(DecalCameraMode side, int index, DecalDesign& design) {
    // Takes one decal out of both the scene and the data. A wrong side or index is logged and
    // changes nothing. The design is passed in because callers may clean up a system other than
    // the selected one.
    std::vector<DecalLayerPtr>* layers = design.Find(side);
    if (!layers || index < 0 || index >= std::ssize(*layers)) {
        return Log::Error("There is no decal layer {} on the side {}", index, EnumName(side));
    }
    // A copy of the shared pointer, so the layer outlives its place in the list. A layer without a
    // scene object skips the block below and is still erased.
    const DecalLayerPtr layer = layers->at(index);
    if (const Ref<DecalObject> placed = layer->decalObject) {
        if (placed->spriteHandle.IsValid()) {
            Log::Info("releasing handle {}", layer->decalId);
            // The sprite was loaded for this decal alone, so its handle goes with it; text decals
            // have none to release.
            placed->spriteHandle.Release();
        }
        if (const Ref<SceneObject> shown = placed->GetSceneObject()) shown->Destroy();
    }
    layers->erase(layers->begin() + index);
    m_Data->SortDecalLayers();
}

void CarDecalManager::DeleteSelectedDecalLayer(const DeleteSelectedDecal& request) {
    RemoveAndUnloadDecal(request.layer, request.index, m_Data->GetCurrentSystemDecalLayerList());
    StartRefresh();
}

// Passing false leaves the refresh to the caller, who can then combine several changes into one
// redraw.
void CarDecalManager::ClearAllDecals(bool shouldRefresh) {
    DecalDesign& design = m_Data->GetCurrentSystemDecalLayerList();
    // Takes the last layer each time, so no other layer shifts: three layers go as 2, 1, 0.
    for (auto& [side, layers] : design) {
        while (!layers.empty()) RemoveAndUnloadDecal(side, static_cast<int>(layers.size()) - 1, design);
    }
    if (shouldRefresh) StartRefresh();
}

// Swaps the order numbers of two layers on one side, then lets the data sort its lists by them.
// Orders 2 and 5 become 5 and 2, while all the other layers keep theirs.
void CarDecalManager::SortDecalLayer(const Velkor::SortDecalLayer& request) {
    Log::Info("::: {0} ::: {1} ::: {2}", EnumName(request.cameraMode), request.sortIndex, request.sortToIndex);
    std::vector<DecalLayerPtr>* layers = m_Data->GetCurrentSystemDecalLayerList().Find(request.cameraMode);
    const auto isIn = [&](int index) { return layers && index >= 0 && index < std::ssize(*layers); };
    if (!isIn(request.sortIndex) || !isIn(request.sortToIndex)) return Log::Error("There are no such layers to swap");

    // References to the layers themselves, not to their places in the list, so the sorting further
    // down does not redirect them.
    DecalLayer& first = *layers->at(request.sortIndex);
    DecalLayer& second = *layers->at(request.sortToIndex);
    std::swap(first.layerOrder, second.layerOrder);
    // A layer may not have been built in the scene. The stored orders are swapped in either case,
    // and the scene follows only when both objects exist.
    if (first.decalObject && second.decalObject) {
        const int order = first.decalObject->GetSortingOrder();
        first.decalObject->SetSortingOrder(second.decalObject->GetSortingOrder());
        second.decalObject->SetSortingOrder(order);
    }
    StartRefresh();
    m_Data->SortDecalLayers();

    // Looked up again after the sort, since an index can now hold another layer. The response
    // describes what is at each position after the swap.
    const DecalLayerPtr& atTo = layers->at(request.sortToIndex);
    const DecalLayerPtr& atFrom = layers->at(request.sortIndex);
    if (!request.response) return;
    // An id that the catalogue data does not know is answered with an empty config instead of
    // none.
    request.response(m_Data->GetDecalByIdAndCategory(atTo->decalId, atTo->decalCategoryId).value_or(DecalConfig{}),
                     m_Data->GetDecalByIdAndCategory(atFrom->decalId, atFrom->decalCategoryId).value_or(DecalConfig{}),
                     atTo, atFrom);
}

// Selects body or window for the edits that follow and shows only that root. With shouldUpdateRT
// it also points the canvas camera at the matching texture. If the system is already selected it
// returns early, and neither the texture nor the callback is touched.
void CarDecalManager::SwitchDecalSystem(const SwitchDecal& request) {
    if (m_Data->decalSystemType == request.systemType) {
        return Log::Error("<color=white>Returning because the system type is already set to {}</color>",
                          EnumName(request.systemType));
    }
    const bool isWindow = request.systemType == DecalSystemType::Window;
    m_Data->decalSystemType = isWindow ? DecalSystemType::Window : DecalSystemType::CarBody;
    if (m_Paint.windowDecalLayer) m_Paint.windowDecalLayer->SetActive(isWindow);
    if (m_Paint.carDecalLayer) m_Paint.carDecalLayer->SetActive(!isWindow);
    if (!request.shouldUpdateRT) return;

    // The callback is copied because the request is only a reference, and the texture may come
    // after this call has returned. Without a texture the camera keeps its old target and the
    // callback is not run.
    const auto onTexture = [this, isWindow, callback = request.callback](const TexturePtr& texture) {
        if (!texture) return;
        Log::Info(isWindow ? "<color=white>Setting canvas camera target texture to car window render texture</color>"
                           : "<color=white>Setting canvas camera target texture to car body render texture</color>");
        if (m_Paint.canvasCamera) m_Paint.canvasCamera->targetTexture = texture;
        if (callback) callback();
    };
    if (isWindow) {
        m_Data->GetCarWindowRenderTexture({this, onTexture});
    } else {
        m_Data->GetCarBodyRenderTexture({this, onTexture});
    }
}

// Looks through both body and window, whichever is being edited, so unpaid work on the hidden
// system is reported as well.
void CarDecalManager::CheckForUnAppliedDecals(const Action<bool>& respond) {
    const auto anyUnpaid = [](const DecalDesign& design) {
        return std::ranges::any_of(design, [](const auto& side) {
            return std::ranges::any_of(side.second, [](const DecalLayerPtr& layer) { return !layer->isApplied; });
        });
    };
    const bool isUnpaid = anyUnpaid(m_Data->decalLayers) || anyUnpaid(m_Data->windowLayers);
    if (respond) respond(isUnpaid);
}

void CarDecalManager::RemoveUnappliedDecals(DecalDesign& design) {
    for (auto& [side, layers] : design) {
        // Backwards, because an erase shifts only the layers behind it, which have already been
        // visited. With unpaid layers at 1 and 2 of three, 2 goes first and 1 is still in its
        // place.
        for (int index = static_cast<int>(layers.size()) - 1; index >= 0; --index) {
            // Removing re-sorts the lists, which keeps the order of the others.
            if (!layers[index]->isApplied) RemoveAndUnloadDecal(side, index, design);
        }
    }
}

// Cleans the window first and the body second. Both share one canvas camera, so the body's half
// waits in the callback of the window's refresh; switching at once would retarget the camera
// before the window is redrawn. Afterwards the body is the selected system, whatever was selected
// before. Without any layers nothing is switched.
void CarDecalManager::DiscardUnAppliedDecals() {
    if (!m_Data->decalLayers.HasAnyLayer() && !m_Data->windowLayers.HasAnyLayer()) return;
    SwitchDecalSystem({.systemType = DecalSystemType::Window, .shouldUpdateRT = true});
    RemoveUnappliedDecals(m_Data->windowLayers);
    StartRefresh({this, [this] {
                      SwitchDecalSystem({.systemType = DecalSystemType::CarBody, .shouldUpdateRT = true});
                      RemoveUnappliedDecals(m_Data->decalLayers);
                      UpdateDecalsData();
                      StartRefresh();
                  }});
}

void CarDecalManager::SetScaleMode(ScaleMode mode) {
    m_Data->scaleMode = mode;
}

// Gives the next free order on a side, starting at 1. Left and Right count by themselves, while
// the top pool counts together: with 3 as the highest on Top and 5 on Hood, a new layer on Back
// gets 6.
int CarDecalManager::GetLayerOrder(DecalCameraMode side, const DecalDesign& design) {
    std::vector<DecalCameraMode> pool{side};
    if (std::ranges::count(TopPool, side) > 0) pool.assign(std::begin(TopPool), std::end(TopPool));
    int highest = 0;
    bool isEmpty = true;
    for (const DecalCameraMode member : pool) {
        const std::vector<DecalLayerPtr>* layers = design.Find(member);
        if (!layers) continue;
        for (const DecalLayerPtr& layer : *layers) {
            // The first layer replaces the initial 0 instead of being compared with it, so that
            // negative orders count correctly too.
            highest = isEmpty ? layer->layerOrder : std::max(highest, layer->layerOrder);
            isEmpty = false;
        }
    }
    return isEmpty ? 1 : highest + 1;
}

// Previews and placing

Vector3 CarDecalManager::StartPosition(DecalCameraMode side) const {
    const auto& starts =
        m_Data->decalSystemType == DecalSystemType::Window ? paintWindowInitPositionList : paintCarInitPositionList;
    const auto found = starts.find(side);
    // A side without a configured start begins at the centre of its canvas area.
    return found == starts.end() ? Vector3(DecalCanvas::CanvasCentre(side), 0) : found->second;
}

void CarDecalManager::OnPlacePreviewDecal(const PlacePreviewDecal& request) {
    // Set before the task starts, as SetDecalPreview takes the side from the shared data and not
    // from its arguments.
    m_Data->cameraMode = request.cameraMode;
    // The cursors may still have the tint of the decal before.
    if (m_Paint.brushCursor) m_Paint.brushCursor->color = Colors::White;
    if (m_Paint.mirrorBrushCursor) m_Paint.mirrorBrushCursor->color = Colors::White;
    StartTask(this, SetDecalPreview(request.decalConfig, {1, 1}));
}

// Loads the sprite and then shows it on the brush. The arguments are taken by value because the
// routine is suspended during the load and outlives the event that carried them. Only one preview
// load is held at a time, so the last one is released first.
Routine CarDecalManager::SetDecalPreview(DecalConfig config, Vector2 scale) {
    m_Data->tilable = config.isTiled;
    if (m_PreviewLoad.IsValid()) m_PreviewLoad.Release();
    m_PreviewAssetReference = config.decalSprite;
    m_PreviewLoad = Catalogue::LoadAsync<Sprite>(this, config.decalSprite);
    // The wait also ends when the handle is no longer valid, or the routine could wait for a load
    // that never completes.
    co_await Until([load = m_PreviewLoad] { return load.IsDone() || !load.IsValid(); });
    const SpritePtr sprite = m_PreviewLoad.Result();
    if (!sprite) {
        Log::Error("Falied to load sprite.");
        // Ends the routine here, so that neither the brush nor its controller is switched on
        // without a picture.
        throw std::runtime_error("Failed to load sprite.");
    }
    if (const Ref<SpriteRenderer> brush = m_Paint.brushCursor) {
        const DecalCameraMode side = m_Data->cameraMode;
        brush->sprite = sprite;
        brush->Object().SetActive(true);
        brush->Object().SetLocalPosition(StartPosition(side));
        // The rotation is cleared before AdjustBrushFlipping, which leaves the angle alone on Left
        // and Right and would otherwise pass on the turn of the last decal.
        brush->Object().SetRotation(Quaternion(1, 0, 0, 0));
        brush->Object().SetLocalScale({scale, 1});
        AdjustBrushFlipping(side, *brush);
        brush->drawMode = config.isTiled ? SpriteDrawMode::Tiled : SpriteDrawMode::Simple;
        // A tiled brush is measured by its size and not its scale, and LayerFromCursor saves it
        // accordingly.
        if (config.isTiled) brush->size = {TiledPreviewSize, TiledPreviewSize};
        brush->sortingLayer = DecalCanvas::SortingLayerOf(side);
        brush->sortingOrder = DecalCanvas::CursorOrder;
    }
    SetEnable(true);
    m_Events->EnableBrushController.Raise(true);
}

// Turns the brush to suit how each side lies on the canvas. Flipping both axes looks like a half
// turn but leaves the angle at zero, so on Left and Top the saved angle contains only what the
// player adds. Hood and Back need a quarter turn, which flips cannot give.
void CarDecalManager::AdjustBrushFlipping(DecalCameraMode side, SpriteRenderer& cursor) {
    cursor.flipX = cursor.flipY = false;
    SceneObject& object = cursor.Object();
    const Vector3 angles = object.EulerAngles();
    switch (side) {
        case DecalCameraMode::Left:
            cursor.flipX = cursor.flipY = true;
            break;
        case DecalCameraMode::Top:
            object.SetEulerAngles({angles.x, angles.y, 0});
            cursor.flipX = cursor.flipY = true;
            break;
        case DecalCameraMode::Hood:
            object.SetEulerAngles({angles.x, angles.y, 270});
            break;
        case DecalCameraMode::Back:
            object.SetEulerAngles({angles.x, angles.y, 90});
            break;
        case DecalCameraMode::Right:
            break;
    }
}

void CarDecalManager::FlipDecal() {
    // Affects the brush alone; the mirror takes the flip over when SetMirrorDecalPreview runs
    // again.
    if (m_Paint.brushCursor) m_Paint.brushCursor->flipX = !m_Paint.brushCursor->flipX;
}

void CarDecalManager::UpdateDecalColor(Color color) {
    if (m_Paint.brushCursor) m_Paint.brushCursor->color = color;
}

// Reflects the brush across the canvas's x axis onto the opposite side. A brush at (2, 1.5) turned
// by 30 degrees gives a mirror at (2, -1.5) turned by -30. It is a snapshot, so moving the brush
// afterwards does not move the mirror.
void CarDecalManager::SetMirrorDecalPreview() {
    const Ref<SpriteRenderer> brush = m_Paint.brushCursor, mirror = m_Paint.mirrorBrushCursor;
    if (!brush || !mirror) return;
    const DecalCameraMode mirrorSide = MirrorSide(m_Data->cameraMode);
    mirror->sortingLayer = DecalCanvas::SortingLayerOf(mirrorSide);
    mirror->sortingOrder = DecalCanvas::CursorOrder;

    SceneObject& from = brush->Object();
    SceneObject& to = mirror->Object();
    // Both need the same parent before local values are copied, or equal numbers would mean
    // different places.
    to.SetParent(from.Parent(), Keep::World);
    to.SetLocalScale(from.LocalScale());
    to.SetLocalEulerAngles({0, 0, -from.LocalEulerAngles().z});
    mirror->sprite = brush->sprite;
    mirror->color = brush->color;
    to.SetActive(true);
    const Vector3 position = from.LocalPosition();
    to.SetLocalPosition({position.x, -position.y, position.z});
    if (brush->drawMode == SpriteDrawMode::Tiled) {
        // The size already holds the extent of a tiled sprite, and a copied scale would multiply
        // it.
        to.SetLocalScale({1, 1, 1});
        mirror->drawMode = SpriteDrawMode::Tiled;
        mirror->size = brush->size;
    } else {
        mirror->drawMode = SpriteDrawMode::Simple;
    }
    mirror->flipX = brush->flipX;
    // Exactly one flip differs between the two sides, which makes a mirror image: an untouched
    // brush on Left has both flips, and its mirror on Right keeps only flipX.
    mirror->flipY = mirrorSide == DecalCameraMode::Left;
}

// Freezes the cursor's current look into a layer, but neither builds an object nor files the
// layer. The order is worked out from the selected system's layers as they are now, so earlier
// placements must have been appended already.
DecalLayerPtr CarDecalManager::LayerFromCursor(const SpriteRenderer& cursor, DecalCameraMode side,
                                               const DecalConfig& config) {
    auto layer = std::make_shared<SpriteDecalLayer>();
    const SceneObject& object = cursor.Object();
    const Vector2 position = CanvasPoint(object);
    // The same field holds a size for tiled decals and a scale for the others;
    // InstantiateSpriteDecal has to read it by the same distinction.
    const Vector2 scale = cursor.drawMode == SpriteDrawMode::Tiled ? cursor.size : Vector2(object.LocalScale());
    layer->SetTransform(position.x, position.y, object.EulerAngles().z, scale.x, scale.y);
    layer->SetFlip(cursor.flipX, cursor.flipY);
    layer->SetLayerAndLayerOrder(side, GetLayerOrder(side, m_Data->GetCurrentSystemDecalLayerList()));
    layer->decalCategoryId = config.decalCategoryId;
    layer->decalId = config.decalId;
    layer->decalRarity = config.decalRarity;
    layer->decalColor = ColorText(cursor.color);
    layer->decalSystemType = m_Data->decalSystemType;
    // Free decals count as applied at once. The others remain unpaid, and DiscardUnAppliedDecals
    // would remove them.
    layer->isApplied = config.isFree;
    return layer;
}

void CarDecalManager::AppendLayer(const DecalLayerPtr& layer) {
    m_Data->GetCurrentSystemDecalLayerList()[layer->layerCameraMode].push_back(layer);
    m_Data->SortDecalLayers();
}

void CarDecalManager::OnPlaceDecal(const DecalConfig& config) {
    StartTask(this, PlaceDecal(config));
}

// Places the brush's decal and, if a mirror is showing, its twin. Each layer is built and filed
// before its sprite loads, so its order is already taken while the routine is suspended. The
// cursors are hidden only at the end, because the mirror is read after the first load.
Routine CarDecalManager::PlaceDecal(DecalConfig config) {
    const Ref<SpriteRenderer> brush = m_Paint.brushCursor;
    const Ref<SceneObject> root = EditedRoot();
    if (!brush || !root) co_return Log::Error("The paint system is not there to place a decal on");

    // Kept for the whole routine, so the twin goes opposite to the first decal even if the view
    // changes during the load.
    const DecalCameraMode side = m_Data->cameraMode;
    const DecalLayerPtr layer = LayerFromCursor(*brush, side, config);
    InstantiateSpriteDecal(*layer, config, *root);
    AppendLayer(layer);
    co_await LoadSpriteFromCatalogue(config, layer->decalObject.As<SpriteDecalObject>());
    StartRefresh();

    const Ref<SpriteRenderer> mirror = m_Paint.mirrorBrushCursor;
    // An active mirror cursor is the only sign that mirroring was asked for.
    if (mirror && mirror->Object().IsActiveSelf()) {
        const DecalLayerPtr mirrored = LayerFromCursor(*mirror, MirrorSide(side), config);
        InstantiateSpriteDecal(*mirrored, config, *root);
        AppendLayer(mirrored);
        co_await LoadSpriteFromCatalogue(config, mirrored->decalObject.As<SpriteDecalObject>());
        StartRefresh();
    }
    StartTask(this, DisableBrush());
    m_Events->EnableBrushController.Raise(false);
}

// Builds the scene object from the layer's stored values, still without a picture; the sprite is
// loaded afterwards by the caller. The config must be the one that the layer was made with, since
// isTiled decides whether the stored scale is used as a size.
Ref<SpriteRenderer> CarDecalManager::InstantiateSpriteDecal(DecalLayer& layer, const DecalConfig& config,
                                                            SceneObject& root) {
    const std::string name = fmt::format("Decal - {} - {}", EnumName(layer.layerCameraMode), layer.layerOrder);
    const Ref<SceneObject> object = root.CreateChild(name);
    object->SetLayer(Layers::Named(DecalCanvas::PaintSystemLayer));
    object->SetPosition(WorldOfCanvas(layer.decalPos));
    object->SetEulerAngles({0, 0, layer.decalAngle});

    const Ref<SpriteRenderer> renderer = object->AddComponent<SpriteRenderer>();
    if (config.isTiled) {
        renderer->drawMode = SpriteDrawMode::Tiled;
        renderer->size = layer.decalScale;
    } else {
        object->SetLocalScale({layer.decalScale, 1});
    }
    renderer->flipX = layer.flipX;
    renderer->flipY = layer.flipY;
    // A missing or unreadable colour leaves the renderer's default.
    if (const std::optional<Color> tint = layer.decalColor ? Color::Parse(*layer.decalColor) : std::nullopt)
        renderer->color = *tint;
    renderer->sortingLayer = DecalCanvas::SortingLayerOf(layer.layerCameraMode);
    const Ref<SpriteDecalObject> placed = object->AddComponent<SpriteDecalObject>();
    placed->Set(renderer, layer.layerOrder);
    // This link lets removal and sorting find the object that belongs to the layer.
    layer.decalObject = placed;
    return renderer;
}

// Hiding the mirror cursor also ends mirroring, so the next decal is placed singly unless it is
// asked for again.
Routine CarDecalManager::DisableBrush() {
    co_await EndOfFrame();
    for (const Ref<SpriteRenderer>& cursor : {m_Paint.brushCursor, m_Paint.mirrorBrushCursor}) {
        if (!cursor) continue;
        cursor->Object().SetActive(false);
        cursor->sprite = nullptr;
    }
}

// Drops the preview without placing it; the config is not used. The cursors let go of the sprite
// before its handle is released, so neither still points at an unloaded picture.
void CarDecalManager::ResetDecal(const DecalConfig&) {
    for (const Ref<SpriteRenderer>& cursor : {m_Paint.brushCursor, m_Paint.mirrorBrushCursor}) {
        if (!cursor) continue;
        SceneObject& object = cursor->Object();
        object.SetActive(false);
        object.SetLocalPosition(Vector3(0));
        object.SetLocalRotation(Quaternion(1, 0, 0, 0));
        object.SetLocalScale(Vector3(1));
        cursor->color = Colors::White;
        cursor->sprite = nullptr;
    }
    if (m_PreviewLoad.IsValid()) m_PreviewLoad.Release();
    m_PreviewAssetReference = {};
    m_Events->EnableBrushController.Raise(false);
    StartRefresh();
}

// The text counterpart of the sprite preview. There is nothing to load, so it is shown at once and
// needs no routine.
void CarDecalManager::OnPlacePreviewTextDecal(const PlacePreviewDecal& request) {
    const Ref<DecalTextRenderer> cursor = m_Paint.textCursor;
    if (!cursor) return Log::Error("The paint system has no text cursor");
    SceneObject& object = cursor->Object();
    cursor->color = Colors::Black;
    object.SetRotation(Quaternion(1, 0, 0, 0));
    m_Data->cameraMode = request.cameraMode;
    object.SetActive(true);
    object.SetLocalPosition(StartPosition(request.cameraMode));
    object.SetRotation(Quaternion(1, 0, 0, 0));
    // The turns match the sprite brush on three sides: -90 is the same as its 270 on Hood, Back is
    // 90 in both, and Left's half turn stands in for the two flips.
    const float turn = request.cameraMode == DecalCameraMode::Back   ? 90
                       : request.cameraMode == DecalCameraMode::Hood ? -90
                       : request.cameraMode == DecalCameraMode::Left ? 180
                                                                     : 0;
    const Vector3 angles = object.EulerAngles();
    object.SetEulerAngles({angles.x, angles.y, turn});
    // The id selects the typeface. InstantiateTextDecal makes the same test, so a placed text
    // looks like its preview; the two must change together.
    cursor->SetHeadingFace(request.decalConfig.decalId.find("Kufi") != std::string::npos);
    cursor->sortingLayer = DecalCanvas::SortingLayerOf(request.cameraMode);
    cursor->sortingOrder = DecalCanvas::CursorOrder;
    SetEnable(true);
    m_Events->EnableTextBrushController.Raise(true);
}

void CarDecalManager::UpdateTextDecalColor(Color color) {
    if (m_Paint.textCursor) m_Paint.textCursor->color = color;
}

// Until the text is placed, the cursor is the only holder of these settings, and OnPlaceTextDecal
// reads them back from it.
void CarDecalManager::UpdateTextDecalProperties(const Velkor::UpdateTextDecalProperties& properties) {
    const Ref<DecalTextRenderer> cursor = m_Paint.textCursor;
    if (!cursor) return;
    cursor->SetText(properties.text);
    cursor->SetStyle(properties.isBold, properties.isItalic, properties.isUnderline);
    cursor->SetSpacing(properties.lineSpacing, properties.characterSpacing);
}

// Copies the text cursor into a layer, builds its object and files it, all within one call.
void CarDecalManager::OnPlaceTextDecal(const DecalConfig& config) {
    const Ref<DecalTextRenderer> cursor = m_Paint.textCursor;
    const Ref<SceneObject> root = EditedRoot();
    if (!cursor || !root) return Log::Error("The paint system is not there to place a text on");
    const SceneObject& object = cursor->Object();
    const DecalCameraMode side = m_Data->cameraMode;

    auto layer = std::make_shared<TextDecalLayer>();
    const Vector2 position = CanvasPoint(object);
    const Vector3 scale = object.LocalScale();
    layer->SetTransform(position.x, position.y, object.EulerAngles().z, scale.x, scale.y);
    layer->SetLayerAndLayerOrder(side, GetLayerOrder(side, m_Data->GetCurrentSystemDecalLayerList()));
    layer->decalCategoryId = config.decalCategoryId;
    layer->decalId = config.decalId;
    layer->decalRarity = config.decalRarity;
    layer->decalColor = ColorText(cursor->color);
    layer->decalSystemType = m_Data->decalSystemType;
    layer->SetTextProperties(cursor->Text(), cursor->IsBold(), cursor->IsItalic(), cursor->IsUnderline(),
                             cursor->LineSpacing(), cursor->CharacterSpacing());
    layer->isApplied = config.isFree;
    InstantiateTextDecal(*layer, *root);
    AppendLayer(layer);
    // Must come last, as it overwrites the cursor's text and colour that were read above. It also
    // starts the refresh that shows the new decal.
    ResetTextDecal();
}

// Builds the object for a text layer from its stored values, so it does not depend on the cursor.
void CarDecalManager::InstantiateTextDecal(DecalLayer& layer, SceneObject& root) {
    const std::string name = fmt::format("TextDecal - {} - {}", EnumName(m_Data->cameraMode), layer.layerOrder);
    const Ref<SceneObject> object = root.CreateChild(name);
    object->SetPosition(WorldOfCanvas(layer.decalPos));
    object->SetEulerAngles({0, 0, layer.decalAngle});
    object->SetLocalScale({layer.decalScale, 1});
    object->SetLayer(Layers::Named(DecalCanvas::PaintSystemLayer));

    const Ref<DecalTextRenderer> text = object->AddComponent<DecalTextRenderer>();
    text->sortingLayer = DecalCanvas::SortingLayerOf(layer.layerCameraMode);
    text->color = Colors::Black;
    if (const std::optional<Color> tint = layer.decalColor ? Color::Parse(*layer.decalColor) : std::nullopt)
        text->color = *tint;
    // A layer of another type still gets an object and a link, but no text, style or spacing.
    if (const auto* textLayer = dynamic_cast<const TextDecalLayer*>(&layer)) {
        text->SetHeadingFace(textLayer->decalId.find("Kufi") != std::string::npos);
        text->SetStyle(textLayer->isBold, textLayer->isItalic, textLayer->isUnderline);
        text->SetSpacing(textLayer->lineSpacing, textLayer->characterSpacing);
        text->SetText(textLayer->textContent.value_or(""));
    }
    const Ref<TextDecalObject> placed = object->AddComponent<TextDecalObject>();
    placed->Set(text, layer.layerOrder);
    layer.decalObject = placed;
}

void CarDecalManager::ResetTextDecal() {
    if (const Ref<DecalTextRenderer> cursor = m_Paint.textCursor) {
        SceneObject& object = cursor->Object();
        object.SetActive(false);
        object.SetLocalPosition(Vector3(0));
        object.SetLocalRotation(Quaternion(1, 0, 0, 0));
        // This is also the size at which the next text begins, since starting a text preview sets
        // the position and rotation but not the scale.
        object.SetLocalScale(Vector3(0.3f));
        cursor->SetText("Sample Text");
        cursor->color = Colors::Black;
    }
    m_Events->EnableTextBrushController.Raise(false);
    StartRefresh();
}

}  // namespace NORV::Velkor
