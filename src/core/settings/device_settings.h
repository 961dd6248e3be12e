#pragma once

/// What each of the player's settings does to the renderer, the frame loop, the vehicles and the mixer.

#include "core/data/game_settings.h"
#include "platform/phone/device.h"

namespace NORV::Velkor {

GraphicQuality GetQualityBasedOnDeviceCapability(const Device::Description& device);
/// The device as its quality is judged. Where the processor draws there is no graphics memory: the system's memory,
/// which stands in for a card that does not tell its own, would rate the processor as a graphics card.
Device::Description DeviceThatDraws();

void SetQualityLevel(GraphicQuality quality);
/// `slider` runs from 0 to 1.
void SetRenderResolution(float slider);
void ApplyGraphicPreset(const GraphicPreset& preset);
void ApplySpeedUnit(SpeedUnit unit);
void ApplyVolumes(const SoundConfig& sound);

}  // namespace NORV::Velkor
