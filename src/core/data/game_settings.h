#pragma once

/// The player's settings. Screens edit `Asset<GameSettingScriptableData>()->Value()` in place and then raise the change
/// event of that part; the settings manager applies and saves it. Copying a record copies all of it.

#include <optional>
#include <string>

#include "core/data/backend_player_data.h"
#include "core/data/game_language.h"
#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

BOOST_DEFINE_ENUM_CLASS(SpeedUnit, KMPH, MPH)
BOOST_DEFINE_ENUM_CLASS(GameMeterType, DigitalMeter, AnalogMeter)
BOOST_DEFINE_ENUM_CLASS(PaddleType, Static, Progressive)
BOOST_DEFINE_ENUM_CLASS(GameControlType, Steering, Buttons, TiltToSteer)
BOOST_DEFINE_ENUM_CLASS(GraphicQuality, Low, Med, High, Ultra)
BOOST_DEFINE_ENUM_CLASS(GameFpsQuality, Low, Med, High, Ultra)
BOOST_DEFINE_ENUM_CLASS(TextureResolution, Low, Med, High)
BOOST_DEFINE_ENUM_CLASS(ShadowResolution, Off, Low, Med, High, Ultra)

struct GamePlayConfig {
    SpeedUnit speedUnit = SpeedUnit::KMPH;
    bool isMiniMap = true;
    GameLanguageCode languageCode = GameLanguageCode::EN;
    GameMeterType meterType = GameMeterType::AnalogMeter;
};
DECLARE_JSON(GamePlayConfig);

struct ControlConfig {
    PaddleType paddleType = PaddleType::Static;
    /// Of the steering, in per cent.
    int sensitivity = 50;
    bool isAutoTransmission = true;
    GameControlType gameControlType = GameControlType::Buttons;
};
DECLARE_JSON(ControlConfig);

struct GraphicPreset {
    /// The slider, 0..1.
    float resolution = 1;
    GameFpsQuality fpsQuality = GameFpsQuality::Ultra;
    TextureResolution textureResolution = TextureResolution::High;
    ShadowResolution shadowResolution = ShadowResolution::High;
    bool isToneMap = true;
    bool isLut = true;
    bool isBloom = true;
    bool isVignet = true;
    /// Shows the frame rate in play.
    bool isFps = false;

    bool operator==(const GraphicPreset&) const = default;
};
DECLARE_JSON(GraphicPreset);

struct GraphicsConfig {
    GraphicQuality activeGraphicQuality = GraphicQuality::High;
    /// The quality's preset, with the player's changes.
    GraphicPreset activeGraphicPreset;
};
DECLARE_JSON(GraphicsConfig);

/// Volumes, 0..1.
struct SoundConfig {
    float master = 1;
    float music = 1;
    float sfx = 1;
    float engine = 1;
};
DECLARE_JSON(SoundConfig);

/// Of the camera on foot.
struct CharacterConfig {
    float cameraSensitivity = 0.5f;
    float lookRotationSensitivity = 0.5f;
};
DECLARE_JSON(CharacterConfig);

struct GameSettingConfig {
    /// The layout version that the record was last brought up to.
    int version = 0;
    GamePlayConfig gamePlayConfig;
    ControlConfig controlConfig;
    GraphicsConfig graphicsConfig;
    SoundConfig soundConfig;
    CharacterConfig characterConfig;
};
DECLARE_JSON(GameSettingConfig);

struct DefaultGameSettings {
    int version = 0;
    GamePlayConfig defaultGamePlay;
    ControlConfig defaultControlConfig;
    /// Replaced at sign-in by the quality that suits the device.
    GraphicQuality defaultGraphicQuality = GraphicQuality::High;
    OrderedMap<GraphicQuality, GraphicPreset> defaultGraphicPresets;
    SoundConfig defaultSoundSetting;
    CharacterConfig defaultCharacterConfig;
    std::string deletePlayerKey;
};
DECLARE_JSON(DefaultGameSettings);

namespace Constant {
inline constexpr char UserDataGameSettings[] = "GameSettings";
inline constexpr char TitleDataDefaultGameSettings[] = "DefaultGameSettings";
inline constexpr char PlayerRequestToDelete[] = "AccountDeletionRequest";
}  // namespace Constant

class GameSettingScriptableData : public BackendPlayerData<GameSettingConfig> {
public:
    GameSettingScriptableData() { playerDataKey = Constant::UserDataGameSettings; }
};

void LogSettingsSaved(bool isSaved);

/// Filled at sign-in, and never sent.
class DefaultGameSettingsScriptableData : public BackendPlayerData<DefaultGameSettings> {
public:
    /// Stands in for the quality that suits the device.
    std::optional<GraphicQuality> qualityOverride;
};

class UpdateGraphicsScriptableEvent : public ScriptableEvent<GraphicQuality> {};
class ChangeGameLanguageEvent : public ScriptableEvent<GameLanguageCode> {};

namespace Events {
inline constexpr AssetKey<SimpleScriptableEvent> GamePlayChanges{"GamePlayChanges"};
inline constexpr AssetKey<SimpleScriptableEvent> GameControlChanges{"GameControlChanges"};
inline constexpr AssetKey<SimpleScriptableEvent> GameGraphicsChanges{"GameGraphicsChanges"};
/// Applies the volumes without saving them.
inline constexpr AssetKey<SimpleScriptableEvent> GameSoundChanges{"GameSoundChanges"};
/// The manager has switched to another quality's preset.
inline constexpr AssetKey<SimpleScriptableEvent> UpdatedGameGraphics{"UpdatedGameGraphics"};
}  // namespace Events

struct AccountDeletionRequestData {
    /// In ticks, UTC.
    int64_t requestTime = 0;
};
DECLARE_JSON(AccountDeletionRequestData);

struct RequestToDeletePlayerAccountArgs {
    Action<bool> responseAction;
};

class RequestToDeletePlayerAccountEvent : public ScriptableEvent<RequestToDeletePlayerAccountArgs> {};
class DeletePlayerAccountEvent : public ActionEvent<bool> {};

}  // namespace NORV::Velkor
