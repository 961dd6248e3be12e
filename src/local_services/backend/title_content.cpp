/*
 * Loads a folder of JSON files into one set of game content: a catalogue, title data, statistic
 * rules, player segments and what a new player starts with. Each file is parsed, has its relative
 * dates turned into real ones and is merged into what earlier files gave. References between items
 * are resolved after the last file, because an item may name one from a file not yet read. The
 * lookups then serve that merged content, handing out pointers and references into it or a null
 * value for missing data. Statistic rules also work out which reset period a time falls in.
 */
#include "local_services/backend/title_content.h"

#include "local_services/backend/refusal.h"
#include "local_services/secrets.h"
#include "platform/base/files.h"
#include "platform/base/json_record.h"
#include "platform/base/text.h"

#include <algorithm>

namespace NORV::LocalServices {

DEFINE_JSON(StatisticRule, (), (keep, reset, reportedByPlayers, onScoreCard, driftPoints));
DEFINE_JSON(SegmentRule, (), (id, name, minLevel, maxLevel, maxAccountAgeDays));
DEFINE_JSON(StartingItem, (), (Id, Amount, Collection));
DEFINE_JSON(NewPlayerContent, (), (items, statistics, userData, readOnlyData));

namespace {

// Stands in for an absent member. It is null, which iterates as empty, so callers can loop over an
// optional section without testing for it.
const Json Nothing;

// Returns a reference into `object`, so the object must outlive it. A null `object` has no members
// and gives `Nothing`, which lets calls be nested.
const Json& Member(const Json& object, const std::string& key) {
    const auto found = object.find(key);
    return found == object.end() ? Nothing : *found;
}

/// The day that "+3d" or "-1d" names.
DateTime RelativeDay(std::string_view offset, DateTime firstDay) {
    std::optional<std::int64_t> days;
    // The shortest valid form has a sign, one digit and the "d". For "+3d" the number parsed is
    // "3"; the sign is applied at the end.
    if (offset.size() > 2 && offset.ends_with('d') && (offset[0] == '+' || offset[0] == '-'))
        days = ParseInt64(offset.substr(1, offset.size() - 2));
    if (!days) throw std::runtime_error("Not an offset in days: " + std::string(offset));
    return firstDay.AddDays(static_cast<double>(offset[0] == '-' ? -*days : *days));
}

// Walks arrays and objects to their leaves and replaces marked strings in place; object keys stay
// as they are. A string that begins with a mark but has no valid offset after it throws, which
// stops the load.
void ResolveDates(Json& value, DateTime firstDay) {
    if (value.is_structured()) {
        for (Json& child : value) ResolveDates(child, firstDay);
        return;
    }
    if (!value.is_string()) return;
    constexpr std::string_view TicksMark = "@ticks";
    constexpr std::string_view DateMark = "@date";
    const std::string text = value;
    if (text.starts_with(TicksMark)) {
        // The value changes type here, from a string to a whole number of ticks.
        value = RelativeDay(text.substr(TicksMark.size()), firstDay).Ticks();
    } else if (text.starts_with(DateMark)) {
        // Without a bar the offset runs to the end of the text and the date is written as ISO
        // 8601. In "@date+3d|yyyy" the bar is at 8, so the offset is the three characters from 5
        // and the format starts at 9.
        const std::size_t bar = std::min(text.find('|'), text.size());
        const DateTime day = RelativeDay(text.substr(DateMark.size(), bar - DateMark.size()), firstDay);
        value = bar == text.size() ? day.ToIso8601() : day.ToString(text.substr(bar + 1));
    }
}

// A text may be left out altogether, but one that is present needs both "en" and "ar", or `at`
// throws.
TextMap ReadTexts(const Json& texts) {
    if (texts.is_null()) return {};
    const std::string english = texts.at("en");
    return {{"NEUTRAL", english}, {"en-US", english}, {"ar-SA", texts.at("ar")}};
}

/// `place` is a file of the picture folder, or an address.
CatalogImage ReadImage(const std::string& type, const std::string& place, const std::filesystem::path& folder) {
    CatalogImage image{.Id = place, .Tag = "Required", .Type = type, .Url = place};
    if (Contains(place, ":") || place.starts_with(OwnAddress)) return image;
    image.Url = std::string(OwnAddress) + "pictures/" + place;
    // Phones fetch a stored picture again only when its id changes.
    constexpr size_t IdLength = 16;
    // The id comes from the picture's contents, so an edited picture gets a new one under the same
    // file name. A picture that cannot be read does not stop the load; its id is the digest of
    // empty text.
    image.Id = Digest(Files::Read(folder / "pictures" / place).value_or("")).substr(0, IdLength);
    return image;
}

CatalogItem ReadItem(const Json& entry, const std::filesystem::path& folder) {
    CatalogItem item;
    item.Id = entry.at("Id");
    item.AlternateIds = {{"FriendlyId", entry.value("Name", item.Id)}};
    item.ContentType = entry.value("ContentType", "");
    const bool hasContents = entry.contains("Contents");
    // A type that is written out wins. Otherwise being a currency counts before having contents,
    // so a currency with contents is still a "currency".
    item.Type = entry.value("Type", item.ContentType == "Currency" ? "currency"
                                    : hasContents                  ? "bundle"
                                                                   : "catalogItem");
    item.Title = ReadTexts(Member(entry, "Title"));
    item.Description = ReadTexts(Member(entry, "Description"));
    item.DisplayProperties = entry.value("DisplayProperties", Json::object());
    item.Tags = entry.value("Tags", std::vector<std::string>());
    // Each currency becomes a price option of its own with a single amount, so the options are
    // alternatives and not a sum. Currencies and contents may still be names here;
    // `ResolveReferences` turns them into ids.
    for (const auto& [currency, amount] : Member(entry, "Prices").items())
        item.PriceOptions.push_back({{{currency, amount}}});
    for (const auto& [content, amount] : Member(entry, "Contents").items())
        item.ItemReferences.push_back({content, amount.get<int>()});
    for (const auto& [type, file] : Member(entry, "Images").items()) {
        item.Images.push_back(ReadImage(type, file, folder));
    }
    return item;
}

}  // namespace

// Numbers the period that holds `time`, so two times share a period exactly when their numbers are
// equal under the same rule. Numbers from different kinds of reset cannot be compared.
int StatisticRule::Period(DateTime time) const {
    constexpr int HoursPerDay = 24;
    constexpr int DaysPerWeek = 7;
    constexpr int MonthsPerYear = 12;
    // Day 0 of the tick count is a Monday.
    const auto day = static_cast<int>(time.Ticks() / TimeSpan::TicksPerDay);
    switch (reset) {
        case Reset::Hourly:
            return day * HoursPerDay + time.Hour();
        case Reset::Daily:
            return day;
        case Reset::Weekly:
            // Days 0 to 6 give week 0 and day 7 starts week 1.
            return day / DaysPerWeek;
        case Reset::Monthly:
            // Months run from 1 to 12, so the count has no gap at new year: December 2024 is 24300
            // and January 2025 is 24301.
            return time.Year() * MonthsPerYear + time.Month();
        case Reset::Never:
            break;
    }
    return 0;
}

// Must change at the same moments as `Period`. The weekly case relies on whole division dropping
// the days into the week: day 10 gives week 1, which starts on day 7.
DateTime StatisticRule::PeriodStart(DateTime time) const {
    constexpr int DaysPerWeek = 7;
    switch (reset) {
        case Reset::Hourly:
            return time.Date().AddHours(time.Hour());
        case Reset::Daily:
            return time.Date();
        case Reset::Weekly:
            // Day 0 of the tick count is a Monday.
            return DateTime(time.Ticks() / (DaysPerWeek * TimeSpan::TicksPerDay) * DaysPerWeek * TimeSpan::TicksPerDay);
        case Reset::Monthly:
            return DateTime(time.Year(), time.Month(), 1);
        case Reset::Never:
            break;
    }
    // A statistic that never resets has one period, which began at the earliest date there is.
    return DateTime::MinValue();
}

TitleContent::TitleContent(const std::filesystem::path& folder, DateTime firstDay) {
    const std::vector<std::filesystem::path> paths = Files::List(folder, ".json");
    if (paths.empty()) throw std::runtime_error("There is no catalogue or title data in " + folder.string());
    for (const std::filesystem::path& path : paths) {
        try {
            // The last argument allows comments in the files. A file that cannot be read is parsed
            // as empty text, which is a parse error and so is reported with its path below.
            Json file = Json::parse(Files::Read(path).value_or(""), nullptr, true, true);
            ResolveDates(file, firstDay);
            AddFile(file, folder);
        } catch (const std::exception& error) {
            throw std::runtime_error(path.string() + ": " + error.what());
        }
    }
    ResolveReferences();

    // Written after all files are in, so it replaces any "CatalogItems" that their title data
    // held.
    Json& ids = m_Data["CatalogItems"] = Json::array();
    for (const CatalogItem& item : m_Catalog) ids.push_back(item.Id);
}

// Merges one file into the content so far. Catalogue items, segments and starting items add up,
// while a later rule, location or starting value replaces the earlier one of the same name.
void TitleContent::AddFile(const Json& file, const std::filesystem::path& folder) {
    for (const Json& entry : Member(file, "catalog")) {
        CatalogItem item = ReadItem(entry, folder);
        // The index is the place the item takes in the push below. Positions are kept because they
        // stay valid when the vector grows, unlike pointers.
        if (!m_IndexById.emplace(item.Id, m_Catalog.size()).second)
            throw std::runtime_error("The item is defined twice: " + item.Id);
        m_Catalog.push_back(std::move(item));
    }
    // The first file to give a key stores its value whole; later ones patch it, so several files
    // can each supply part of one entry.
    for (const auto& [key, value] : Member(file, "titleData").items())
        m_Data.contains(key) ? PatchData(key, value) : void(m_Data[key] = value);
    for (const auto& [name, rule] : Member(file, "statistics").items())
        m_StatisticRules[name] = FromJsonTree<StatisticRule>(rule);
    for (const Json& segment : Member(file, "segments")) m_Segments.push_back(FromJsonTree<SegmentRule>(segment));
    if (file.contains("location")) m_Location = FromJsonTree<PlayerLocation>(file["location"]);

    const auto start = FromJsonTree<NewPlayerContent>(file.value("newPlayer", Json::object()));
    m_NewPlayer.items.insert(m_NewPlayer.items.end(), start.items.begin(), start.items.end());
    for (const auto& [name, value] : start.statistics) m_NewPlayer.statistics[name] = value;
    for (const auto& [key, value] : start.userData) m_NewPlayer.userData[key] = value;
    for (const auto& [key, value] : start.readOnlyData) m_NewPlayer.readOnlyData[key] = value;
}

// Rewrites every price, content and starting item to a catalogue id, so later code can look them
// up by id alone. An unknown reference stops the load.
void TitleContent::ResolveReferences() {
    const auto resolve = [this](std::string& reference, const std::string& user) {
        const CatalogItem* item = FindItemOrCurrency(reference);
        if (!item) throw std::runtime_error(user + " refers to an item that is not in the catalogue: " + reference);
        reference = item->Id;
    };
    for (CatalogItem& item : m_Catalog) {
        // `ReadItem` gives every option exactly one amount, so the front one is all there is.
        for (CatalogPrice& price : item.PriceOptions) resolve(price.Amounts.front().ItemId, item.Id);
        for (ItemReference& content : item.ItemReferences) resolve(content.Id, item.Id);
    }
    for (StartingItem& item : m_NewPlayer.items) resolve(item.Id, "newPlayer");
}

// The pointer leads into the catalogue and would dangle if items were added afterwards. It is null
// for an unknown id.
const CatalogItem* TitleContent::FindItem(const std::string& id) const {
    const auto found = m_IndexById.find(id);
    return found == m_IndexById.end() ? nullptr : &m_Catalog[found->second];
}

// An id takes precedence over a name. Currency names are compared without their spaces but with
// letter case, so "Blue Coins" is found as "BlueCoins".
const CatalogItem* TitleContent::FindItemOrCurrency(const std::string& idOrName) const {
    if (const CatalogItem* item = FindItem(idOrName)) return item;
    const auto currency = std::ranges::find_if(m_Catalog, [&](const CatalogItem& item) {
        std::string name = item.Name();
        std::erase(name, ' ');
        return item.ContentType == "Currency" && name == idOrName;
    });
    return currency == m_Catalog.end() ? nullptr : &*currency;
}

// For calls that cannot go on without the item: an unknown id ends the call with `ItemNotFound`,
// where `FindItem` returns null.
const CatalogItem& TitleContent::Item(const std::string& id) const {
    if (const CatalogItem* item = FindItem(id)) return *item;
    throw Refusal(BackendErrorCode::ItemNotFound, "The item is not in the catalogue");
}

const Json& TitleContent::Data(const std::string& key) const {
    return Member(m_Data, key);
}

void TitleContent::PatchData(const std::string& key, const Json& patch) {
    // A JSON merge patch: objects merge member by member, null removes a member, and arrays or
    // plain values are replaced whole. {"a":1,"b":2} patched with {"b":null,"c":3} becomes
    // {"a":1,"c":3}. A key that is not there yet is created.
    m_Data[key].merge_patch(patch);
}

const Json& TitleContent::GameSetting(const std::string& name) const {
    // If any level is missing the result is null, not an error.
    return Member(Member(Data("RemoteSettings"), "gameSettings"), name);
}

bool TitleContent::Lists(const std::string& listName, const std::string& playerId) const {
    const Json& ids = GameSetting(listName);
    // A missing list is null and iterates as empty, so nobody is on it. Entries must be strings to
    // match, as the id is compared as a JSON string.
    return std::find(ids.begin(), ids.end(), Json(playerId)) != ids.end();
}

// A statistic without a rule of its own gets a default-constructed one, so callers need not handle
// unknown names.
StatisticRule TitleContent::Rule(const std::string& statistic) const {
    const auto found = m_StatisticRules.find(statistic);
    return found == m_StatisticRules.end() ? StatisticRule() : found->second;
}

}  // namespace NORV::LocalServices
