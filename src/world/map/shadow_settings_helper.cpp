/*
 * Sets the main light's shadow strength from the active graphics preset, at the start and again on
 * either graphics event.
 */
#include "world/map/shadow_settings_helper.h"

#include "platform/render/lighting.h"

namespace NORV::Velkor {

void ShadowSettingsHelper::OnCreate() {
    Asset(Events::GameGraphicsChanges)->AddListener(this, &ShadowSettingsHelper::Apply);
    Asset(Events::UpdatedGameGraphics)->AddListener(this, &ShadowSettingsHelper::Apply);
}

void ShadowSettingsHelper::Apply() {
    const bool isOff = m_Settings->Value().graphicsConfig.activeGraphicPreset.shadowResolution == ShadowResolution::Off;
    // The strength is overwritten, so a value set on the light itself does not last.
    mainLight->settings.shadowStrength = isOff ? 0 : 1;
}

}  // namespace NORV::Velkor
