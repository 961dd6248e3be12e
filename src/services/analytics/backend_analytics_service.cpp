/*
 * Turns each event into a telemetry record, sends it and keeps those that fail. LogEvent builds
 * the record and SendTelemetryEvent picks the route; a failed or early record goes through
 * CacheEvent into m_FailedEventsQueue and into numbered preference keys. OnGameStateChange later
 * sends the queue as one batch, and RewriteCache brings the stored copy back in line with it. The
 * keys run from 0 without a gap and m_FailedEventCounter is the next free number, because loading
 * and deleting both stop at the first missing key.
 */
#include "services/analytics/backend_analytics_service.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "platform/backend_client/backend_client.h"
#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"

namespace NORV::Velkor {
namespace {

constexpr const char* BackendIdKey = "BackendAnalyticsBackendId";
constexpr const char* CreateDateKey = "BackendAnalyticsCreateDate";
constexpr const char* CountryCodeKey = "BackendAnalyticsCountryCode";
/// The common parameters that a telemetry-key event takes from the stored preferences, by the key that holds each.
constexpr std::pair<const char*, const char*> StoredParameters[] = {
    {"player_id", BackendIdKey}, {"create_date", CreateDateKey}, {"country_code", CountryCodeKey}};

std::string FailedEventKey(int number) {
    return BackendAnalyticsService::FailedEventKeyPrefix + std::to_string(number);
}

}  // namespace

BackendAnalyticsService::BackendAnalyticsService() {
    // Every event goes out, "game_start" too, which has no parameters of its own.
    advancedSettings = true;
    // The inclusive mode is off, so CanLogEvent returns this flag for each event that
    // exclusiveEvents does not name. Without it, every event would be turned away.
    enableExclusiveEventMode = true;
}

void BackendAnalyticsService::InitializeService() {
    // This list must be filled before "game_start" is logged below, or the event would take the
    // route for signed-in players.
    m_SendEventWithTelemetryKeyEvents = {"game_start"};
    // The cache is loaded before anything is sent. A failure stores its record under
    // m_FailedEventCounter, which is 0 until now and would write over an older record.
    LoadCache();
    m_GameStateChangeEvent->AddListener(this, &BackendAnalyticsService::OnGameStateChange);
    m_Session.id = Crypto::NewGuid();
    // Until the sign-in tells, an install that has never signed in belongs to a new player.
    m_Session.isNewPlayer = Preferences::GetString(BackendIdKey).empty();
    LogEventRequest start{"game_start"};
    LogEvent(start);
}

void BackendAnalyticsService::DestroyService() {
    m_GameStateChangeEvent->RemoveListeners(this);
}

bool BackendAnalyticsService::IsSentWithTelemetryKey(const std::string& eventName) const {
    return std::ranges::find(m_SendEventWithTelemetryKeyEvents, eventName) != m_SendEventWithTelemetryKeyEvents.end();
}

// Tells whether a sign-in has been seen, and on the first call that finds one also takes over its
// data. Later calls return at once, so the session keeps the values of that first sign-in.
bool BackendAnalyticsService::BackendInitialized() {
    if (m_BackendInitialized) return true;
    const LoginResult& login = Asset<BackendPlayerScriptableData>()->Login();
    if (login.PlayerId.empty()) return false;
    m_BackendInitialized = true;

    LogEventRequest common;
    AppendCommonParameters(common, m_Session);
    for (const auto& [parameter, key] : StoredParameters) {
        // Only empty keys are filled, so the first account on this install stays the one that
        // telemetry-key events name, even if another signs in later.
        if (Preferences::GetString(key).empty()) Preferences::SetString(key, common.GetStringParameterValue(parameter));
    }
    if (!login.Statistics.empty()) {
        const auto vtd = std::ranges::find(login.Statistics, "VTD", &StatisticValue::Name);
        // A sign-in with statistics but no "VTD" entry means nothing spent; with no statistics at
        // all the old value stays.
        m_Session.spentCents = vtd == login.Statistics.end() ? 0 : vtd->Value;
    }
    m_Session.isNewPlayer = login.NewlyCreated;
    return true;
}

void BackendAnalyticsService::LogEvent(LogEventRequest& request) {
    if (!CanLogEvent(request)) return;
    const bool withTelemetryKey = IsSentWithTelemetryKey(request.eventName);
    // Read the sign-in first, so that the first event after it already carries the player's spending and kind.
    BackendInitialized();

    // Entries from this index on are the common ones, and only those may be replaced by stored
    // values below.
    const std::size_t commonStart = request.analyticsParameters.size();
    AppendCommonParameters(request, m_Session);
    TelemetryEvent record{.Namespace = Namespace, .Name = request.eventName, .Payload = Json::object()};
    for (std::size_t index = 0; index < request.analyticsParameters.size(); ++index) {
        const AnalyticsParameter& parameter = request.analyticsParameters[index];
        Json value = std::visit([](const auto& held) { return Json(held); }, parameter.value);
        if (withTelemetryKey && index >= commonStart) {
            // A telemetry-key event can go out before the sign-in, when the common values are
            // still empty or fallbacks. The stored ones from an earlier run take their place; on a
            // fresh install they are empty too.
            for (const auto& [name, key] : StoredParameters) {
                if (parameter.parameterName == name) value = Preferences::GetString(key);
            }
        }
        // The payload is keyed by name, so a common parameter replaces an event's own parameter of
        // the same name.
        record.Payload[parameter.parameterName] = std::move(value);
    }
    SendTelemetryEvent(record);
    LogEventToConsole("[Backend Analytics]", request);
}

// An event on the telemetry-key list waits for the settings and goes out with their key. Others
// are sent directly once a sign-in is known and are cached until then. Failed settings and a
// failed send end in the same onError.
void BackendAnalyticsService::SendTelemetryEvent(const TelemetryEvent& record) {
    BackendClient& client = BackendClient::Instance();
    const auto onSent = [](const EmptyResult&) { Log::Info("[Backend Analytics] Event sent successfully."); };
    // The record is captured by value, because the answer comes after the caller's record may be
    // gone.
    const auto onError = [this, record](const BackendError& error) { OnSendFailed(record, error); };
    if (IsSentWithTelemetryKey(record.Name)) {
        // The key comes with the services' settings.
        client.WithSettings({this, [this, record, onSent, onError](const BackendError* error) {
                                 if (error) return onError(*error);
                                 BackendClient& client = BackendClient::Instance();
                                 client.Send(WriteTelemetryRequest{{record}, client.Settings().TelemetryKey},
                                             {this, onSent}, {this, onError});
                             }});
    } else if (BackendInitialized()) {
        client.Send(WriteTelemetryRequest{.Events = {record}}, {this, onSent}, {this, onError});
    } else {
        Log::Info("[Backend Analytics] Not initialized, caching event [" + record.Name + "].");
        CacheEvent(record);
    }
}

void BackendAnalyticsService::OnSendFailed(const TelemetryEvent& record, const BackendError& error) {
    CacheEvent(record);
    // A phone is offline often; the event goes out again later, so this is no error of the game's.
    Log::Info("[Backend Analytics] Failed to send event, caching: " + error.Message);
}

void BackendAnalyticsService::CacheEvent(const TelemetryEvent& record) {
    m_FailedEventsQueue.push_back(record);
    if (m_FailedEventsQueue.size() > MaxFailedEvents) {
        // The 201st record pushes out the oldest. Which record belongs to which key then shifts by
        // one, so the whole store is written anew instead of adding one key.
        m_FailedEventsQueue.pop_front();
        return RewriteCache();
    }
    Preferences::SetString(FailedEventKey(m_FailedEventCounter++), ToJson(record));
    Preferences::Save();
}

void BackendAnalyticsService::LoadCache() {
    m_FailedEventsQueue.clear();
    int number = 0;
    for (; Preferences::HasKey(FailedEventKey(number)); ++number) {
        const std::string text = Preferences::GetString(FailedEventKey(number));
        // An empty entry is skipped but its number still counts, so the loop goes on to the
        // records behind it.
        if (text.empty()) continue;
        // Read as a record and nothing else; a damaged one is dropped.
        std::string error;
        if (auto record = TryFromJson<TelemetryEvent>(text, &error)) {
            m_FailedEventsQueue.push_back(std::move(*record));
        } else {
            Log::Error("[Backend Analytics] Dropping a stored event that cannot be read: " + error);
        }
    }
    // This counts the keys found, not the records read. With keys 0 to 4 and one of them damaged,
    // the queue holds four records and the next one goes to key 5, past everything stored.
    m_FailedEventCounter = number;
    while (m_FailedEventsQueue.size() > MaxFailedEvents) m_FailedEventsQueue.pop_front();
}

void BackendAnalyticsService::RewriteCache() {
    // The old keys go first: if the queue has shrunk from five records to two, keys 2 to 4 would
    // otherwise be loaded again at the next start.
    for (int number = 0; Preferences::HasKey(FailedEventKey(number)); ++number)
        Preferences::DeleteKey(FailedEventKey(number));
    int number = 0;
    for (const TelemetryEvent& record : m_FailedEventsQueue)
        Preferences::SetString(FailedEventKey(number++), ToJson(record));
    m_FailedEventCounter = number;
    Preferences::Save();
}

void BackendAnalyticsService::OnGameStateChange(GameState state) {
    // BackendInitialized comes last, as it may take over the sign-in's data and is needed only
    // when there is something to send.
    if (state != GameState::Garage || m_FailedEventsQueue.empty() || m_IsRetrying || !BackendInitialized()) return;
    m_IsRetrying = true;
    // Both callbacks share this one copy of the records, since the queue itself is emptied for
    // events that fail in the meantime.
    auto batch = std::make_shared<std::vector<TelemetryEvent>>(m_FailedEventsQueue.begin(), m_FailedEventsQueue.end());
    // Only the memory is cleared. The stored records stay, so a game closed before the answer
    // finds them again at its next start.
    m_FailedEventsQueue.clear();
    const auto onSent = [this, batch](const EmptyResult&) {
        m_IsRetrying = false;
        // The queue now holds just what failed while the batch was out. With a batch in keys 0 to
        // 2 and one new failure in key 3, only that failure remains, in key 0.
        RewriteCache();
        Log::Info("[Backend Analytics] Retried {0} events successfully.", batch->size());
    };
    const auto onError = [this, batch](const BackendError& error) {
        m_IsRetrying = false;
        m_FailedEventsQueue.insert(m_FailedEventsQueue.end(), batch->begin(), batch->end());
        while (m_FailedEventsQueue.size() > MaxFailedEvents) m_FailedEventsQueue.pop_front();
        RewriteCache();
        Log::Error("[Backend Analytics] Retry failed, re-queueing: " + error.Message);
    };
    // The batch is sent without the telemetry key, even if it holds a "game_start", because a
    // sign-in has been seen by now.
    BackendClient::Instance().Send(WriteTelemetryRequest{.Events = *batch}, {this, onSent}, {this, onError});
}

}  // namespace NORV::Velkor
