/*
 * Brings the player's settings from sign-in to the device and back to the backend. Sign-in fills
 * the defaults first and then the player's settings, which are read on top of those defaults.
 * Change events then apply one section each, and the graphics and game-play handlers save only
 * when a value differs from the snapshot in m_LastSettings. The snapshot is taken when the
 * settings are first applied and renewed after each save is answered. Requests to delete the
 * account are sent from here too.
 */
#include "core/settings/game_setting_manager.h"

#include "backend/data/backend_events.h"
#include "backend/data/backend_player.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "core/data/variables.h"
#include "core/settings/device_settings.h"
#include "gameplay/career/data/game_book_config.h"
#include "platform/backend_client/backend_client.h"

namespace NORV::Velkor {
namespace {

constexpr char GameBookKey[] = "GameBookConfig";
constexpr char DeletePlayerScript[] = "deletePlayer";

// Looks at the raw tree, because settings already filled with defaults no longer show whether the
// record had a preset. A missing graphics section counts as no preset.
bool HasActivePreset(const Json& settings) {
    const JsonReadOptions options;
    const JsonReader root(settings, options);
    const auto graphics = root.Find("graphicsConfig");
    const auto preset = graphics ? graphics->Find("activeGraphicPreset") : std::nullopt;
    return preset && preset->IsObject();
}

void LogIgnored(const JsonError& error) {
    Log::Error("Ignoring a setting that cannot be read: {}", error.what());
}

void ReadGameBook(const LoginResult& login) {
    try {
        // The book is optional: without an entry the config keeps what it has, and an unreadable
        // one is logged without stopping the sign-in.
        if (const std::string* book = login.TitleData.Find(GameBookKey)) Asset<GameBookConfig>()->JsonToClass(*book);
    } catch (const JsonError& error) {
        LogIgnored(error);
    }
}

}  // namespace

void GameSettingManager::OnManagerCreate() {
    // Until a sign-in brings the player's own level, the first screens are drawn at the one that a new player would
    // get, rather than at one that the machine may not manage.
    if (!m_Settings->IsSignedIn()) SetQualityLevel(NewPlayersQuality());
}

GraphicQuality GameSettingManager::NewPlayersQuality() const {
    // An override in the defaults wins over the score of the device.
    return m_Defaults->qualityOverride.value_or(GetQualityBasedOnDeviceCapability(DeviceThatDraws()));
}

void GameSettingManager::AddListeners() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &GameSettingManager::OnBackendLogin);
    Asset(Events::GameDataPreInitialize)->AddListener(this, &GameSettingManager::ImplementGameSettings);
    Asset(Events::GamePlayChanges)->AddListener(this, &GameSettingManager::ApplyGamePlaySettings);
    Asset(Events::GameControlChanges)->AddListener(this, &GameSettingManager::ApplyGameControlSettings);
    Asset(Events::GameGraphicsChanges)->AddListener(this, &GameSettingManager::ApplyGameGraphics);
    Asset(Events::GameSoundChanges)->AddListener(this, &GameSettingManager::ApplySoundSettings);
    Asset<UpdateGraphicsScriptableEvent>()->AddListener(this, &GameSettingManager::ApplyGraphicQuality);
    Asset<ChangeGameLanguageEvent>()->AddListener(this, &SetGameLanguage);
    Asset<GameStateScriptableEvent>()->AddListener(this, &GameSettingManager::OnGameStateChangeEvent);
    Asset<RequestToDeletePlayerAccountEvent>()->AddListener(this, &GameSettingManager::RequestToDeletePlayerAccount);
    Asset<DeletePlayerAccountEvent>()->AddListener(this, &GameSettingManager::DeletePlayerAccount);
}

void GameSettingManager::OnBackendLogin(const LoginResult& login) {
    const std::string* defaultsText = login.TitleData.Find(Constant::TitleDataDefaultGameSettings);
    auto defaults = defaultsText ? TryFromJson<DefaultGameSettings>(*defaultsText) : std::nullopt;
    // Leaving here means the player's settings are not initialized from this login, and
    // ImplementGameSettings does nothing while they are not signed in.
    if (!defaults) return Log::Error("Not found default game settings from backend");
    // The level depends on this machine, so it replaces whatever the backend sent before the
    // defaults are stored.
    defaults->defaultGraphicQuality = NewPlayersQuality();
    Log::Info("Default Quality : {}", defaults->defaultGraphicQuality);
    // Must come before the player's record is read, because that reading starts from these
    // defaults.
    m_Defaults->InitializeSignedIn(std::move(*defaults));

    const DataRecord* stored = login.UserData.Find(Constant::UserDataGameSettings);
    const auto settings = stored ? ReadPlayerSettings(stored->Value) : std::nullopt;
    m_Settings->InitializeSignedIn(settings.value_or(GetDefaultGameSettings()));
    // A player without a record, or with one that cannot be parsed, gets the defaults, and they
    // are saved at once.
    if (!settings) UpdateUserGameSetting();
    ReadGameBook(login);
}

