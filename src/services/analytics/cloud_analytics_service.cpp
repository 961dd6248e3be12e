/*
 * Reports events to the app analytics library, with texts in snake case and numbers widened to the
 * types it is given here. InitializeService asks for the library's dependencies; when they are
 * available, InitializeCloud turns collection on, sends the device's facts once per install and
 * logs "game_start". OnBackendLogin fills in the session and the user ids. LogEvent works on a
 * copy, so this service leaves the shared request as it was.
 */
#include "services/analytics/cloud_analytics_service.h"

#include <algorithm>

#include "backend/data/backend_events.h"
#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/base/preferences.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "platform/scene/application.h"

namespace NORV::Velkor {
namespace {

constexpr const char* BackendIdKey = "CloudBackendId";
constexpr const char* DeviceInfoSentKey = "CloudDeviceInfoSent";
constexpr const char* Tag = "[Cloud Analytics]";

const char* TrueOrFalse(bool value) {
    return value ? "true" : "false";
}

}  // namespace

void CloudAnalyticsService::InitializeService() {
    Asset<BackendLoginScriptableEvent>()->AddListener(this, &CloudAnalyticsService::OnBackendLogin);
    AppAnalytics::CheckAndFixDependencies({this, &CloudAnalyticsService::OnDependencies});
    m_Session.id = Crypto::NewGuid();
    // Until the sign-in tells, an install that has never signed in belongs to a new player.
    m_Session.isNewPlayer = Preferences::GetString(BackendIdKey).empty();
}

void CloudAnalyticsService::DestroyService() {
    Asset<BackendLoginScriptableEvent>()->RemoveListeners(this);
}

void CloudAnalyticsService::OnDependencies(AppAnalytics::DependencyStatus status) {
    m_DependencyStatus = status;
    if (status != AppAnalytics::DependencyStatus::Available) {
        Log::Error("Could not resolve all Cloud dependencies: {0}", EnumName(status));
        // Without the dependencies the set-up ends here: collection is not turned on, and neither
        // the device's facts nor "game_start" goes out.
        return;
    }
    InitializeCloud();
}

void CloudAnalyticsService::InitializeCloud() {
    AppAnalytics::SetAnalyticsCollectionEnabled(true);
    m_CloudInitialized = true;
    // The event is optional. It is raised after m_CloudInitialized is set, so a listener that
    // checks the flag finds it true.
    if (cloudInitializedEvent) (*cloudInitializedEvent)->Raise();
    // A missing key does not read as 1, so the first run sends the facts and the stored 1 keeps
    // later runs from repeating them.
    if (Preferences::GetInt(DeviceInfoSentKey) != 1) {
        SendDeviceInfo();
        Preferences::SetInt(DeviceInfoSentKey, 1);
    }
    LogEventRequest start{"game_start"};
    // This event has no parameters of its own, so CanLogEvent judges it by the lists and their
    // modes.
    LogEvent(start);
}

void CloudAnalyticsService::SendDeviceInfo() {
    const Device::Description& device = Device::Info();
    // The numbers are wrapped as int64_t, the integer type that LogEvent below uses as well. The
    // same list feeds both the library and the console line.
    const std::vector<AppAnalytics::Parameter> facts = {
        {"device_id", Device::UniqueId()},
        {"platform", device.platform == Device::Platform::Android ? "android" : "ios"},
        {"game_lenguage", Localization::IsRightToLeft() ? "Arabic" : "English"},
        {"game_version", Application::Version()},
        {"device_model", device.model},
        {"device_type", "Handheld"},
        {"operating_system", device.operatingSystem},
        {"graphics_device_id", int64_t{device.graphicsDeviceId}},
        {"graphics_device_name", device.graphicsDeviceName},
        {"graphics_memory_size", int64_t{device.graphicsMemoryMegabytes}},
        {"graphics_shader_level", int64_t{device.graphicsShaderLevel}},
        {"system_memory_size", int64_t{device.systemMemoryMegabytes}},
        {"processor_count", int64_t{device.processorCount}},
        {"processor_frequency", int64_t{device.processorMegahertz}},
        {"processor_type", device.processorType},
        {"supports_accelerometer", TrueOrFalse(device.supportsAccelerometer)},
        {"supports_gyroscope", TrueOrFalse(device.supportsGyroscope)},
        {"supports_location_service", TrueOrFalse(device.supportsLocationService)},
    };
    AppAnalytics::LogEvent("device_info", facts);

    Json listed = Json::object();
    for (const AppAnalytics::Parameter& fact : facts)
        listed[fact.name] = std::visit([](const auto& value) { return Json(value); }, fact.value);
    Log::Info(fmt::format("<b><color=green>{} event logged:[device_info]</color></b>\n", Tag) + JsonText(listed) +
              "</b></color>\n");
}

void CloudAnalyticsService::LogEvent(LogEventRequest& original) {
    if (!CanLogEvent(original)) return;
    // The common parameters are added to this copy only, so the services after this one do not
    // receive them from here.
    LogEventRequest request = original;
    AppendCommonParameters(request, m_Session);
    std::vector<AppAnalytics::Parameter> parameters;
    for (const AnalyticsParameter& parameter : request.analyticsParameters) {
        // Each value is passed on by its type: texts are converted, int becomes int64_t and float
        // becomes double. A value of another type is left out.
        if (const auto* text = std::get_if<std::string>(&parameter.value)) {
            const bool keeps = std::ranges::find(ignoreSnakeCaseConvertParameters, parameter.parameterName) !=
                               ignoreSnakeCaseConvertParameters.end();
            // The device keeps the first account's id that signed in on it.
            const std::string value = parameter.parameterName == "player_id" ? Preferences::GetString(BackendIdKey)
                                      : keeps                                ? *text
                                                                             : ConvertToSnakeCase(*text);
            parameters.push_back({parameter.parameterName, value});
        } else if (const auto* number = std::get_if<int>(&parameter.value)) {
            parameters.push_back({parameter.parameterName, int64_t{*number}});
        } else if (const auto* single = std::get_if<float>(&parameter.value)) {
            parameters.push_back({parameter.parameterName, double{*single}});
        } else if (const auto* precise = std::get_if<double>(&parameter.value)) {
            parameters.push_back({parameter.parameterName, *precise});
        }
    }
    AppAnalytics::LogEvent(request.eventName, parameters);
    // The console shows the request's own values, so its texts are not in snake case, and
    // player_id is the current login's and not the stored one.
    LogEventToConsole(Tag, request);
}

void CloudAnalyticsService::OnBackendLogin(const LoginResult& login) {
    // Only the first sign-in is stored, while the user ids below follow the current one. If A
    // signs in first and B later, events carry A as player_id and B is the library's user.
    if (Preferences::GetString(BackendIdKey).empty()) Preferences::SetString(BackendIdKey, login.PlayerId);
    if (!login.Statistics.empty()) {
        const auto vtd = std::ranges::find(login.Statistics, "VTD", &StatisticValue::Name);
        // Statistics without a "VTD" entry set the spending to 0; an empty list leaves the earlier
        // value.
        m_Session.spentCents = vtd == login.Statistics.end() ? 0 : vtd->Value;
    }
    // Replaces the guess that InitializeService made from the stored id.
    m_Session.isNewPlayer = login.NewlyCreated;
    AppAnalytics::SetCrashReporterUserId(login.PlayerId);
    AppAnalytics::SetUserId(login.PlayerId);
}

}  // namespace NORV::Velkor
