/*
 * Builds the general test page, whose buttons act on managers found at the moment of the press.
 * Sliders paired with a submit button only write a member, and the button's method later reads
 * that member and sends it. The camera sliders instead write straight into the shared settings
 * asset. Most presses that find no manager log which one is missing, through FindManager.
 */
#include "debug/pages/game_debug_page.h"

#include <cfenv>
#include <cmath>

#include "core/data/game_settings.h"
#include "core/scenes/game_scene_manager.h"
#include "core/settings/game_setting_manager.h"
#include "debug/overlay/debug_overlay.h"
#include "debug/pages/small_debug_pages.h"
#include "debug/tools/debug_tools.h"
#include "economy/daily_login_manager.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "online/game_server/game_server_network_manager.h"
#include "online/wanted/game_server_wanted_system_manager.h"
#include "platform/base/preferences.h"
#include "services/notifications/local_notification_manager.h"
#include "ui/data/ui_events.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/message_views.h"

namespace NORV::Velkor {
namespace {

// The largest value of a uint8_t, held as a float because both the slider's limit and the clamp
// before the cast work in floats.
constexpr float MostDrifterHitPoints = 255;

/// Feedback of the debug pages is written at error level, so that it shows whatever the log's filter.
void Note(std::string_view text) {
    Log::Error("{}", text);
}

// Looks up a manager on behalf of a named action and logs when it is missing. The result is still
// empty in that case, so callers must test it before use.
template <class Manager>
Ref<Manager> FindManager(std::string_view action) {
    const Ref<Manager> manager = GetManager<Manager>();
    if (!manager) Note(fmt::format("{}: {} is not loaded.", action, TypeId::Of<Manager>().Name()));
    return manager;
}

void SetSpinner(bool shown) {
    Asset(Events::Processing)->Raise(shown);
}

}  // namespace

// Uses the current floating-point rounding mode, which by default is to nearest with halves to
// even: 2.5 gives 2 and 3.5 gives 4. The value is whole before the cast, so the cast cuts nothing
// off.
int RoundToEven(float value) {
    return static_cast<int>(std::nearbyint(value));
}

Routine GameDebugPage::Initialize() {
    // The manager's settings asset is the one shared asset of its type.
    if (GetManager<GameSettingManager>()) m_Settings = Asset<GameSettingScriptableData>().Get();

    AddButton("Start Tutorial", {this, [] {
                                     if (const auto tutorials = FindManager<VelkorTutorialManager>("Start Tutorial"))
                                         tutorials->StartTutorial();
                                 }});
    AddButton("Reset apple token", {this, &GameDebugPage::ResetAppleToken});
    AddButton("Empty token", {this, &GameDebugPage::EmptyToken});
    // Used only to give the switch its starting state, which is off when the manager is not
    // loaded. The callback finds the manager again for itself.
    const Ref<GameSceneManager> scenes = GetManager<GameSceneManager>();
    AddSwitch(scenes && scenes->InterruptSceneAtEmpty(), "Interrupt At Empty Scene",
              {this, [](bool interrupt) {
                   if (const auto scenes = FindManager<GameSceneManager>("Interrupt At Empty Scene"))
                       scenes->SetInterruptSceneAtEmpty(interrupt);
               }});
    AddButton("Connect To Master",
              {this, [] {
                   if (const auto network = FindManager<GameServerNetworkManager>("Connect To Master"))
                       network->ConnectTest();
               }});
    AddButton("Connect To GameServer",
              {this, [] {
                   if (const auto network = FindManager<GameServerNetworkManager>("Connect To GameServer"))
                       network->ConnectGameServer();
               }});
    AddButton("Clear Player Preferences", {this, [] { Preferences::DeleteAll(); }});
    AddButton("Toggle Logs",
              {this, [] {
                   // Switches between nothing and everything: a filter in between becomes Nothing
                   // first and All on the next press, so the earlier setting does not come back.
                   Log::SetFilter(Log::GetFilter() == Log::Filter::Nothing ? Log::Filter::All : Log::Filter::Nothing);
               }});
    // The factory only describes how to make the page; none of its many buttons exist until the
    // link is used.
    AddPageLink("FPS", DebugIcons::Icon::Load(DebugIcons::AssetKeys::Settings),
                [] { return std::make_unique<FrameRatePage>(); });
    AddAttributionTestEvent(*this);
    // Adding a slider does not run its callback, so its starting value must match the member's
    // initial value. Both are 1 here, and a submit without touching the slider sends the 1 that is
    // shown.
    AddSlider(1, 1, 7, "Total Days To Skip Days", true,
              {this, [this](float days) { m_TotalDaysToSkip = RoundToEven(days); }});
    AddButton("Submit Skip Days", {this, &GameDebugPage::SubmitSkipDays});
    AddButton("Reset Career Tutorial", {this, [] {
                                            // Uses GetManager directly, so a missing manager is
                                            // passed over without a log line. The reset is a
                                            // callable that may be unset, hence the second test.
                                            const auto tutorials = GetManager<VelkorTutorialManager>();
                                            if (tutorials && tutorials->resetCareerTutorial)
                                                tutorials->resetCareerTutorial();
                                        }});
    // The count travels as one byte, so the slider ends where a byte does.
    AddSlider(1, 1, MostDrifterHitPoints, "Increase Drifter Hit Points", true,
              {this, [this](float points) {
                   // The clamp comes before the cast because converting a float outside a byte's
                   // range is undefined. The cast drops a fraction, so 12.7 is stored as 12.
                   m_TotalIncreaseDrifterPoint = static_cast<uint8_t>(std::clamp(points, 0.f, MostDrifterHitPoints));
               }});
    AddButton("Increase Drifter Hit Points", {this, &GameDebugPage::IncreaseDrifterHitPoints});
    // Null when the settings manager was not loaded as the page was built. Both camera sliders
    // then start at 0, and their callbacks change nothing.
    const CharacterConfig* character = m_Settings ? &m_Settings->Value().characterConfig : nullptr;
    AddSlider(character ? character->cameraSensitivity : 0, 0, 1, "Character Camera Sensitivity", false,
              {this, [this](float value) {
                   // Writes to the shared asset itself, so whatever reads the setting from there
                   // next gets the new value without a submit.
                   if (m_Settings) m_Settings->Value().characterConfig.cameraSensitivity = value;
               }});
    AddSlider(character ? character->lookRotationSensitivity : 0, 0, 1, "Character Look Rotation Sensitivity", false,
              {this, [this](float value) {
                   if (m_Settings) m_Settings->Value().characterConfig.lookRotationSensitivity = value;
               }});
    AddSlider(1, 1, 60, "Show Notification In Minutes", true,
              {this, [this](float minutes) { m_NotificationMin = RoundToEven(minutes); }});
    AddButton("Submit Notification", {this, &GameDebugPage::SubmitNotification});
    Reload();
    co_return;
}

void GameDebugPage::ResetAppleToken() {
    // Only a token that is already stored is replaced; without one, the press must not create the
    // key.
    if (!Preferences::HasKey(AppleTokenKey)) return;
    Note("A stored Apple sign-in token was found; it is replaced by a test value.");
    Preferences::SetString(AppleTokenKey, "test");
}

void GameDebugPage::EmptyToken() {
    // Overwrites the value and keeps the key, so HasKey still finds it afterwards.
    if (Preferences::HasKey(AppleTokenKey)) Preferences::SetString(AppleTokenKey, "");
}

void GameDebugPage::SubmitSkipDays() {
    Note(fmt::format("Skip Days: {}", m_TotalDaysToSkip));
    const auto login = FindManager<DailyLoginManager>("Submit Skip Days");
    // Leaves before the spinner is shown, because only the reply to the request below hides it.
    if (!login) return;
    SetSpinner(true);
    // Bound to the login manager, so the spinner is still hidden if the page is gone when the
    // reply comes.
    login->SkipLoginDaysTesting(m_TotalDaysToSkip, {login, [] { SetSpinner(false); }});
}

void GameDebugPage::IncreaseDrifterHitPoints() {
    // The formatter prints a uint8_t as a number, so 65 is logged as 65 and not as a letter.
    Note(fmt::format("Increase Drifter Hit Points: {}", m_TotalIncreaseDrifterPoint));
    if (const auto wanted = FindManager<GameServerWantedSystemManager>("Increase Drifter Hit Points"))
        wanted->TestGainWantedHitPoint(m_TotalIncreaseDrifterPoint);
}

void GameDebugPage::SubmitNotification() {
    Note(fmt::format("Show Notification : {}", m_NotificationMin));
    if (const auto notifications = FindManager<LocalNotificationManager>("Submit Notification"))
        notifications->SetupTestLocalNotification(m_NotificationMin);
    // Without the global UI there is no toast, and the log line above remains as feedback.
    if (const Ref<GlobalUIManager> global = GlobalUI()) {
        global->ShowView<ToastMessageView>(ToastMessageViewData{
            .message = fmt::format("Test Notification will show after {} minutes.", m_NotificationMin),
            .messageType = MessageType::Notification});
    }
}

}  // namespace NORV::Velkor
