/*
 * Chooses which decal textures a car's materials show and keeps other players' pictures in memory
 * only as long as they are useful. The player's own car takes its textures from the shared decal
 * data and listens for purchases. Another player's car follows its level of detail instead: coming
 * near unpacks or downloads a picture, going far packs it. All routes end in `Show`, and those
 * that bring in a picture check the visibility flag first, so a late answer does not bring decals
 * back on a car that hides them.
 */
#include "car/decals/decal_upgrade.h"

#include <algorithm>

#include "car/decals/data/car_decal_data.h"
#include "car/garage/data/car_events.h"
#include "car/garage/presentation/car_lod.h"
#include "car/garage/presentation/car_material_controller.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/text.h"
#include "platform/web/web_request.h"

namespace NORV::Velkor {
namespace {

constexpr std::string_view UploadedFiles = "/files/";

CarMaterialController* Materials(CarProperties& car) {
    return car.Object().GetComponent<CarMaterialController>().Get();
}

}  // namespace

// Accepts a name below the service's upload folder and nothing else. The name "a/b-1.png" passes;
// "a/../b" fails for its dots and "a%2Fb" for the percent sign, as would any query string. Without
// a service address, or with one that is not http or https, every address is refused.
bool DecalUpgrade::IsAcceptedAddress(std::string_view address) {
    const std::string& service = BackendClient::Instance().Address();
    if (service.empty() || !(service.starts_with("http://") || service.starts_with("https://"))) return false;
    const std::string prefix = service + std::string(UploadedFiles);
    if (!address.starts_with(prefix)) return false;
    const std::string_view name = address.substr(prefix.size());
    return !name.empty() && name.find("..") == std::string_view::npos && std::ranges::all_of(name, [](char c) {
        // The cast matters: `isalnum` is undefined for negative values, which a plain `char`
        // outside ASCII can have.
        return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '_' || c == '/';
    });
}

void DecalUpgrade::OnInitialize() {
    // The player's own car returns before the level-of-detail part, so it never packs or downloads
    // on a level change.
    if (Hub().IsMine()) {
        Asset<PurchaseCarResponseScriptableEvent>()->AddListener(
            this, [this](const CarPurchaseResponse&) { LoadRenderTextures(true); });
        AssignTextures();
        return;
    }
    if (const Ref<CarLodController> levels = Hub().Object().GetComponent<CarLodController>()) {
        levels->lodSwitchCompleteEvent.Add(this, &DecalUpgrade::OnLevelLoaded);
        // Called once by hand, because the level already loaded raises no further event for this
        // new listener.
        OnLevelLoaded(levels->CurrentLod());
    }
}

void DecalUpgrade::OnDispose() {
    Asset<PurchaseCarResponseScriptableEvent>()->RemoveListeners(this);
    if (const Ref<CarLodController> levels = Hub().Object().GetComponent<CarLodController>())
        levels->lodSwitchCompleteEvent.RemoveAll(this);
    m_Body = {};
    m_Window = {};
}

// A null texture takes the picture off. A car without a material controller is left alone.
void DecalUpgrade::Show(bool isWindow, const TexturePtr& texture) {
    CarMaterialController* materials = Materials(Hub());
    if (!materials) return;
    isWindow ? materials->SetWindowTexture(texture) : materials->SetDecalTexture(texture);
}

// With a car controller the kept copies are shown, the body's also when the car has only a stripe.
// Without one, a purchased car loads body and window textures, an unpurchased car with a stripe
// only the body, and any other car nothing.
void DecalUpgrade::AssignTextures() {
    const CarConfiguration& car = Configuration();
    if (Hub().carController) {
        if (m_Data->decalTexture && (m_Data->IsAnyDecalApplied() || car.carStripeTexture.IsSet()))
            Show(false, m_Data->decalTexture);
        if (m_Data->windowDecalTexture && m_Data->IsAnyWindowDecalApplied()) Show(true, m_Data->windowDecalTexture);
    } else if (car.isCarPurchased) {
        LoadRenderTextures(true);
    } else if (car.carStripeTexture.IsSet()) {
        LoadRenderTextures(false);
    }
}

void DecalUpgrade::LoadRenderTextures(bool withWindows) {
    m_Data->GetCarBodyRenderTexture({this, [this](const TexturePtr& texture) {
                                         // Visibility is checked when the answer arrives, not when
                                         // it was asked for, since it can change in between.
                                         if (texture && m_IsVisible) Show(false, texture);
                                     }});
    if (!withWindows) return;
    m_Data->GetCarWindowRenderTexture({this, [this](const TexturePtr& texture) {
                                           if (texture && m_IsVisible) Show(true, texture);
                                       }});
}

void DecalUpgrade::OnLevelLoaded(CarLodLevel level) {
    m_Level = level;
    for (const bool isWindow : {false, true}) {
        Surface& surface = SurfaceOf(isWindow);
        if (IsNear() && m_IsVisible) {
            // Packed bytes win over the address, so a car that comes back near needs no second
            // download. The flag and the held texture keep repeated level changes from starting
            // another fetch.
            if (!surface.packed.empty()) {
                Unpack(isWindow);
            } else if (!IsBlank(surface.address) && !surface.isDownloading && !surface.texture) {
                StartTask(this, Download(surface.address, isWindow));
            }
        } else if (surface.texture) {
            // Far away the picture waits as PNG bytes, a tenth of its size.
            surface.packed = EncodePng(surface.texture->ReadPixels());
            surface.texture = nullptr;
            // The material must let go of the picture too, or the car would go on showing it.
            Show(isWindow, nullptr);
        }
    }
}

// Far away or hidden, only the address is stored; `OnLevelLoaded` fetches it later if the surface
// holds no picture by then.
void DecalUpgrade::SetUrl(std::string address) {
    m_Body.address = std::move(address);
    if (IsNear() && m_IsVisible) StartTask(this, Download(m_Body.address, false));
}

void DecalUpgrade::SetWindowUrl(std::string address) {
    m_Window.address = std::move(address);
    if (IsNear() && m_IsVisible) StartTask(this, Download(m_Window.address, true));
}

void DecalUpgrade::DownloadTextureAsync(std::string address, bool isWindow) {
    StartTask(this, Download(std::move(address), isWindow));
}

// The address is taken by value because the routine goes on after its caller's argument is gone.
Routine DecalUpgrade::Download(std::string address, bool isWindow) {
    if (IsBlank(address)) co_return;
    if (!IsAcceptedAddress(address)) co_return Log::Warning("A decal picture not of the upload service is refused");
    Surface& surface = SurfaceOf(isWindow);
    surface.isDownloading = true;
    WebRequest request = WebRequest::Get(address);
    request.maxResponseBytes = MaxPictureBytes;
    const WebResponse answer = co_await request.Fetch();
    // Cleared before any check of the answer, so that a failed download can be tried again at a
    // later level change.
    surface.isDownloading = false;
    if (!answer.Succeeded()) co_return Log::Error("Downloading a decal picture failed: {}", answer.error);

    const std::span bytes(reinterpret_cast<const uint8_t*>(answer.body.data()), answer.body.size());
    std::optional<Bitmap> picture = DecodeImage(bytes, MaxPictureSide);
    if (!picture) co_return Log::Error("Downloaded texture is null");
    Log::Info("Assigning Downloaded {} Texture to Car", isWindow ? "Window" : "Body");
    // Kept even while decals are hidden, so that `ToggleDecalVisibility` can show it without a new
    // fetch.
    surface.texture = Texture::Create(std::move(*picture));
    if (m_IsVisible) Show(isWindow, surface.texture);
}

void DecalUpgrade::Unpack(bool isWindow) {
    Surface& surface = SurfaceOf(isWindow);
    if (surface.packed.empty()) return;
    std::optional<Bitmap> picture = DecodeImage(surface.packed, MaxPictureSide);
    if (!picture) return Log::Error("Failed to load texture: the kept picture does not decode");
    surface.texture = Texture::Create(std::move(*picture));
    // Dropped only after decoding has worked; on failure the bytes stay and the next near level
    // tries again.
    surface.packed.clear();
    if (m_IsVisible) Show(isWindow, surface.texture);
}

void DecalUpgrade::ToggleDecalVisibility(bool isVisible) {
    // Set before anything is shown, because the callbacks that `AssignTextures` may start read it.
    m_IsVisible = isVisible;
    if (!isVisible) {
        Show(false, nullptr);
        Show(true, nullptr);
        return;
    }
    // Another player's car shows its own pictures again, not the player's design.
    if (!Hub().IsMine()) {
        if (m_Body.texture) Show(false, m_Body.texture);
        if (m_Window.texture) Show(true, m_Window.texture);
        return;
    }
    AssignTextures();
}

}  // namespace NORV::Velkor
