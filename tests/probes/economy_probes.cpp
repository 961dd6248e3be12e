#include <cmath>
#include <limits>

#include "core/data/player_config.h"
#include "driver/driver.h"
#include "economy/data/currency_data.h"
#include "economy/data/daily_login_data.h"
#include "economy/data/reward_event_data.h"
#include "economy/data/season_pass_data.h"
#include "economy/data/smart_offer_data.h"
#include "gameplay/career/data/career_data.h"
#include "platform/base/enum_names.h"
#include "platform/canvas/canvas.h"
#include "platform/canvas/controls.h"
#include "platform/canvas/image.h"
#include "platform/canvas/rect_transform.h"
#include "platform/canvas/scroll_view.h"
#include "platform/canvas/text.h"
#include "platform/phone/store_account.h"
#include "platform/render/texture.h"
#include "platform/scene/routine.h"
#include "platform/scene/scene.h"
#include "probes/probes.h"
#include "services/data/notification_badge_data.h"
#include "ui/framework/widgets/currency_binder.h"
#include "ui/framework/widgets/remote_picture.h"
#include "ui/framework/widgets/tab_group_handler.h"
#include "ui/screens/offers/offer_carousel.h"
#include "ui/screens/offers/offers_promo_view.h"
#include "ui/screens/offers/shop_offers.h"
#include "ui/screens/season_pass/season_pass_tier_view.h"
#include "ui/screens/season_pass/season_pass_view.h"
#include "ui/screens/spin_wheel/spin_wheel_view.h"
#include "ui/screens/store/reward_view.h"
#include "ui/screens/store/shop_packs.h"
#include "ui/screens/store/shop_view.h"

namespace NORV::Testing {

namespace {

void AddSeasonProbes(Driver& driver) {
    using namespace Velkor;
    driver.AddProbe("wheel.available", [] { return Asset<SpinWheelData>()->Value().availableSpinCount; });
    driver.AddProbe("wheel.spins_today", [] { return Asset<SpinWheelData>()->Value().currentWheelSpinCount; });
    driver.AddProbe("wheel.max_reached", [] { return Asset<SpinWheelData>()->Value().isMaxSpinReached; });
    driver.AddProbe("wheel.spinning", [] {
        const Ref<SpinWheelView> wheel = Scenes::FindFirst<SpinWheelView>();
        return wheel && wheel->IsSpinning();
    });
    // The wheel rests whole on an entry of the prize that the server drew.
    driver.AddProbe("wheel.on_prize", [] {
        const Ref<SpinWheelView> wheel = Scenes::FindFirst<SpinWheelView>();
        if (!wheel || wheel->TargetNormalizedPosition() < 0 || wheel->SpinItem().empty()) return false;
        const float steps = static_cast<float>(wheel->TotalItems());
        const float at = (1 - wheel->scrollRect->NormalizedPosition().y) * steps;
        const int shown = static_cast<int>(std::lround(at));
        const int won = static_cast<int>(std::lround((1 - wheel->TargetNormalizedPosition()) * steps));
        const auto& prizes = wheel->SpinItem();
        const std::size_t n = prizes.size();
        return std::abs(at - static_cast<float>(shown)) < 1e-2f && prizes[shown % n].itemId == prizes[won % n].itemId;
    });
    // Wheel entries whose caption repeats their title.
    driver.AddProbe("wheel.names_twice", [] {
        return static_cast<int>(std::ranges::count_if(Scenes::FindAll<SpinWheelItem>(), [](const auto& item) {
            return item->itemWinText->IsActiveAndEnabled() && item->itemWinText->GetText() == item->itemText->GetText();
        }));
    });
    driver.AddProbe("season.points",
                    [] { return Asset<SeasonPassData>()->Value().seasonPlayerConfig.currentSeasonPoints; });
    driver.AddProbe("season.unlocked_tiers", [] {
        const auto& tiers = Asset<SeasonPassData>()->GetCurrentSeasonPassConfig().tierConfigs;
        return static_cast<int>(std::ranges::count_if(tiers, [](const auto& tier) { return tier.isTierUnlocked; }));
    });
    // The number that the shown "Your tier" reads, on the tier purchase or else on the season pass screen.
    driver.AddProbe("season.tier_shown", [] {
        std::vector<Ref<Text>> shown;
        for (const Ref<SeasonPassTierHandler>& handler : Scenes::FindAll<SeasonPassTierHandler>())
            shown.push_back(handler->climeTierCount);
        for (const Ref<SeasonPassHandler>& handler : Scenes::FindAll<SeasonPassHandler>())
            shown.push_back(handler->selectedSeasonPassIndex);
        for (const Ref<Text>& text : shown) {
            if (!text || !text->IsActiveAndEnabled()) continue;
            const std::string& words = text->GetText();
            const auto digit = std::ranges::find_if(words, [](char c) { return c >= '0' && c <= '9'; });
            return digit == words.end() ? -1 : std::atoi(&*digit);
        }
        return -1;
    });
    driver.AddProbe("season.pass_owned",
                    [] { return Asset<SeasonPassData>()->GetCurrentSeasonPassConfig().isPassPurchased; });
    // The reward cells that the floating buy-tier button lies over.
    driver.AddProbe("season.cells_under_buy_tier", [] {
        int covered = 0;
        for (const Ref<FollowUIRect>& follower : Scenes::FindAll<FollowUIRect>()) {
            if (!follower->Object().IsActive() || !follower->TargetRect()) continue;
            for (const Ref<Button>& button : follower->Object().GetComponentsInChildren<Button>()) {
                const Rect over = RectTransform::Of(button->Object()).WorldRect();
                for (const Ref<SeasonPassReward>& cell : Scenes::FindAll<SeasonPassReward>()) {
                    if (cell->Object().IsActive() && RectTransform::Of(cell->Object()).WorldRect().Overlaps(over))
                        ++covered;
                }
            }
        }
        return covered;
    });
    // The tier cells of the tier purchase whose "Free" lies over their reward's picture.
    driver.AddProbe("season.free_over_pictures", [] {
        int covered = 0;
        for (const Ref<TierRewardItem>& cell : Scenes::FindAll<TierRewardItem>()) {
            if (!cell->free || !cell->reward || !cell->free->Object().IsActive()) continue;
            Ref<SceneObject> chip = cell->free->ObjectRef();
            while (chip->Parent() && chip->Name() != "Chip") chip = chip->Parent();
            if (RectTransform::Of(*chip).WorldRect().Overlaps(RectTransform::Of(cell->reward->Object()).WorldRect()))
                ++covered;
        }
        return covered;
    });
    // The group alphas of the reward cells on screen whose rewards are claimed.
    driver.AddProbe("season.claimed_alphas", [] {
        std::vector<double> alphas;
        for (const Ref<SeasonPassReward>& cell : Scenes::FindAll<SeasonPassReward>()) {
            if (cell->TierReward() && cell->TierReward()->isClaimed)
                alphas.push_back(std::round(static_cast<double>(cell->disabledCanvasGroup->Alpha()) * 100) / 100.0);
        }
        return alphas;
    });
}

/// Each reward popup shown since the game started, in turn: the amounts on its cards, and what its counters read as it
/// came and as it went. It watches every frame from the first reward on.
struct RewardPopupLog : Owner {
    struct Popup {
        std::string cards;
        std::map<Velkor::CurrencyType, int> first, last, brought;
    };

