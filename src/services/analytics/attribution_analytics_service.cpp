/*
 * Starts the attribution client after a chain of consent waits and then turns a handful of game
 * events into attribution calls. InitializeService adds its listeners and launches
 * InitializeAttribution, a routine that spreads over many frames. A sign-in or push token that
 * arrives in the meantime is kept in m_BackendId or m_PushToken, and the routine hands both over
 * just before the start. Once m_IsInitialized is set, the listeners pass new values straight to
 * the client. LogEvent picks the attribution call by event name and ignores other names.
 */
#include "services/analytics/attribution_analytics_service.h"

#include "backend/data/backend_events.h"
#include "core/data/player_config.h"
#include "platform/backend_client/records.h"
#include "platform/base/json_record.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/phone/device.h"
#include "platform/phone/mobile_ads.h"
#include "services/notifications/notification_manager.h"

namespace NORV::Velkor {

DEFINE_JSON(AttributionSettings, (),
            (appToken, environment, logLevel, sendInBackground, launchDeferredDeeplink, defaultTracker, coppaCompliant,
             costDataInAttribution, preinstallTracking, preinstallFilePath, linkMe, mysteryBoxOpenedUniqueEventToken,
             onboardingCompletedUniqueEventToken, tutorialCompetedUniqueEventToken, testEventToken,
             playerLevelUniqueEventTokens),
            .ByName(&R::environment).ByName(&R::logLevel));

namespace {

constexpr const char* Tag = "[Attribution Analytics]";

const char* OneOrZero(bool value) {
    return value ? "1" : "0";
}

}  // namespace

void AttributionAnalyticsService::InitializeService() {
    // This event asset is chosen by name, so it has to be set before a listener can be added to
    // it.
    m_PushTokenReceivedEvent = Asset(Events::PushTokenReceived);
    m_BackendLoginEvent->AddListener(this, &AttributionAnalyticsService::OnBackendLogin);
    m_PushTokenReceivedEvent->AddListener(this, &AttributionAnalyticsService::OnPushTokenReceived);
    // The routine starts last, with both listeners in place, so that a sign-in or token during its
    // waits is remembered.
    StartTask(this, InitializeAttribution());
}

void AttributionAnalyticsService::DestroyService() {
    m_BackendLoginEvent->RemoveListeners(this);
    m_PushTokenReceivedEvent->RemoveListeners(this);
}

void AttributionAnalyticsService::OnBackendLogin(const LoginResult& login) {
    m_BackendId = login.PlayerId;
    // Before the start the id is only stored; InitializeAttribution registers it when the waits
    // are over. A later sign-in replaces m_BackendId and is passed on at once.
    if (m_IsInitialized) Attribution::AddGlobalCallbackParameter(DeviceIdParameter, m_BackendId);
}

void AttributionAnalyticsService::OnPushTokenReceived(const std::string& token) {
    m_PushToken = token;
    // The same split as for the sign-in: an early token waits in m_PushToken for the routine.
    if (m_IsInitialized) Attribution::SetPushToken(m_PushToken);
}

// The order matters: read the settings, wait for the ad consent, report it, wait for the tracking
// consent, hand over the stored token and id, and only then start. Each co_await gives control
// back to the game, so members may change across it.
Routine AttributionAnalyticsService::InitializeAttribution() {
    using namespace Attribution;
    // The deployment's settings are the default. A stored preference wins for the environment and
    // the log level separately, so a device can override one and keep the other.
    m_Environment = settings.environment;
    LogLevel logLevel = settings.logLevel;
    // The attribution debug page may choose others for this device.
    if (Preferences::HasKey(EnvironmentPreference))
        m_Environment = static_cast<Environment>(Preferences::GetInt(EnvironmentPreference));
    if (Preferences::HasKey(LogLevelPreference))
        logLevel = static_cast<LogLevel>(Preferences::GetInt(LogLevelPreference));
    Log::Info("[Attribution]: Start manually | Environment : {0} | Log Level : {1}", EnumName(m_Environment),
              EnumName(logLevel));

    // The config is fixed here, before the waits, but the client gets it only at Start. Later
    // changes to `settings` for these options do not reach the running client.
    Config config{.appToken = settings.appToken,
                  .environment = m_Environment,
                  .logLevel = logLevel,
                  .allowSuppressLogLevel = logLevel == LogLevel::Suppress,
                  .sendInBackground = settings.sendInBackground,
                  .launchDeferredDeeplink = settings.launchDeferredDeeplink,
                  .defaultTracker = settings.defaultTracker,
                  .coppaCompliant = settings.coppaCompliant,
                  .costDataInAttribution = settings.costDataInAttribution,
                  .preinstallTracking = settings.preinstallTracking,
                  .preinstallFilePath = settings.preinstallFilePath,
                  .linkMe = settings.linkMe,
                  .playStoreKidsCompliant = true,
                  .sessionSuccess = {this,
                                     [](const SessionSuccess& session) {
                                         Log::Info("[Attribution] Event measured at " + session.attributionId + "\t" +
                                                   session.message + "\t" + session.timestamp);
                                     }},
                  .sessionFailure = {this, [](const std::string& message) {
                                         Log::Info("[Attribution] Session measuring failed. Response: " + message);
                                     }}};
    // This calls the class's own method, not the one in the Attribution namespace: class scope is
    // searched before names brought in by the using directive. The method forwards to the client,
    // so the effect is the same.
    if (!m_BackendId.empty()) AddGlobalCallbackParameter(DeviceIdParameter, m_BackendId);

    // Nothing starts before the player has answered the ad consent.
    while (!m_PlayerConfig->Value().isConsentDone) co_await RealSeconds(PollSeconds);
    co_await RealSeconds(PollSeconds);
    co_await RealSeconds(ConsentSettleSeconds);
    // The answer is read after the settling time, so a flag written shortly after isConsentDone
    // still counts.
    const bool isConsentAllowed = m_PlayerConfig->Value().isConsentAllowed;
    Log::Info("[Attribution] Consent wait end | Consent allowed: {0}", isConsentAllowed);

    // Where no consent form is shown, nobody was asked, and personalised ads need no consent.
    const std::string eea = OneOrZero(MobileAds::Consent::IsFormAvailable());
    // With a form and a refusal, eea is "1" and both ad values are "0"; with a form and an
    // agreement, all three are "1". Without a form, eea is "0" and both ad values are "1",
    // whatever isConsentAllowed says.
    const std::string personalization = eea == "0" ? "1" : OneOrZero(isConsentAllowed);
    TrackThirdPartySharing(
        true,
        {{"partner_dma", {{"eea", eea}, {"ad_personalization", personalization}, {"ad_user_data", personalization}}}});
    Log::Info("[Attribution] Initialised with eea " + eea + ", ad_personalization " + personalization +
              ", ad_user_data " + personalization);
    // Measurement consent follows the player's flag directly. The exception for a missing form
    // applies only to the ad values above.
    TrackMeasurementConsent(isConsentAllowed);

    while (!m_PlayerConfig->Value().isATTDone) co_await RealSeconds(PollSeconds);
    co_await RealSeconds(PollSeconds);
    // This phone has no tracking prompt, so its status is known at once.
    Log::Info("[Attribution] ATT done");

    // An empty token means that none has arrived yet; OnPushTokenReceived passes it on once the
    // client is running.
    if (!m_PushToken.empty()) SetPushToken(m_PushToken);
    // A sign-in during the waits is not to be lost: the session names the player.
    if (!m_BackendId.empty()) AddGlobalCallbackParameter(DeviceIdParameter, m_BackendId);
    // The client is put online or offline before it starts, so that its first session already
    // matches the network.
    CheckConnectivity();
    Start(std::move(config));
    // From here on the listeners talk to the client themselves. No co_await lies between the
    // hand-over above and this line, so the routine does not yield while a new id or token could
    // fall between the two.
    m_IsInitialized = true;
    IsEnabled({this, [](bool isEnabled) { Log::Info("[Attribution] IsEnabled: {0}", isEnabled); }});
    Log::Info("[Attribution] Initialized");
}

// The network can change at any time and nothing here listens for that, so the mode is set anew
// before the start and before each tracked event or ad revenue.
void AttributionAnalyticsService::CheckConnectivity() {
    if (Device::Info().isNetworkReachable) {
        Log::Info("[Attribution] Internet connection is available back bo online.");
        Attribution::SwitchBackToOnlineMode();
    } else {
        Log::Info("[Attribution] Internet connection not available offline.");
        Attribution::SwitchToOfflineMode();
    }
}

// Used by LogEvent and LogTestEvent alike. Before a sign-in m_BackendId is empty, and the partner
// parameter then carries an empty text.
void AttributionAnalyticsService::TrackEvent(const std::string& token) {
    CheckConnectivity();
    // Every event names the player, under its own token.
    Attribution::TrackEvent({.token = token, .partnerParameters = {{token, m_BackendId}}});
}

// Only reads the request, so the next service gets it unchanged. Events that lead to no
// attribution call return early and leave no console line.
void AttributionAnalyticsService::LogEvent(LogEventRequest& request) {
    if (!CanLogEvent(request)) return;
    const std::string& name = request.eventName;
    if (name == "ad_impression") {
        CheckConnectivity();
        // Ad revenue goes out as a call of its own with amount and currency, so it needs no event
        // token from the settings.
        Attribution::TrackAdRevenue({.source = "ad_network",
                                     .revenue = request.GetDoubleParameterValue("value"),
                                     .currency = request.GetStringParameterValue("currency"),
                                     .impressionsCount = request.GetIntParameterValue("ad_impression_count"),
                                     .network = request.GetStringParameterValue("ad_source"),
                                     .unit = request.GetStringParameterValue("ad_unit_name"),
                                     .placement = request.GetStringParameterValue("ad_placement")});
    } else if (name == "onboarding") {
        // Only the value 1 counts as completion; any other onboarding event ends here.
        if (request.GetIntParameterValue("onboarding_completed") != 1) return;
        TrackEvent(settings.onboardingCompletedUniqueEventToken);
    } else if (name == "mystery_box_opened") {
        TrackEvent(settings.mysteryBoxOpenedUniqueEventToken);
    } else if (name == "tutorial_completed") {
        TrackEvent(settings.tutorialCompetedUniqueEventToken);
    } else if (name == "user_progression") {
        // The level comes from the player config, not from the event, so the config must already
        // hold the new level when the event is logged. Level 5 looks up the key "5", and a level
        // without an entry sends nothing.
        const std::string* token =
            settings.playerLevelUniqueEventTokens.Find(std::to_string(m_PlayerConfig->Value().currentLevel));
        if (!token) return;
        TrackEvent(*token);
    } else {
        return;
    }
    LogEventToConsole(Tag, request);
}

// Goes straight to TrackEvent, so neither the event filter nor the mapping by name applies to it.
void AttributionAnalyticsService::LogTestEvent() {
    Log::Info("[Attribution]: Logging test event.");
    TrackEvent(settings.testEventToken);
    Log::Info("[Attribution]: Test event logged.");
}

void AttributionAnalyticsService::AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
    // The namespace prefix is needed: without it the name would find this very method, which would
    // then call itself without end.
    Attribution::AddGlobalCallbackParameter(key, value);
}

void AttributionAnalyticsService::RemoveGlobalCallbackParameter(const std::string& key) {
    Attribution::RemoveGlobalCallbackParameter(key);
}

}  // namespace NORV::Velkor
