#pragma once
/// Turns the decal editor's events into layers on the paint canvas, draws them into the car's decal textures, buys
/// and saves designs, and shares the painted pictures.
///
/// The editor's screens and the paint input reach it only through `CarDecalEventCollection`. A layer's placed decal
/// lives under `carDecalLayer` or `windowDecalLayer`, whichever system is being edited, and the canvas camera draws
/// the active one into that system's texture.

#include "car/decals/data/car_decal_events.h"
#include "car/decals/data/decal_functions.h"
#include "car/decals/data/paint_system_data.h"
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "platform/backend_client/records.h"

namespace NORV::Velkor {

class CarConfiguration;
class CarConfigurationData;
class BackendCharacterData;
class SpriteDecalObject;
class RemoteSettingsData;
struct ChatMessage;
struct PartyGarageCarGeneratedEventArgs;
using ChatMessagePtr = std::shared_ptr<ChatMessage>;

class CarDecalManager : public VelkorManager {
public:
    CarDecalData& Data() const { return *m_Data; }
    bool Enable() const { return m_Enable; }
    void SetEnable(bool isOn);

    /// Local start positions of the cursors on each side, for the body and the window canvas.
    std::map<DecalCameraMode, Vector3> paintCarInitPositionList;
    std::map<DecalCameraMode, Vector3> paintWindowInitPositionList;
    /// Seconds before party members are served after a rebuild.
    int uploadDecalCooldown = 5;

    const PaintSystemData& PaintSystem() const { return m_Paint; }
    int PendingSpriteLoads() const { return m_RemainingDecalSpriteLoadCount; }
    /// Set while a purchase waits for its answer.
    bool IsPurchasing() const { return m_PendingPurchases > 0; }

    /// Lays the car's factory stripes under the decals, or takes them away when it has none. A car that the player
    /// does not own is checked only when `showExplicit` is set.
    Routine CheckForStripeDecal(Ref<CarConfiguration> car, bool showExplicit, bool shouldRefresh);

    /// `Top`, `Hood` and `Back` stack together; `Left` and `Right` each on their own.
    static int GetLayerOrder(DecalCameraMode side, const DecalDesign& design);
    /// Differs in anything that is stored, paid or not.
    static bool CheckForMismatchInSpecifiedLayers(const DecalDesign& edited, const DecalDesign& saved);
    bool CheckForMismatch() const;
    /// Rebuilds the shown car's saved design on the canvases and draws both textures.
    void InitializeAppliedDecals();

protected:
    void OnManagerDestroy() override;
    void AddListeners() override;

private:
    CarConfiguration* ShownCar() const;
    Ref<SceneObject> EditedRoot() const;
    Vector2 CanvasPoint(const SceneObject& object) const;
    Vector3 WorldOfCanvas(Vector2 point) const;

    // Bookkeeping
    void OnBackendLogin(const LoginResult& login);
    void SetPaintSystemData(const PaintSystemData& paint);
    void SwitchDecalSystem(const SwitchDecal& request);
    void SortDecalLayer(const Velkor::SortDecalLayer& request);
    void DeleteSelectedDecalLayer(const DeleteSelectedDecal& request);
    void ClearAllDecals(bool shouldRefresh);
    void RemoveAndUnloadDecal(DecalCameraMode side, int index, DecalDesign& design);
    void CheckForUnAppliedDecals(const Action<bool>& respond);
    void RemoveUnappliedDecals(DecalDesign& design);
    void DiscardUnAppliedDecals();
    void SetScaleMode(ScaleMode mode);

