#pragma once

#include "core/data/game_settings.h"
#include "platform/scene/component.h"

namespace NORV {
class SceneLighting;
}

namespace NORV::Velkor {

/// Switches the sun's shadows off while their resolution is set to off.
class ShadowSettingsHelper : public Component {
public:
    Ref<SceneLighting> mainLight;

protected:
    void OnCreate() override;
    void OnStart() override { Apply(); }

private:
    void Apply();

    Asset<GameSettingScriptableData> m_Settings;
};

}  // namespace NORV::Velkor