GraphicPreset GameSettingManager::PresetOf(GraphicQuality quality) const {
    // A quality without an entry gives a default-constructed preset.
    return m_Defaults->Value().defaultGraphicPresets.ValueOr(quality, {});
}

GameSettingConfig GameSettingManager::GetDefaultGameSettings() const {
    const DefaultGameSettings& defaults = m_Defaults->Value();
    GameSettingConfig settings{
        .gamePlayConfig = defaults.defaultGamePlay,
        .controlConfig = defaults.defaultControlConfig,
        .graphicsConfig = {defaults.defaultGraphicQuality, PresetOf(defaults.defaultGraphicQuality)},
        .soundConfig = defaults.defaultSoundSetting};
    // The language comes from the device, not from the title's defaults.
    settings.gamePlayConfig.languageCode = DeviceLanguage();
    return settings;
}

std::optional<GameSettingConfig> GameSettingManager::ReadPlayerSettings(const std::string& text) const {
    try {
        const Json tree = ParseJson(text);
        // The record is read over a full set of defaults, so a field that an older record lacks
        // keeps its default value.
        GameSettingConfig settings = GetDefaultGameSettings();
        const JsonReadOptions options{.onError = LogIgnored};
        ReadJson(JsonReader(tree, options), settings);
        // Quality and preset must belong together. A record that says Low but has no preset would
        // otherwise pair Low with the preset of the default quality, so the whole graphics section
        // is replaced.
        if (!HasActivePreset(tree)) settings.graphicsConfig = GetDefaultGameSettings().graphicsConfig;
        return settings;
    } catch (const JsonError& error) {
        LogIgnored(error);
        return std::nullopt;
    }
}

void GameSettingManager::ImplementGameSettings() {
    // Without the title's defaults there is nothing of the player's to apply, and the language must stay.
    if (!m_Settings->IsSignedIn()) return;
    // With no snapshot, ApplyGameGraphics takes one instead of comparing. ApplyGamePlaySettings
    // then finds nothing different, so applying freshly loaded settings does not send them back.
    m_LastSettings.reset();
    ApplyGameGraphics();
    ApplyGamePlaySettings();
    ApplySoundSettings();
    SetGameLanguage(Settings().gamePlayConfig.languageCode);
    // Only the settings in memory change here; the next save carries the new character and
    // version.
    if (IsOldVersion()) {
        Settings().characterConfig = m_Defaults->Value().defaultCharacterConfig;
        Settings().version = m_Defaults->Value().version;
    }
    // Taken again, because the steps above may have changed the settings since the first snapshot.
    m_LastSettings = Settings();
}

void GameSettingManager::ApplyGameGraphics() {
    Log::Info(":: Applying graphics settings ::");
    const GraphicsConfig& graphics = Settings().graphicsConfig;
    SetQualityLevel(graphics.activeGraphicQuality);
    ApplyGraphicPreset(graphics.activeGraphicPreset);
    if (!m_LastSettings) {
        m_LastSettings = Settings();
    } else if (m_LastSettings->graphicsConfig.activeGraphicPreset != graphics.activeGraphicPreset) {
        UpdateUserGameSetting();
    }
}

// Switches to the stock preset of a quality without saving it yet. Going from Low to High, the
// settings get High with its preset, while the snapshot gets High but keeps the Low preset. When
// the graphics change event comes later, ApplyGameGraphics sees two different presets and saves.
void GameSettingManager::ApplyGraphicQuality(GraphicQuality quality) {
    Log::Info(":: Applying graphics by enum in settings ::");
    // Choosing the quality that is already active stops here, so the player's own changes to its
    // preset are not overwritten.
    if (m_LastSettings && m_LastSettings->graphicsConfig.activeGraphicQuality == quality) return;
    // Whether the frame rate shows is the player's choice, not part of a quality.
    GraphicPreset preset = PresetOf(quality);
    preset.isFps = Settings().graphicsConfig.activeGraphicPreset.isFps;
    Settings().graphicsConfig = {quality, preset};
    SetQualityLevel(quality);
    ApplyGraphicPreset(preset);
    // The snapshot keeps its old preset, so that the choice is saved when the screen closes.
    if (m_LastSettings) m_LastSettings->graphicsConfig.activeGraphicQuality = quality;
    // Raised last, so that listeners read the new quality and preset.
    Asset(Events::UpdatedGameGraphics)->Raise();
}

