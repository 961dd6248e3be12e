#pragma once
/// The catalogue, the title data and the rules that go with them, read from the JSON files of assets/backend/.
/// Each feature has a file of its own; all of their sections are optional:
///
///     {
///       "catalog": [{"Id": "nitro-pack", "Name": "Nitro Pack", "ContentType": "Pack", "Tags": ["Rare"],
///                    "Title": {"en": "…", "ar": "…"}, "Description": {"en": "…", "ar": "…"},
///                    "Prices": {"Key": 10, "Coin": 900},      alternatives, by currency name or item id
///                    "Contents": {"nitro": 5},                makes it a bundle, unless "Type" says otherwise
///                    "Images": {"Thumbnail": "nitro.png"},    a file of assets/backend/pictures/, or an address
///                    "DisplayProperties": {}}],
///       "titleData": {"Stores": {}},                          objects of one key are merged across the files
///       "newPlayer": {"items": [{"Id": "nitro", "Amount": 5, "Collection": "default"}],
///                     "statistics": {"Level": 1}, "userData": {"Key": {}}, "readOnlyData": {"Key": {}}},
///       "statistics": {"Highest Drift Point": {"keep": "Max", "reset": "Never", "reportedByPlayers": true,
///                                              "driftPoints": true}},
///       "segments": [{"id": "everyone", "name": "Everyone"}]
///     }
///
/// `Name` (default: the id) becomes the alternate id "FriendlyId". A currency may be named in place of its id.
/// "CatalogItems" is filled in by itself.
/// Anywhere in a file, "@date+3d" is midnight of the day the database was made plus three days, as ISO text;
/// "@date-1d|dd-MM-yyyy" is such a day in a pattern of its own; "@ticks+3d" is its tick count, as a number; and
/// "@url/path" is an address of these services, completed in each answer.

#include "platform/backend_client/records.h"

#include <filesystem>
#include <unordered_map>

namespace NORV::LocalServices {

/// Stands for the services' own address in everything stored, since the port can change between starts.
inline constexpr std::string_view OwnAddress = "@url/";

struct StatisticRule {
    enum class Keep { Last, Max, Sum };
    enum class Reset { Never, Hourly, Daily, Weekly, Monthly };
    BOOST_DESCRIBE_NESTED_ENUM(Keep, Last, Max, Sum)
    BOOST_DESCRIBE_NESTED_ENUM(Reset, Never, Hourly, Daily, Weekly, Monthly)

    Keep keep = Keep::Last;
    Reset reset = Reset::Never;
    /// Only a statistic that the server bounds (`driftPoints`) may be reported: any other that a leaderboard shows
    /// would be whatever a player says.
    bool reportedByPlayers = false;
    /// Part of the score card that "Get Statistics V2" gives of any player.
    bool onScoreCard = false;
    /// Drift points that the game reports: none can have been earned faster than the drift scoring's highest rate
    /// since the last report.
    bool driftPoints = false;

    /// The period that `time` falls into; weeks start on Monday, and all of them in UTC.
    int Period(DateTime time) const;
    /// When the period that `time` falls into began; the least time for a statistic that never resets.
    DateTime PeriodStart(DateTime time) const;
};

/// A player belongs to a segment when every given bound holds.
struct SegmentRule {
    std::string id;
    std::string name;
    std::optional<int> minLevel;
    std::optional<int> maxLevel;
    std::optional<int> maxAccountAgeDays;
};

struct StartingItem {
    std::string Id;
    int Amount = 1;
    std::string Collection = DefaultCollection;
};

struct NewPlayerContent {
    std::vector<StartingItem> items;
    OrderedMap<std::string, int> statistics;
    OrderedMap<std::string, Json> userData;
    OrderedMap<std::string, Json> readOnlyData;
};

class TitleContent {
public:
    /// Throws when a file is malformed or refers to an item that no file defines.
    TitleContent(const std::filesystem::path& folder, DateTime firstDay);

    const std::vector<CatalogItem>& Catalog() const { return m_Catalog; }
    /// Null for an unknown id.
    const CatalogItem* FindItem(const std::string& id) const;
    /// Also takes the name of a currency, such as "Coin".
    const CatalogItem* FindItemOrCurrency(const std::string& idOrName) const;
    /// Refuses the call for an unknown id.
    const CatalogItem& Item(const std::string& id) const;

    /// Null JSON for an unknown key.
    const Json& Data(const std::string& key) const;
    template <class T>
    T Read(const std::string& key) const {
        return FromJsonTree<T>(Data(key));
    }
    /// Merges objects member by member, and replaces everything else. A null member removes.
    void PatchData(const std::string& key, const Json& patch);

    /// One member of the remote game settings; null JSON when absent.
    const Json& GameSetting(const std::string& name) const;
    /// Whether a list of the game settings, such as "DeveloperBackendIDList", holds the player.
    bool Lists(const std::string& listName, const std::string& playerId) const;

    /// Where the players of these services are taken to live.
    const PlayerLocation& Location() const { return m_Location; }
    const NewPlayerContent& NewPlayer() const { return m_NewPlayer; }
    const std::vector<SegmentRule>& Segments() const { return m_Segments; }
    const OrderedMap<std::string, StatisticRule>& StatisticRules() const { return m_StatisticRules; }
    /// The default rule for a statistic that no file describes.
    StatisticRule Rule(const std::string& statistic) const;

private:
    void AddFile(const Json& file, const std::filesystem::path& folder);
    void ResolveReferences();

    std::vector<CatalogItem> m_Catalog;
    std::unordered_map<std::string, std::size_t> m_IndexById;
    Json m_Data = Json::object();
    PlayerLocation m_Location;
    NewPlayerContent m_NewPlayer;
    std::vector<SegmentRule> m_Segments;
    OrderedMap<std::string, StatisticRule> m_StatisticRules;
};

}  // namespace NORV::LocalServices
