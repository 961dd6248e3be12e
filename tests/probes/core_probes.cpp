/*
 * Adds probes to a test driver: named questions about the running game's state, settings and
 * scenes. The lambdas capture nothing and look up their asset or scene object again when asked, so
 * an answer tells the state at that moment, not at registration. Enum values are answered by name.
 */
#include "core/data/game_settings.h"
#include "core/data/game_state.h"
#include "core/settings/device_settings.h"
#include "driver/driver.h"
#include "platform/base/enum_names.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"

namespace NORV::Testing {

void AddCoreProbes(Driver& driver) {
    driver.AddProbe("game.state", [] { return EnumName(Asset<GameStateScriptableData>()->Value().gameState); });
    driver.AddProbe("game.language", [] { return Localization::LanguageCode(); });
    driver.AddProbe("settings.show_fps", [] {
        return Asset<Velkor::GameSettingScriptableData>()->Value().graphicsConfig.activeGraphicPreset.isFps;
    });
    driver.AddProbe("settings.quality", [] {
        return EnumName(Asset<Velkor::GameSettingScriptableData>()->Value().graphicsConfig.activeGraphicQuality);
    });
    // Whether the level in use is the one that the device rules give this machine, as a new player gets it.
    driver.AddProbe("settings.quality_is_judged", [] {
        // The expected level is worked out anew on each call, so a level chosen by hand answers
        // false unless it happens to equal the judged one.
        return Asset<Velkor::GameSettingScriptableData>()->Value().graphicsConfig.activeGraphicQuality ==
               Velkor::GetQualityBasedOnDeviceCapability(Velkor::DeviceThatDraws());
    });
    // The cast to bool keeps the answer a plain yes or no instead of a reference to the object.
    driver.AddProbe("splash.skip", [] { return bool(Scenes::FindObject("SkipSplash")); });
    driver.AddProbe("splash.loading", [] { return bool(Scenes::FindObject("GameLoadingScreen")); });
    driver.AddProbe("scenes", [] {
        std::vector<std::string> names;
        for (const Ref<Scene>& scene : Scenes::All()) names.push_back(scene->Name());
        return names;
    });
}

}  // namespace NORV::Testing