    // Previews and placing
    void OnPlacePreviewDecal(const PlacePreviewDecal& request);
    Routine SetDecalPreview(DecalConfig config, Vector2 scale);
    void OnPlaceDecal(const DecalConfig& config);
    Routine PlaceDecal(DecalConfig config);
    DecalLayerPtr LayerFromCursor(const SpriteRenderer& cursor, DecalCameraMode side, const DecalConfig& config);
    Ref<SpriteRenderer> InstantiateSpriteDecal(DecalLayer& layer, const DecalConfig& config, SceneObject& root);
    void InstantiateTextDecal(DecalLayer& layer, SceneObject& root);
    void AppendLayer(const DecalLayerPtr& layer);
    Routine DisableBrush();
    void ResetDecal(const DecalConfig&);
    void FlipDecal();
    void SetMirrorDecalPreview();
    void UpdateDecalColor(Color color);
    void OnPlacePreviewTextDecal(const PlacePreviewDecal& request);
    void UpdateTextDecalColor(Color color);
    void UpdateTextDecalProperties(const Velkor::UpdateTextDecalProperties& properties);
    void OnPlaceTextDecal(const DecalConfig& config);
    void ResetTextDecal();
    Vector3 StartPosition(DecalCameraMode side) const;
    static void AdjustBrushFlipping(DecalCameraMode side, SpriteRenderer& cursor);

    // Textures
    void StartRefresh(Action<> onRendered = {});
    Routine RefreshCameraRender(Action<> onRendered);
    Routine RefreshCameraRenderWithoutCount();
    Routine LoadSpriteFromCatalogue(DecalConfig config, Ref<SpriteDecalObject> placed);
    Routine RebuildAppliedDecals(int rebuild);
    Routine GenerateDecalFromLayers(DecalDesign design, Ref<SceneObject> root);
    void RemoveDecalFromMemoryAndDeleteObject(DecalDesign& design);
    void RemoveDecalFromMemoryForGameplay(DecalDesign& design);
    void RefreshAllRenderTextures();
    void CacheTextureFromRenderTexture();
    void OnGameStateChangeEvent(GameState state);
    void CarSelectedEvent(const std::string& carId);
    void OnCharacterDataInitialized();

    // Purchase and saving
    void OnPurchaseDecals(const Action<bool, const std::string&>& respond);
    void UpdateDecalsData();
    void PurchaseDecals(const DecalDesign& body, const DecalDesign& window);
    /// Into the car that the design was sent for, whichever car is shown now.
    void SaveDesign(const Ref<CarConfiguration>& car, const std::string& characterId, const DecalDesign& body,
                    const DecalDesign& window);

    // Upload and sharing
    bool IsInParty() const;

    // Sharing with the party
    void AddSharingListeners();
    void CheckForDecalUpdateInParty(const std::vector<std::string>& playerIds);
    void SendPrivateMessageOfDecal(DecalSystemType system, const std::vector<std::string>& playerIds,
                                   const std::string& address);
    Routine CooldownForUploadingDecalsInParty(std::vector<std::string> playerIds);
    void StartPartyCooldown();
    void OnPrivateMessageReceived(const ChatMessagePtr& message);
    void OnPartyGarageCarGeneratedEvent(const PartyGarageCarGeneratedEventArgs& args);
    void UploadDecalTexture(bool sendPrivateMessage);
    void UploadWindowDecalTexture(bool sendPrivateMessage);
    Routine UploadBodyDecalTextureApi(TexturePtr texture, DecalSystemType system, bool sendPrivateMessage);

    Asset<CarDecalEventCollection> m_Events;
    Asset<CarDecalData> m_Data;
    PaintSystemData m_Paint;

    bool m_Enable = false;
    bool m_IsCharacterDataInitialized = false;
    int m_RemainingDecalSpriteLoadCount = 0;
    /// Counts rebuilds, so that the loads of an earlier one are let go rather than counted.
    int m_Rebuild = 0;
    AssetReference m_PreviewAssetReference;
    AssetHandle<Sprite> m_PreviewLoad;
    AssetHandle<Texture> m_CarStripeHandle;
    Action<bool, const std::string&> m_PurchaseCompletionCallback;
    int m_PendingPurchases = 0;

    bool m_IsUploadingBody = false;
    bool m_IsUploadingWindow = false;
    RoutineHandle m_BodyUpload;
    RoutineHandle m_WindowUpload;
    RoutineHandle m_PartyCooldown;
    std::vector<std::string> m_PendingPartyDecalRecipients;
    std::vector<std::string> m_PendingPartyWindowDecalRecipients;
    /// Addresses from members whose garage car was not there yet, by player id.
    std::map<std::string, std::string> m_CachedBodyDecalPartyUrls;
    std::map<std::string, std::string> m_CachedWindowDecalPartyUrls;
};

}  // namespace NORV::Velkor
