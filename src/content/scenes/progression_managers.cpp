/*
 * Puts analytics, notifications, ads, economy, career, mission and profile managers into the
 * scene, through one Scene::Add after another. Helpers that need tuning are built and filled here
 * first, then moved into their manager through the reference that Add returns. The order of the
 * calls matters: the analytics manager and its services come before everything else, and those
 * services stand in a vector whose order decides in which state each one meets an event. Apart
 * from the scene itself, little is shared: the career manager receives two ability controllers,
 * and the tutorial manager receives its list.
 */
#include "content/scenes/progression_managers.h"

#include "economy/currency_manager.h"
#include "economy/daily_login_manager.h"
#include "economy/offers/offers_manager.h"
#include "economy/offers/runtime_offer_manager.h"
#include "economy/offers/smart_offer_manager.h"
#include "economy/reward_events/mysterious_falcon_manager.h"
#include "economy/reward_events/mystery_box_manager.h"
#include "economy/season_pass/season_pass_manager.h"
#include "economy/spin_wheel/spin_wheel_manager.h"
#include "economy/store_manager.h"
#include "gameplay/career/career_manager.h"
#include "gameplay/career/drifter_ability_controller.h"
#include "gameplay/career/mini_game_manager.h"
#include "gameplay/career/police_ability_controller.h"
#include "gameplay/missions/mission_manager.h"
#include "gameplay/tutorial/tutorial_list.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "online/challenges/challenge_win_claims.h"
#include "platform/scene/scene.h"
#include "services/ads/ad_network_service.h"
#include "services/ads/ad_reward_manager.h"
#include "services/ads/game_ads_manager.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/attribution_analytics_service.h"
#include "services/analytics/backend_analytics_service.h"
#include "services/analytics/cloud_analytics_service.h"
#include "services/notifications/local_notification_manager.h"
#include "services/notifications/notification_badge_manager.h"
#include "services/notifications/notification_manager.h"
#include "services/permissions/att_permission_manager.h"
#include "services/rate_us/in_app_rate_us_manager.h"
#include "social/profile/chat_cosmetic_manager.h"
#include "social/profile/player_profile_manager.h"
#include "social/profile/profile_badge_manager.h"
#include "social/profile/profile_look_manager.h"
#include "social/profile/profile_tag_manager.h"
#include "social/profile/social_media_link_manager.h"

namespace NORV::Velkor {

void AddProgressionManagers(Scene& scene) {
    // The reference is kept because the services are appended one by one below, after the manager
    // is already in the scene.
    const Ref<AnalyticsManager> analytics = scene.Add<AnalyticsManager>();
    // First, so that it reads the events' texts as they were raised.
    auto attribution = std::make_unique<AttributionAnalyticsService>();
    // The settings must go in before the next line: the move leaves `attribution` null.
    attribution->settings = LoadTuning<AttributionSettings>("tuning/attribution.json");
    analytics->analyticsServices.push_back(std::move(attribution));
    auto cloud = std::make_unique<CloudAnalyticsService>();
    // Every event, "game_start" too, which has no parameters of its own.
    cloud->advancedSettings = true;
    cloud->enableExclusiveEventMode = true;
    // The seven names listed here are in snake case already, so a conversion would have nothing to
    // add to them.
    cloud->ignoreSnakeCaseConvertParameters = {"device_id",        "player_id",   "session_id", "game_version",
                                               "event_time_stamp", "create_date", "item_id"};
    cloud->cloudInitializedEvent = Asset(Events::CloudInitialized);
    // The backend service that follows is third or fourth in the vector, depending on the log
    // service between them, so nothing should reach a service by a fixed index.
    analytics->analyticsServices.push_back(std::move(cloud));
    // To see the events in the log, start the game with this variable set.
    if (std::getenv("VELKOR_LOG_ANALYTICS"))
        analytics->analyticsServices.push_back(std::make_unique<NullAnalyticsService>());
    // Last, so that what it sends has the texts that the console shows.
    analytics->analyticsServices.push_back(std::make_unique<BackendAnalyticsService>());

    scene.Add<NotificationBadgeManager>();
    scene.Add<LocalNotificationManager>();
    // The service is assigned once Add has returned, so it is not there yet for anything that the
    // manager does during Add.
    scene.Add<NotificationManager>()->notificationService = std::make_unique<CloudNotificationService>();
    scene.Add<InAppRateUsManager>();
    auto ads = std::make_unique<AdNetworkService>();
    ads->adUnits = LoadTuning<AdUnitSettings>("tuning/ads.json");
    // The ad units are loaded into the service before this line gives it away; afterwards `ads` is
    // null and the service is reached through adService, under its type.
    scene.Add<GameAdsManager>()->adService[AdServiceType::AdNetwork] = std::move(ads);
    scene.Add<AdRewardManager>();
    // After the ads, which settle the consent that it waits for.
    scene.Add<ATTPermissionManager>();
    scene.Add<CurrencyManager>();
    scene.Add<StoreManager>();
    scene.Add<RuntimeOfferManager>();
    scene.Add<OffersManager>();
    scene.Add<SmartOfferManager>();
    scene.Add<MysteryBoxManager>();
    scene.Add<MysteriousFalconManager>();
    scene.Add<DailyLoginManager>();
    scene.Add<SpinWheelManager>();
    scene.Add<SeasonPassManager>();
    const Ref<CareerManager> career = scene.Add<CareerManager>();
    // Each controller sits on a scene object of its own, not on the career manager's, so the
    // manager knows them only through these two references.
    career->policeAbilityController =
        scene.CreateObject("PoliceAbilityController", false)->AddComponent<PoliceAbilityController>();
    career->drifterAbilityController =
        scene.CreateObject("DrifterAbilityController", false)->AddComponent<DrifterAbilityController>();
    scene.Add<MiniGameManager>();
    scene.Add<MissionManager>();
    scene.Add<ChallengeWinClaims>();
    // C++ leaves open whether the manager is added or the JSON is read first, but both are done
    // before LoadTutorialList runs.
    LoadTutorialList(*scene.Add<VelkorTutorialManager>(), LoadTuning<Json>("tuning/tutorials.json"));
    scene.Add<ProfileTagManager>();
    scene.Add<PlayerProfileManager>();
    scene.Add<SocialMediaLinkManager>();
    scene.Add<ProfileBadgeManager>();
    scene.Add<NameTagManager>();
    scene.Add<ChatBubbleManager>();
    scene.Add<ProfileFrameManager>();
    scene.Add<ProfileBackgroundManager>();
}

}  // namespace NORV::Velkor
