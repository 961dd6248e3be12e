/*
 * Translates the player's settings into values for the renderer, frame rate, vehicles and mixer.
 * Levels are looked up in small tables and sliders are clamped before use, so an odd stored value
 * cannot index past a table. A preset applies its parts in one go, but the quality level is
 * separate and the caller sets it. The device score serves to choose a quality where none has been
 * chosen yet.
 */
#include "core/settings/device_settings.h"

#include "core/data/audio_buses.h"
#include "platform/audio/audio.h"
#include "platform/render/graphics.h"
#include "platform/render/render_settings.h"
#include "platform/scene/application.h"
#include "platform/vehicle/vehicle_settings.h"

namespace NORV::Velkor {
namespace {

/// The entry for that level; null, with the line logged, for a level that the table lacks.
template <class Level>
const int* ForLevel(std::span<const int> table, Level level, const char* unknownLine) {
    // The cast turns a negative level into a huge index, so this one test catches both ends.
    if (static_cast<size_t>(level) < table.size()) return &table[static_cast<size_t>(level)];
    Log::Info(unknownLine);
    return nullptr;
}

void SetShadowResolution(ShadowResolution level) {
    static constexpr int MapSizes[] = {256, 512, 1024, 2048, 4096};
    // An unknown level leaves the present size alone, unlike the texture and frame-rate settings
    // below, which fall back to a value.
    if (const int* size = ForLevel(MapSizes, level, ":: Default shadow resolution ::"))
        GraphicsSettings().shadowMapSize = *size;
}

void SetTextureResolution(TextureResolution level) {
    static constexpr int MipmapLimits[] = {2, 1, 0};
    const int* limit = ForLevel(MipmapLimits, level, ":: Default texture Resolution ::");
    GraphicsSettings().mipmapLimit = limit ? *limit : 0;
}

void SetFPS(GameFpsQuality level) {
    // The two lowest levels share 30, and an unknown level gets the top rate of 60.
    static constexpr int Rates[] = {30, 30, 45, 60};
    const int* rate = ForLevel(Rates, level, ":: Default Fps ::");
    Application::SetTargetFrameRate(rate ? *rate : 60);
}

}  // namespace

GraphicQuality GetQualityBasedOnDeviceCapability(const Device::Description& device) {
    // Each part is capped at its full share, and the shares add up to 1. Eight processors at 3500
    // MHz with 8000 MB score 0.1 + 0.3 + 0.3 = 0.7, which is Med.
    const float score = 0.1f * Clamp01(device.processorCount / 8.0f) +
                        0.6f * Clamp01(device.processorMegahertz / 7000.0f) +
                        0.3f * Clamp01(device.graphicsMemoryMegabytes / 8000.0f);
    if (score >= 0.95f) return GraphicQuality::Ultra;
    if (score >= 0.8f) return GraphicQuality::High;
    return score >= 0.5f ? GraphicQuality::Med : GraphicQuality::Low;
}

Device::Description DeviceThatDraws() {
    Device::Description device = Device::Info();
    // Without the memory share the score cannot pass 0.7, so Med is the best that software drawing
    // can reach.
    if (Graphics::IsSoftware()) device.graphicsMemoryMegabytes = 0;
    return device;
}

void SetQualityLevel(GraphicQuality quality) {
    GraphicsSettings().quality = static_cast<RenderQuality>(Clamp(quality, GraphicQuality::Low, GraphicQuality::Ultra));
}

void SetRenderResolution(float slider) {
    slider = Clamp01(slider);
    RenderSettings& settings = GraphicsSettings();
    // Slider 0 gives a scale of 0.7, downsampling of 3 and a render scale of a third; slider 1
    // gives 1, 1.25 and 0.8.
    settings.resolutionScale = 0.7f + 0.3f * slider;
    settings.effectDownsampling = 3 - 1.75f * slider;
    settings.renderScale = 1 / settings.effectDownsampling;
}

void ApplyGraphicPreset(const GraphicPreset& preset) {
    SetRenderResolution(preset.resolution);
    SetShadowResolution(preset.shadowResolution);
    SetTextureResolution(preset.textureResolution);
    SetFPS(preset.fpsQuality);
    RenderSettings& settings = GraphicsSettings();
    settings.toneMap = preset.isToneMap;
    settings.colorTable = preset.isLut;
    settings.bloom = preset.isBloom;
    settings.vignette = preset.isVignet;
}

void ApplySpeedUnit(SpeedUnit unit) {
    // Another value leaves the vehicles' present unit unchanged.
    if (unit != SpeedUnit::KMPH && unit != SpeedUnit::MPH) return Log::Info("Called default of speed unit");
    Asset<VehicleSettings>()->units = unit == SpeedUnit::MPH ? SpeedUnits::Mph : SpeedUnits::Kmh;
}

void ApplyVolumes(const SoundConfig& sound) {
    Audio::GetBus(Buses::Master).SetVolume(Clamp01(sound.master));
    Audio::GetBus(Buses::Music).SetVolume(Clamp01(sound.music));
    Audio::GetBus(Buses::Engine).SetVolume(Clamp01(sound.engine));
    // The three effect buses share one slider.
    for (const char* bus : {Buses::CarSfx, Buses::Sfx, Buses::UISfx}) Audio::GetBus(bus).SetVolume(Clamp01(sound.sfx));
}

}  // namespace NORV::Velkor
