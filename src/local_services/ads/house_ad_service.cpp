/*
 * Answers a title's ad calls over HTTP from a local settings file. The constructor reads ad units,
 * ads and consent regions once; the handlers then read them without a lock. A load picks an ad in
 * turn and records a serving under a random id, which the client sends back to report an
 * impression or a click. Servings, their number per address, the rotation and the totals change
 * under one mutex, since calls may overlap. Media files are fetched through a separate route, by
 * the address that the load's answer gave.
 */
#include "local_services/ads/house_ad_service.h"

#include "local_services/secrets.h"
#include "platform/base/files.h"
#include "platform/base/log.h"

namespace NORV::LocalServices {
namespace {

using namespace HouseAds;

/// Servings that may still report an impression or a click. A game holds one ad of each format at a time, so an
/// address's share leaves room for a crowd behind one router; one caller's loads push out only his own servings, and
/// once every place is taken, those of the address that holds the most.
constexpr size_t KeptServings = 4096;
// Has to stay below KeptServings, or one address could fill every place before its own share stops
// it.
constexpr size_t KeptServingsPerAddress = 256;
/// Random bytes in a serving's id, so that nobody reports another player's serving as his.
constexpr int ServingIdBytes = 16;

HttpAnswer Failure(int status, const std::string& message) {
    return {status, Json{{"error", message}}.dump()};
}

template <class Record>
HttpAnswer Answer(const Record& record) {
    return {.body = ToJson(record)};
}

// Throws on an unknown name, which ends the service's construction, so a misspelt format shows at
// start and not as an ad that never fills.
Format FormatNamed(const Json& name) {
    const std::optional<Format> format = ParseEnum<Format>(name.get<std::string>());
    if (!format) throw std::runtime_error("ads/house_ads.json: there is no ad format " + name.dump());
    return *format;
}

// The endings are matched in lower case only, and any other ending counts as JPEG.
std::string MediaType(const std::string& path) {
    if (path.ends_with(".ogv")) return "video/ogg";
    if (path.ends_with(".png")) return "image/png";
    return "image/jpeg";
}

}  // namespace

// Without a settings file the service still stands but knows no unit, so every load is refused
// with 400 and no region requires consent. A file that lacks a required key, such as an ad's id,
// makes the constructor throw instead.
HouseAdService::HouseAdService(std::filesystem::path assetsFolder) : m_AssetsFolder(std::move(assetsFolder)) {
    const std::optional<std::string> text = Files::Read(m_AssetsFolder / "ads/house_ads.json");
    if (!text) return;
    const Json settings = ParseJson(*text);
    for (const Json& region : settings.value("consentRegions", Json::array())) m_ConsentRegions.push_back(region);
    m_AdSourceName = settings.value("adSourceName", "");
    for (const Json& adapter : settings.value("adapters", Json::array()))
        m_Adapters.push_back(
            {.Name = adapter.at("name"), .IsReady = true, .Description = adapter.value("description", "")});
    // Kept in a named variable because items() only refers to the object: called on the temporary
    // that value() returns, it could leave the loop reading a destroyed one.
    const Json units = settings.value("units", Json::object());
    for (const auto& [unit, format] : units.items()) m_Units[unit] = FormatNamed(format);
    for (const Json& entry : settings.value("ads", Json::array())) {
        Ad ad{.id = entry.at("id"), .media = entry.at("media"), .seconds = entry.value("seconds", 5.0)};
        for (const Json& format : entry.at("formats")) ad.formats.push_back(FormatNamed(format));
        for (const auto& [language, words] : entry.at("headline").items()) ad.headline[language] = words;
        for (const auto& [language, words] : entry.at("body").items()) ad.body[language] = words;
        // The value is in millionths of the currency unit: 500000 with USD is half a dollar.
        ad.value = {.ValueMicros = entry.value("valueMicros", int64_t{0}),
                    .CurrencyCode = entry.value("currency", "USD")};
        m_Ads.push_back(std::move(ad));
    }
}

// Both handlers keep a bare pointer to this service, so it has to outlive the host's use of the
// routes.
void HouseAdService::AddRoutes(HttpHost& host) {
    host.Post(Route, [this](const HttpCall& call) { return Handle(call); });
    host.Get(std::string(Route) + "media/", [this](const HttpCall& call) { return ServeMedia(call.rest); });
}

HouseAdService::Counts HouseAdService::Totals() const {
    const std::lock_guard lock(m_Mutex);
    return m_Counts;
}

HttpAnswer HouseAdService::Handle(const HttpCall& call) {
    try {
        if (call.rest == "consent") {
            const auto request = FromJson<ConsentRequest>(call.body);
            return Answer(ConsentAnswer{.IsConsentRequired = std::ranges::find(m_ConsentRegions, request.Region) !=
                                                             m_ConsentRegions.end()});
        }
        if (call.rest == "initialize") return Answer(InitializeAnswer{.Adapters = m_Adapters});
        if (call.rest == "load") return Load(call, FromJson<LoadRequest>(call.body));

        const bool isImpression = call.rest == "impression";
        if (!isImpression && call.rest != "click") return Failure(404, "There is no such operation");
        const std::string responseId = isImpression ? FromJson<ImpressionRequest>(call.body).ResponseId
                                                    : FromJson<ClickRequest>(call.body).ResponseId;
        // Held until the answer is built, because `serving` points into m_Servings and a load in
        // another call may erase that entry. The body is parsed before, so a malformed one never
        // takes the lock.
        const std::lock_guard lock(m_Mutex);
        Serving* serving = m_Servings.Find(responseId);
        if (!serving) return Failure(404, "That ad was not served, or long ago");
        // Clicks are counted each time they are reported, and need no impression first.
        if (!isImpression) {
            ++m_Counts.clicks;
            return Answer(Json::object());
        }
        // An ad earns once, however often its client reports it.
        if (serving->isImpressed) return Failure(409, "That ad has already been counted");
        // Set under the same lock as the check above, so two reports arriving together cannot both
        // earn.
        serving->isImpressed = true;
        ++m_Counts.impressions;
        return Answer(serving->value);
    } catch (const JsonError& error) {
        return Failure(400, error.what());
    }
}

// Answers 400 when the unit is unknown or its format differs from the request's, and 404 when no
// ad has the format.
HttpAnswer HouseAdService::Load(const HttpCall& call, const LoadRequest& request) {
    const Format* format = m_Units.Find(request.UnitId);
    if (!format) return Failure(400, "The ad unit " + request.UnitId + " is not the title's");
    if (*format != request.AdFormat) return Failure(400, "The ad unit " + request.UnitId + " serves another format");

    const std::lock_guard lock(m_Mutex);
    const size_t count = m_Ads.size();
    // Each format has its own place in the rotation. With three ads and `next` at 2, if ad 2 lacks
    // the format and ad 0 has it, `tried` is 1, ad 0 is served and `next` becomes (2 + 1 + 1) % 3
    // = 1. With no ads the loop never runs, so nothing is divided by zero.
    size_t& next = m_NextAd[*format];
    for (size_t tried = 0; tried < count; ++tried) {
        const Ad& ad = m_Ads[(next + tried) % count];
        if (std::ranges::find(ad.formats, *format) == ad.formats.end()) continue;
        next = (next + tried + 1) % count;

        const std::string responseId = "house-" + RandomHex(ServingIdBytes);
        // Comes before the insertion, so the new serving cannot be the one pushed out and both
        // limits still hold after it is added.
        MakeRoomFor(call.address);
        m_Servings[responseId] = {.adId = ad.id, .value = ad.value, .address = call.address};
        ++m_ServingsByAddress[call.address];
        ++m_Counts.served;
        // The headline decides the language for both texts, so they never mix two; a body missing
        // in that language is left empty.
        const std::string language = ad.headline.Find(request.Language) ? request.Language : "en";
        return Answer(LoadedAd{.ResponseId = responseId,
                               .AdId = ad.id,
                               .AdSourceName = m_AdSourceName,
                               .MediaUrl = call.baseUrl + Route + "media/" + ad.media,
                               .IsVideo = ad.media.ends_with(".ogv"),
                               .Seconds = ad.seconds,
                               .Headline = ad.headline.ValueOr(language, ""),
                               .Body = ad.body.ValueOr(language, "")});
    }
    return Failure(404, "No fill");
}

// Call with m_Mutex held. Drops at most one serving, which is enough because each load adds one:
// an address at 256 goes down to 255 and returns to 256 with the new one. Its own share is checked
// first, so an address at its limit pays for itself even when the whole table is full.
void HouseAdService::MakeRoomFor(const std::string& address) {
    const auto held = m_ServingsByAddress.find(address);
    std::string giver;
    if (held != m_ServingsByAddress.end() && held->second >= KeptServingsPerAddress) {
        giver = address;
    } else if (m_Servings.size() >= KeptServings) {
        // There is always a largest holder here, since a full table means that some address has a
        // count.
        giver =
            std::ranges::max_element(m_ServingsByAddress, {}, [](const auto& entry) { return entry.second; })->first;
    } else {
        return;
    }
    m_Servings.erase(std::ranges::find(m_Servings, giver,
                                       [](const auto& entry) -> const std::string& { return entry.second.address; }));
    // The counts must match m_Servings entry for entry. Removing a count that reaches zero keeps
    // the map from growing with every address that ever called.
    if (--m_ServingsByAddress[giver] == 0) m_ServingsByAddress.erase(giver);
}

HttpAnswer HouseAdService::ServeMedia(const std::string& path) const {
    // Only the files that an ad names, so that no path of a request reaches beyond them.
    const bool isNamed = std::ranges::any_of(m_Ads, [&](const Ad& ad) { return ad.media == path; });
    const std::optional<std::string> content = isNamed ? Files::Read(m_AssetsFolder / path) : std::nullopt;
    if (!content) return Failure(404, "There is no such ad file");
    return {.body = *content, .contentType = MediaType(path)};
}

}  // namespace NORV::LocalServices
