#pragma once
/// The house-ad server: the ads that the title shows of its own, for the ad units of its settings. It decides which
/// ad fills a request, what an impression earns and which files may be fetched; it counts what it served.

#include <filesystem>
#include <map>
#include <mutex>

#include "local_services/http_host.h"
#include "platform/backend_client/house_ads.h"
#include "platform/base/ordered_map.h"

namespace NORV::LocalServices {

class HouseAdService {
public:
    /// The settings and media lie under `assetsFolder`, in "ads/house_ads.json". Without that file every request
    /// goes unfilled.
    explicit HouseAdService(std::filesystem::path assetsFolder);

    void AddRoutes(HttpHost& host);

    struct Counts {
        int served = 0;
        int impressions = 0;
        int clicks = 0;
    };
    Counts Totals() const;

private:
    struct Ad {
        std::string id;
        std::vector<HouseAds::Format> formats;
        /// Relative to the assets folder.
        std::string media;
        double seconds = 5;
        OrderedMap<std::string, std::string> headline;
        OrderedMap<std::string, std::string> body;
        HouseAds::PaidValue value;
    };
    struct Serving {
        std::string adId;
        HouseAds::PaidValue value;
        bool isImpressed = false;
        /// The caller's address, as limits count it, which holds the serving's place.
        std::string address;
    };

    HttpAnswer Handle(const HttpCall& call);
    HttpAnswer Load(const HttpCall& call, const HouseAds::LoadRequest& request);
    HttpAnswer ServeMedia(const std::string& path) const;
    /// Makes room for one more serving of `address`: its own oldest goes once it holds its share, and the oldest of
    /// the address that holds the most once all places are taken.
    void MakeRoomFor(const std::string& address);

    std::filesystem::path m_AssetsFolder;
    /// Where players are asked for their consent before ads are shown.
    std::vector<std::string> m_ConsentRegions;
    std::string m_AdSourceName;
    std::vector<HouseAds::AdapterState> m_Adapters;
    OrderedMap<std::string, HouseAds::Format> m_Units;
    std::vector<Ad> m_Ads;

    /// Handlers run on the host's workers.
    mutable std::mutex m_Mutex;
    /// The latest servings by their unguessable ids, oldest first; older ones are forgotten.
    OrderedMap<std::string, Serving> m_Servings;
    /// How many of `m_Servings` each address holds.
    std::map<std::string, size_t> m_ServingsByAddress;
    OrderedMap<HouseAds::Format, size_t> m_NextAd;
    Counts m_Counts;
};

}  // namespace NORV::LocalServices
