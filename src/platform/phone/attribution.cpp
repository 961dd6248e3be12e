/*
 * Turns each tracking call into a record, holds it while the client is not started or is offline,
 * and then writes it out as a JSON line. The track functions and `Start` go through `Queue`, which
 * stamps the body, appends it to `waiting` and calls `Flush`; `Flush` passes the records to `Send`
 * in order once a configuration is present and the client is online. `Start` and the return online
 * are the two events that release held records. All functions share one state object, whose
 * `config` also serves as the started flag.
 */
#include "platform/phone/attribution.h"

#include <system_error>
#include <utility>

#include "platform/base/crypto.h"
#include "platform/base/date_time.h"
#include "platform/base/files.h"
#include "platform/base/log.h"
#include "platform/base/main_thread.h"
#include "platform/scene/data_asset.h"

namespace NORV::Attribution {
namespace {

class AttributionState : public DataAsset {
public:
    std::optional<Config> config;
    bool isOffline = false;
    std::string attributionId;
    OrderedMap<std::string, std::string> globalParameters;
    /// Waiting for the start, or for a return online.
    std::vector<Record> waiting;
    std::vector<Record> sent;
    /// Since the file last refused a record; records are dropped from it then, said once in the log.
    bool isRefused = false;
};

AttributionState& State() {
    return DataAssets::Get<AttributionState>();
}

// Appends the record to the file, then moves it into `sent`. A refused write does not stop the
// second step, so `Sent` lists the record either way, and a record is not tried again.
void Send(Record record) {
    AttributionState& state = State();
    const Json line = {{"kind", record.kind}, {"body", record.body}};
    const std::error_code fault = Files::AppendWhole(Files::DataFolder() / "attribution.jsonl", JsonText(line) + '\n');
    if (fault && !std::exchange(state.isRefused, true))
        Log::Warning("Attribution drops its records until the phone can keep them: {0}", fault.message());
    if (!fault) state.isRefused = false;
    state.sent.push_back(std::move(record));
}

void Flush() {
    AttributionState& state = State();
    if (!state.config || state.isOffline) return;
    // The list is taken out of the state before the loop, so the loop walks a vector that nobody
    // else can append to. A moved-from vector has no guaranteed content, hence the explicit clear.
    std::vector<Record> waiting = std::move(state.waiting);
    state.waiting.clear();
    for (Record& record : waiting) Send(std::move(record));
}

// Stamps and stores a record, then tries to send it at once. When started and online, the record
// leaves `waiting` again before this returns.
void Queue(std::string kind, Json body) {
    AttributionState& state = State();
    // The global parameters are copied in at this moment, so adding or removing one later does not
    // alter a record that already waits. A body that brings its own "callback_params" keeps them.
    if (!body.contains("callback_params") && (kind == "event" || kind == "session"))
        body["callback_params"] = ToJsonTree(state.globalParameters);
    // The time is that of the call, not of the sending: an event tracked offline at 10:00 and sent
    // at 11:00 still says 10:00.
    body["created_at"] = Clock::UtcNow().ToIso8601();
    state.waiting.push_back({std::move(kind), std::move(body)});
    Flush();
}

}  // namespace

void Start(Config config) {
    AttributionState& state = State();
    // A second start changes nothing: the first configuration and its callbacks stay in force.
    if (state.config) return Log::Warning("Attribution has been started already.");
    if (config.appToken.empty()) {
        // This callback runs directly, before `Start` returns, whereas success is posted. Because
        // `config` is still unset, a later start with a token can succeed.
        config.sessionFailure("The configuration has no app token.");
        return;
    }
    // This must come before the session is queued, because `Flush` sends nothing without a
    // configuration.
    state.config = std::move(config);
    // The first session names this installation for good.
    const Files::Path idFile = Files::DataFolder() / "attribution_id";
    // A missing, unreadable or empty file all give an empty id, which leads to a new one below.
    state.attributionId = Files::Read(idFile).value_or("");
    if (state.attributionId.empty()) {
        state.attributionId = Crypto::NewGuid();
        try {
            Files::WriteAtomically(idFile, state.attributionId);
        } catch (const std::system_error& fault) {
            // A full disk costs this session its name for good, not the session itself: a later start names it.
            Log::Warning("The installation's attribution id is not kept: {}", fault.what());
        }
    }
    // The session joins the end of `waiting`. With two events tracked before the start, the order
    // sent is event, event, session.
    Queue("session", {{"app_token", state.config->appToken},
                      {"environment", EnumName(state.config->environment)},
                      {"attribution_id", state.attributionId}});
    const SessionSuccess success{
        .attributionId = state.attributionId, .message = "Session tracked", .timestamp = Clock::UtcNow().ToIso8601()};
    // The message is posted so that the caller has returned from `Start` before it hears of
    // success. The callback is looked up in the state when the post runs; only `success` is
    // captured.
    MainThread::Post({&state, [success] {
                          if (State().config) State().config->sessionSuccess(success);
                      }});
}

bool IsStarted() {
    return State().config.has_value();
}

void IsEnabled(Action<bool> answer) {
    // The answer is settled here, so a start between this call and the posted reply does not
    // change it.
    const bool isEnabled = IsStarted();
    MainThread::Post({&State(), [answer, isEnabled] { answer(isEnabled); }});
}

void TrackEvent(const Event& event) {
    if (event.token.empty()) return Log::Warning("Attribution: an event needs its token.");
    Queue("event", {{"token", event.token}, {"partner_params", ToJsonTree(event.partnerParameters)}});
}

void TrackAdRevenue(const AdRevenue& revenue) {
    Queue("ad_revenue", {{"source", revenue.source},
                         {"revenue", revenue.revenue},
                         {"currency", revenue.currency},
                         {"impressions_count", revenue.impressionsCount},
                         {"network", revenue.network},
                         {"unit", revenue.unit},
                         {"placement", revenue.placement}});
}

void TrackThirdPartySharing(bool isEnabled,
                            const OrderedMap<std::string, OrderedMap<std::string, std::string>>& options) {
    Queue("third_party_sharing", {{"enabled", isEnabled}, {"granular_options", ToJsonTree(options)}});
}

void TrackMeasurementConsent(bool isAllowed) {
    Queue("measurement_consent", {{"allowed", isAllowed}});
}

void SetPushToken(const std::string& token) {
    // The token lets anyone push to this player: it stays out of the log, and only its fingerprint is kept.
    Queue("push_token", {{"token_digest", Crypto::ToBase64(Crypto::Sha256(token))}});
}

void AddGlobalCallbackParameter(const std::string& key, const std::string& value) {
    // A repeated key replaces the earlier value.
    State().globalParameters[key] = value;
}

void RemoveGlobalCallbackParameter(const std::string& key) {
    State().globalParameters.erase(key);
}

void SwitchToOfflineMode() {
    State().isOffline = true;
}

void SwitchBackToOnlineMode() {
    // The flag has to change before the flush, which returns early while offline.
    State().isOffline = false;
    Flush();
}

const std::vector<Record>& Sent() {
    return State().sent;
}

}  // namespace NORV::Attribution
