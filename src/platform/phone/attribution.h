#pragma once

/// The phone's install-attribution client: it measures sessions, events and ad revenue for the title's attribution
/// account. On a desktop nothing leaves the machine: what it would send is appended, one JSON line each, to
/// "attribution.jsonl" in the data folder, and kept in memory for the run. Every call may come before `Start`;
/// what it records waits for the start, and for a return online, as a phone's client would.

#include <string>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/base/enum_names.h"
#include "platform/base/json.h"
#include "platform/base/ordered_map.h"

namespace NORV::Attribution {

BOOST_DEFINE_ENUM_CLASS(Environment, Sandbox, Production)
BOOST_DEFINE_ENUM_CLASS(LogLevel, Verbose, Debug, Info, Warn, Error, Assert, Suppress)

struct SessionSuccess {
    std::string attributionId;
    std::string message;
    std::string timestamp;
};

struct Config {
    std::string appToken;
    Environment environment = Environment::Sandbox;
    LogLevel logLevel = LogLevel::Info;
    /// Needed for `LogLevel::Suppress` to silence the client.
    bool allowSuppressLogLevel = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    std::string defaultTracker;
    bool coppaCompliant = false;
    bool costDataInAttribution = false;
    bool preinstallTracking = false;
    std::string preinstallFilePath;
    bool linkMe = false;
    bool playStoreKidsCompliant = false;
    Action<const SessionSuccess&> sessionSuccess;
    Action<const std::string&> sessionFailure;
};

struct Event {
    /// The six-character token that the attribution account issued for it.
    std::string token;
    OrderedMap<std::string, std::string> partnerParameters;
};

struct AdRevenue {
    std::string source;
    double revenue = 0;
    std::string currency;
    int impressionsCount = 0;
    std::string network;
    std::string unit;
    std::string placement;
};

/// One line of what would be sent: `kind` is "session", "event", "ad_revenue", "third_party_sharing",
/// "measurement_consent" or "push_token".
struct Record {
    std::string kind;
    Json body;
};

void Start(Config config);
bool IsStarted();
void IsEnabled(Action<bool> answer);

void TrackEvent(const Event& event);
void TrackAdRevenue(const AdRevenue& revenue);
/// Sharing with partners, with their options by partner and key.
void TrackThirdPartySharing(bool isEnabled,
                            const OrderedMap<std::string, OrderedMap<std::string, std::string>>& options);
void TrackMeasurementConsent(bool isAllowed);
void SetPushToken(const std::string& token);
/// Sent with every later session and event.
void AddGlobalCallbackParameter(const std::string& key, const std::string& value);
void RemoveGlobalCallbackParameter(const std::string& key);

/// While offline, records wait, and go in order once back online.
void SwitchToOfflineMode();
void SwitchBackToOnlineMode();

/// What has been sent in this run, oldest first.
const std::vector<Record>& Sent();

}  // namespace NORV::Attribution