void GameSettingManager::ApplyGamePlaySettings() {
    Log::Info(":: Applying game play settings ::");
    GamePlayConfig& play = Settings().gamePlayConfig;
    ApplySpeedUnit(play.speedUnit);
    if (m_LastSettings) {
        const GamePlayConfig& last = m_LastSettings->gamePlayConfig;
        // Only these three fields decide about a save, and without a snapshot there is nothing to
        // compare.
        if (play.speedUnit != last.speedUnit || play.isMiniMap != last.isMiniMap ||
            play.languageCode != last.languageCode) {
            UpdateUserGameSetting();
        }
    }
    // The meter ends up analog whatever the record says, and this takes no part in the comparison
    // above.
    play.meterType = GameMeterType::AnalogMeter;
}

void GameSettingManager::ApplyGameControlSettings() {
    Log::Info("Changed game control");
    // Controls are not compared with the snapshot, so each change event sends a save.
    UpdateUserGameSetting();
}

void GameSettingManager::ApplySoundSettings() {
    Log::Info(":: Applying sound settings ::");
    ApplyVolumes(Settings().soundConfig);
}

void GameSettingManager::OnGameStateChangeEvent() {
    StartRoutine(WaitAndSetGraphicsSettings());
}

// Sets the render resolution again after a change of game state. It waits a tenth of a second,
// then checks every quarter of a second until the player is signed in, since the settings are not
// the player's before that.
Routine GameSettingManager::WaitAndSetGraphicsSettings() {
    co_await Seconds(0.1);
    while (!m_Settings->IsSignedIn()) co_await Seconds(0.25);
    SetRenderResolution(Settings().graphicsConfig.activeGraphicPreset.resolution);
}

void GameSettingManager::UpdateUserGameSetting() {
    // The save is answered later in UpdateUserDataResponse; until then, comparisons still run
    // against the older snapshot.
    m_Settings->UpdateData(Settings(), {this, &GameSettingManager::UpdateUserDataResponse});
}

void GameSettingManager::UpdateUserDataResponse(const UpdateUserDataResult*, const BackendError* error) {
    LogSettingsSaved(!error);
    m_LastSettings = Settings();
}

void GameSettingManager::RequestToDeletePlayerAccount(const RequestToDeletePlayerAccountArgs& request) {
    // The request is recorded as the game's present time in ticks, and the same text serves the
    // backend and the local copy.
    const std::string record = ToJson(AccountDeletionRequestData{Asset<DateTimeVariable>()->Value().Ticks()});
    // The record and the request are captured by value, because this method has returned by the
    // time a later answer arrives.
    const auto onAnswer = [record, request](const UpdateUserDataResult*, const BackendError* error) {
        if (error) {
            Log::Info("Request to delete player account reason -> {}", error->Message);
        } else {
            // The local player data changes only after the backend has accepted the record, so the
            // two do not drift apart when the call fails.
            Asset<BackendPlayerScriptableData>()->Value().UpdateUserData(Constant::PlayerRequestToDelete, record);
        }
        request.responseAction(!error);
    };
    SendPlayerData(Constant::PlayerRequestToDelete, record, {this, onAnswer});
}

void GameSettingManager::DeletePlayerAccount(const Action<bool>& onDone) {
    // Shared by both ways to fail, so the reason is logged and the caller hears false in either
    // case.
    const auto fail = [onDone](const std::string& reason) {
        Log::Info("Delete player account reason -> {}", reason);
        onDone(false);
    };
    const auto onResult = [onDone, fail](const ExecuteScriptResult& result) {
        Log::Info(ToJson(result));
        // A script can be reached and still report an error of its own, so an answer alone does
        // not mean success.
        result.Error ? fail(result.Error->Message) : onDone(true);
    };
    const ExecuteScriptRequest request{DeletePlayerScript, {{"authCode", m_Defaults->Value().deletePlayerKey}}, true};
    // The first handler takes the script's answer, the second a request that failed before giving
    // one.
    BackendClient::Instance().Send(request, {this, onResult},
                                   {this, [fail](const BackendError& error) { fail(error.Message); }});
}

}  // namespace NORV::Velkor
