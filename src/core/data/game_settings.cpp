/*
 * Lists the fields that take part in the JSON of each settings record, and logs how a save went.
 * The small records come first and are nested in the two large ones, the player's settings and the
 * defaults.
 */
#include "core/data/game_settings.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(GamePlayConfig, (), (speedUnit, isMiniMap, languageCode, meterType));
DEFINE_JSON(ControlConfig, (), (paddleType, sensitivity, isAutoTransmission, gameControlType));
DEFINE_JSON(GraphicPreset, (),
            (resolution, fpsQuality, textureResolution, shadowResolution, isToneMap, isLut, isBloom, isVignet, isFps));
DEFINE_JSON(GraphicsConfig, (), (activeGraphicQuality, activeGraphicPreset));
DEFINE_JSON(SoundConfig, (), (master, music, sfx, engine));
DEFINE_JSON(CharacterConfig, (), (cameraSensitivity, lookRotationSensitivity));
// UpdateData turns this whole record into one text, so a change to one part sends all five.
DEFINE_JSON(GameSettingConfig, (),
            (version, gamePlayConfig, controlConfig, graphicsConfig, soundConfig, characterConfig));
// Uses the same part records as the player's settings, so changing the field list of SoundConfig,
// say, changes both layouts.
DEFINE_JSON(DefaultGameSettings, (),
            (version, defaultGamePlay, defaultControlConfig, defaultGraphicQuality, defaultGraphicPresets,
             defaultSoundSetting, defaultCharacterConfig, deletePlayerKey));
DEFINE_JSON(AccountDeletionRequestData, (), (requestTime));

void LogSettingsSaved(bool isSaved) {
    Log::Info(isSaved ? "<color=green>:: Success On Update Game Setting ::</color>"
                      : ":: Error On Update Game Setting ::");
}

}  // namespace NORV::Velkor
