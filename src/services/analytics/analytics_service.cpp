/*
 * Supplies what the analytics services build on: a filter, a block of common parameters, a snake
 * case conversion and a console line. The common parameters mix shared player data with the
 * Session that the calling service keeps for itself. NullAnalyticsService, at the end, strings
 * these pieces together without the filter: it appends the parameters, converts the texts and logs
 * the result.
 */
#include "services/analytics/analytics_service.h"

#include <algorithm>

#include "backend/data/backend_player.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/crypto.h"
#include "platform/base/log.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "platform/scene/application.h"

namespace NORV::Velkor {
namespace {

constexpr const char* TimePattern = "yyyy-MM-dd'T'HH:mm:ss.fffffff'Z'";
constexpr const char* FallbackCountryCode = "SA";

bool Lists(const std::vector<std::string>& names, const std::string& name) {
    return std::ranges::find(names, name) != names.end();
}

}  // namespace

std::string AnalyticsService::ConvertToSnakeCase(std::string_view text) {
    std::string converted;
    bool followsLowerOrDigit = false;
    for (const char character : text) {
        const bool isUpper = character >= 'A' && character <= 'Z';
        const bool isLowerOrDigit = (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9');
        // A dropped character leaves the flag alone, so "Home View" still becomes "home_view",
        // while "home view" becomes "homeview".
        if (!isUpper && !isLowerOrDigit && character != '_') continue;
        // Only a capital right after a lower-case letter or a digit opens a new word: "XPGain"
        // gives "xpgain" and "HomeView2D" gives "home_view2_d".
        if (isUpper && followsLowerOrDigit) converted += '_';
        converted += isUpper ? static_cast<char>(character - 'A' + 'a') : character;
        followsLowerOrDigit = isLowerOrDigit;
    }
    return converted;
}

bool AnalyticsService::CanLogEvent(const LogEventRequest& request) const {
    if (!advancedSettings && !request.analyticsParameters.empty()) return true;
    // The exclusive list is asked first, so with both modes on an event named in both lists is
    // held back.
    if (enableExclusiveEventMode && Lists(exclusiveEvents, request.eventName)) return false;
    // With the inclusive mode on, only listed events pass. With it off, the exclusive mode lets
    // through everything it does not list, and with both modes off nothing that gets this far
    // passes.
    return enableInclusiveEventMode ? Lists(inclusiveEvents, request.eventName) : enableExclusiveEventMode;
}

void AnalyticsService::AppendCommonParameters(LogEventRequest& request, const Session& session) {
    const LoginResult& login = Asset<BackendPlayerScriptableData>()->Login();
    const Asset<PlayerConfigScriptableData> player;
    const Asset<CareerData> career;
    // Profile can be null and its list of locations empty, so both are checked before front() is
    // used. Without a profile the creation date becomes the present moment, and without a location
    // the country is FallbackCountryCode.
    const bool hasLocation = login.Profile && !login.Profile->Locations.empty();

    const AnalyticsParameter common[] = {
        {"device_id", Device::UniqueId()},
        {"player_id", login.PlayerId},
        {"session_id", session.id},
        {"event_time_stamp", Asset<DateTimeVariable>()->Value().ToString(TimePattern)},
        {"create_date", (login.Profile ? login.Profile->Created : DateTime::UtcNow()).ToString(TimePattern)},
        {"country_code", hasLocation ? login.Profile->Locations.front().CountryCode : FallbackCountryCode},
        {"platform", Device::Info().platform == Device::Platform::Android ? "android" : "ios"},
        {"player_vtd", session.spentCents},
        {"player_type", session.isNewPlayer ? "new" : "existing"},
        {"player_level", player->Value().currentLevel},
        {"game_lenguage", Localization::IsRightToLeft() ? "Arabic" : "English"},
        {"game_version", Application::Version()},
        {"is_developer", player->IsDeveloper() ? 1 : 0},
        {"career_type", EnumName(career->GetActiveCareerType())},
        {"career_rank", career->Progression().currentRank},
    };
    // The block goes after the event's own parameters. BackendAnalyticsService relies on this to
    // tell the two apart by index.
    request.analyticsParameters.insert(request.analyticsParameters.end(), std::begin(common), std::end(common));
}

void AnalyticsService::LogEventToConsole(std::string_view serviceTag, const LogEventRequest& request) {
    std::string line = fmt::format("<b><color=green>{} event logged:[{}]</color></b>\n", serviceTag, request.eventName);
    for (const AnalyticsParameter& parameter : request.analyticsParameters) {
        const std::string value = std::visit([](const auto& held) { return ToText(held); }, parameter.value);
        line += fmt::format("{0} : <color=orange><b>{1}</b></color>\n", parameter.parameterName, value);
    }
    Log::Info(line);
}

void NullAnalyticsService::InitializeService() {
    m_Session.id = Crypto::NewGuid();
}

void NullAnalyticsService::LogEvent(LogEventRequest& request) {
    // This changes the caller's request, so services later in the list receive the added
    // parameters and the converted texts.
    AppendCommonParameters(request, m_Session);
    for (AnalyticsParameter& parameter : request.analyticsParameters) {
        std::string* text = std::get_if<std::string>(&parameter.value);
        // Ids, dates and versions must keep their punctuation: the conversion would turn "1.2.0"
        // into "120".
        if (text && !Lists(ignoreSnakeCaseConvertParameters, parameter.parameterName))
            *text = ConvertToSnakeCase(*text);
    }
    LogEventToConsole("[Null Analytics]", request);
}

}  // namespace NORV::Velkor
