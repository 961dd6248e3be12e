#pragma once
/// Puts decal textures on a car's paint and glass.
///
/// The player's own cars show the design live from the paint canvas's textures in the garage, and the copies kept of
/// them once they drive. Another player's car shows what its owner uploaded, fetched by address while the car is near
/// and packed into PNG bytes while it is far.

#include "car/garage/data/visual_parts.h"
#include "car/garage/upgrades/upgrade_controllers.h"
#include "platform/render/texture.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class CarDecalData;

class DecalUpgrade : public IVisualUpgrade {
public:
    /// The addresses that another player announced for this car.
    void SetUrl(std::string address);
    void SetWindowUrl(std::string address);
    /// Fetches one picture and shows it now.
    void DownloadTextureAsync(std::string address, bool isWindow);
    /// A police livery hides the decals, and shows them again.
    void ToggleDecalVisibility(bool isVisible);

    /// Pictures of other players come only from the upload service, and only this large.
    static bool IsAcceptedAddress(std::string_view address);
    static constexpr size_t MaxPictureBytes = 4 << 20;
    static constexpr int MaxPictureSide = 1024;

    const TexturePtr& BodyTexture() const { return m_Body.texture; }
    const TexturePtr& WindowTexture() const { return m_Window.texture; }
    bool HoldsPackedBody() const { return !m_Body.packed.empty(); }

protected:
    void OnInitialize() override;
    void OnDispose() override;

private:
    struct Surface {
        std::string address;
        TexturePtr texture;
        std::vector<uint8_t> packed;
        bool isDownloading = false;
    };

    bool IsNear() const { return m_Level == CarLodLevel::Main || m_Level == CarLodLevel::Level1; }
    void AssignTextures();
    void LoadRenderTextures(bool withWindows);
    void OnLevelLoaded(CarLodLevel level);
    void Show(bool isWindow, const TexturePtr& texture);
    Routine Download(std::string address, bool isWindow);
    void Unpack(bool isWindow);
    Surface& SurfaceOf(bool isWindow) { return isWindow ? m_Window : m_Body; }

    Asset<CarDecalData> m_Data;
    Surface m_Body;
    Surface m_Window;
    CarLodLevel m_Level = CarLodLevel::Level3;
    bool m_IsVisible = true;
};

}  // namespace NORV::Velkor