    std::vector<Popup> popups;
    RoutineHandle watch;
    bool wasOpen = false;

    void Watch() {
        using namespace Velkor;
        Ref<RewardView> open;
        for (const Ref<RewardView>& popup : Scenes::FindAll<RewardView>()) {
            if (popup->IsOpen() && popup->ViewData()) open = popup;
        }
        const bool isOpen = open != nullptr;
        if (isOpen) {
            std::map<CurrencyType, int> shown;
            for (const auto& [type, counter] : open->currencyBinders)
                shown[type] = std::atoi(counter->currencyCount->GetText().c_str());
            if (!wasOpen) popups.push_back({.first = shown});
            Popup& popup = popups.back();
            popup.last = shown;
            popup.brought = CurrenciesIn(open->ViewData()->rewardClaimedArg.rewards);
            popup.cards.clear();
            for (const Ref<RewardItem>& card : open->Items()) {
                if (!card->rewardCountParent->IsActive()) continue;
                popup.cards += (popup.cards.empty() ? "" : " | ") + card->rewardCount->GetText();
            }
        }
        wasOpen = isOpen;
    }

    /// Where a popup's counter started elsewhere than the one before it ended, or ended elsewhere than its start and
    /// what its cards bring.
    Driver::Value Breaks() const {
        Driver::Value found = Driver::Value::array();
        for (size_t i = 0; i < popups.size(); ++i) {
            for (const auto& [type, first] : popups[i].first) {
                const std::string name(EnumName(type));
                const int last = popups[i].last.at(type);
                const auto brought = popups[i].brought.find(type);
                const int expected = first + (brought != popups[i].brought.end() ? brought->second : 0);
                if (last != expected)
                    found.push_back(fmt::format("popup {} {} {} -> {} != {}", i + 1, name, first, last, expected));
                if (i > 0 && popups[i - 1].last.at(type) != first)
                    found.push_back(
                        fmt::format("popup {} {} starts {} after {}", i + 1, name, first, popups[i - 1].last.at(type)));
            }
        }
        return found;
    }
};

void AddOfferProbes(Driver& driver) {
    using namespace Velkor;
    driver.AddProbe("offers.smart",
                    [] { return static_cast<int>(Asset<SmartOfferConfigData>()->Value().availableOffers.size()); });
    driver.AddProbe("offers.smart_popups", [] {
        return static_cast<int>(Asset<SmartOfferConfigData>()->GetPendingSmartOfferPopups().size());
    });
    driver.AddProbe("falcon.points",
                    [] { return Asset<MysteriousFalconData>()->Value().playerMysteriousFalconData.currentPoints; });
    driver.AddProbe("falcon.claimed",
                    [] { return Asset<MysteriousFalconData>()->Value().playerMysteriousFalconData.isRewardClaimed; });
    // What the offers' popup tells of the promo on screen: its price and time left, empty while it shows none.
    const auto shownText = [](Ref<Text> OfferPromoItem::* part) {
        const Ref<OfferPromoItem> promo = Scenes::FindFirst<OfferPromoItem>();
        const Ref<Text> text = promo ? (*promo).*part : Ref<Text>();
        return text && text->IsActiveAndEnabled() ? text->GetText() : std::string();
    };
    driver.AddProbe("offers.popup_price", [shownText] { return shownText(&OfferPromoItem::price); });
    driver.AddProbe("offers.popup_time_left", [shownText] { return shownText(&OfferPromoItem::time); });
    // The popup's picture shows all of its sprite: contained, or in a frame of the sprite's own proportions.
    driver.AddProbe("offers.popup_picture_whole", []() -> bool {
        const Ref<OfferPromoItem> promo = Scenes::FindFirst<OfferPromoItem>();
        const Ref<Image> picture =
            promo && promo->offer ? promo->offer->Object().GetComponents<Image>().back() : Ref<Image>();
        if (!picture || !picture->GetSprite()) return false;
        if (picture->Fit() == ImageFit::Contain) return true;
        const Vector2 sprite = picture->GetSprite()->Size();
        RectTransform& frame = RectTransform::Of(picture->Object());
        return std::abs(sprite.x * frame.Height() - sprite.y * frame.Width()) <= 0.01f * sprite.x * frame.Height();
    });
    // What the store's offer cards on screen hold, card after card, as their lines of contents read.
    driver.AddProbe("offers.contents", [] {
        std::string all;
        for (const Ref<ShopOfferItem>& card : Scenes::FindAll<ShopOfferItem>()) {
            if (card->IsActiveAndEnabled() && card->contents) all += card->contents->GetText() + " | ";
        }
        return all;
    });
    // What the reward screen's cards on screen read, card after card: the name, and the amount beside it when shown.
    driver.AddProbe("rewards.cards", [] {
        std::string all;
        for (const Ref<RewardItem>& card : Scenes::FindAll<RewardItem>()) {
            if (!card->IsActiveAndEnabled()) continue;
            all += card->rewardName->GetText();
            if (card->rewardCountParent->IsActive()) all += " " + card->rewardCount->GetText();
            all += " | ";
        }
        return all;
    });
    static RewardPopupLog popupLog;
    Asset<RewardClaimedScriptableEvent>()->AddListener(&popupLog, [](const RewardClaimedArg&) {
        if (!popupLog.watch.IsRunning())
            popupLog.watch = CallRepeating(0, 0, {&popupLog, [] { popupLog.Watch(); }}, TimeKind::Real);
    });
    // The amounts on the cards of each reward popup shown since the game started, popup after popup.
    driver.AddProbe("reward.cards_shown", [] {
        Driver::Value shown = Driver::Value::array();
        for (const RewardPopupLog::Popup& popup : popupLog.popups) shown.push_back(popup.cards);
        return shown;
    });
    driver.AddProbe("reward.popups_shown", [] { return popupLog.popups.size(); });
    // Of those popups, each counter that did not go on from the one before, or did not count its cards' amount in.
    driver.AddProbe("reward.count_breaks", [] { return popupLog.Breaks(); });
    // The names on the store's offer cards on screen that "…" shortens, such as a personal offer's car.
    driver.AddProbe("offers.cut_titles", [] {
        int cut = 0;
        const auto count = [&cut](const auto& cards) {
            for (const auto& card : cards) cut += card->IsActiveAndEnabled() && card->title && card->title->IsCut();
        };
        count(Scenes::FindAll<ShopOfferItem>());
        count(Scenes::FindAll<ShopOfferRentalItem>());
        return cut;
    });
    // The offer of the home screen's carousel page in view, which turns every few seconds.
    driver.AddProbe("offers.carousel_page", []() -> Driver::Value {
        for (const Ref<OfferCarouselHandler>& carousel : Scenes::FindAll<OfferCarouselHandler>()) {
            if (!carousel->IsActiveAndEnabled()) continue;
            const int page = carousel->scrollSnap->CurrentPage();
            if (page >= 0 && page < carousel->Items().size()) return carousel->Items()[page]->UniqueId();
        }
        return nullptr;
    });
    // The pages of the home screen's carousel that show one of the player's own offers.
    driver.AddProbe("offers.smart_pages", [] {
        const auto& offers = Asset<SmartOfferConfigData>()->Value().availableOffers;
        int pages = 0;
        for (const Ref<OfferCarouselItem>& page : Scenes::FindAll<OfferCarouselItem>()) {
            pages += page->IsActiveAndEnabled() &&
                     std::ranges::find(offers, page->UniqueId(), &PlayerSmartOfferConfig::guid) != offers.end();
        }
        return pages;
    });
}

}  // namespace

void AddEconomyProbes(Driver& driver) {
    using namespace Velkor;
    AddOfferProbes(driver);
    const auto addBalance = [&](const char* name, CurrencyType type) {
        driver.AddProbe(name, [type] { return Asset<CurrencyScriptableData>()->Balance(type); });
    };
    addBalance("coins", CurrencyType::Coin);
    addBalance("keys", CurrencyType::Key);
    addBalance("decal_tokens", CurrencyType::DecalToken);
    addBalance("engine_tokens", CurrencyType::EngineToken);
    driver.AddProbe("player.level", [] { return Asset<PlayerConfigScriptableData>()->Value().currentLevel; });
    driver.AddProbe("player.xp", [] { return Asset<PlayerConfigScriptableData>()->Value().currentXp; });
    driver.AddProbe("career", [] { return EnumName(Asset<CareerData>()->GetActiveCareerType()); });
    driver.AddProbe("career.rank", [] { return Asset<CareerData>()->Progression().currentRank; });
    driver.AddProbe("career.xp", [] { return Asset<CareerData>()->Progression().rankXp; });
    // Days claimed in the calendar that shows: the first days while they run, else the week.
    driver.AddProbe("calendar.claimed", [] {
        const DailyLoginConfig& config = Asset<DailyLoginRewardScriptableData>()->Value();
        if (config.onBoardingConfig.isOnBoardingStarting)
            return static_cast<int>(std::ranges::count(config.onBoardingConfig.onBoardingItems, true,
                                                       &OnBoardingCachedRewardItem::isClaimed));
        const WeeklyRewardConfig* week = config.ActiveWeek();
        return week ? static_cast<int>(
                          std::ranges::count(week->weeklyRewards, true, &RewardCalenderCacheItem::isClaimed))
                    : 0;
    });
    driver.AddProbe("badges", [] { return Asset<NotificationBadgeData>()->Value().Keys(); });
    // The store's chosen tab; -1 while the store is closed.
    driver.AddProbe("store.tab", [] {
        const Ref<ShopView> shop = Scenes::FindFirst<ShopView>();
        return shop && shop->IsOpen() ? shop->tabGroupHandler->SelectedIndex() : -1;
    });
    // The purchases that the phone's store has charged and keeps until the back-end answers for them.
    driver.AddProbe("store.unanswered", [] { return StoreAccount::UnfinishedPurchases().size(); });
    // How much more room, in pixels, the store leaves above its packs of keys than below them, or below than above,
    // beside the card of free keys that stands the page's whole height.
    driver.AddProbe("store.key_packs_off_centre", [] {
        const Ref<SceneObject> free = Scenes::FindObject("FreeKeys");
        if (!free || !free->IsActive()) return Driver::Value();
        float top = -std::numeric_limits<float>::infinity(), foot = std::numeric_limits<float>::infinity();
        for (const Ref<ShopKeyItem>& pack : Scenes::FindAll<ShopKeyItem>()) {
            if (!pack->IsActiveAndEnabled()) continue;
            const Rect packs = RectTransform::Of(pack->Object()).WorldRect();
            top = std::max(top, packs.Max().y);
            foot = std::min(foot, packs.Min().y);
        }
        const Rect page = RectTransform::Of(*free).WorldRect();
        return Driver::Value(std::round(std::abs((page.Max().y - top) - (foot - page.Min().y))));
    });
    AddSeasonProbes(driver);
}

}  // namespace NORV::Testing
