#pragma once

/// What an officer sees of a wanted chase: the alert that a drifter may be chased, the panel of the chased drifter's
/// stars and hits, the short window in which a frozen drifter may be claimed, and the summary of a catch. They decide
/// nothing: each choice goes back through the wanted system's events.

#include <map>

#include "economy/data/inventory.h"
#include "platform/render/texture.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/hud/career/processing_hold.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/chase_widgets.h"

namespace NORV {
class Icon;
}  // namespace NORV

namespace NORV::Velkor {

class WantedSystemEventCollection;

/// Lights `count` stars, or leaves the row as it is when it has fewer.
void ShowStars(StarRow& row, int count);

class PoliceWantedAlertView final : public VelkorDataView<PoliceWantedAlertViewData> {
public:
    int autoHideTimeInSec = 5;
    Ref<BaseProfileModel> drifterProfile;
    Ref<Text> drifterName, chasingPlayer;
    Ref<StarRow> selectedStars;

    void AcceptAlert();
    void RejectAlert();

    /// Seconds that it has stood.
    int WaitTime() const { return m_WaitTime; }

protected:
    void OnDataShown(const PoliceWantedAlertViewData& data) override;
    void OnViewHiding() override;

private:
    Routine AutoHide();
    void ReportPursuit(bool isAccepted, int responseTime, std::string rejectReason);
    void OnChaseAnswer(bool isAccepted);

    int m_WaitTime = 0;
    RoutineHandle m_AutoHide;
    ProcessingHold m_Spinner;
};

class DrifterChaseView final : public VelkorDataView<DrifterChaseViewData> {
public:
    Ref<BaseProfileModel> drifterProfile;
    Ref<Text> wantedPlayerNameText, starsCountText;
    Ref<Image> wantedSlider;
    Ref<StarRow> selectedStars;

protected:
    void OnDataShown(const DrifterChaseViewData& data) override;
    void OnViewHiding() override;

private:
    void Fill();
    void OnWantedHealthStatusUpdate(const WantedHealthStatusUpdateArgs& update);

    bool m_IsInitialized = false;
    DrifterChaseViewData m_Data;
};

class DrifterCapturedView final : public VelkorDataView<DrifterCapturedViewData> {
public:
    Ref<BaseProfileModel> drifterProfile;
    Ref<Text> drifterName, timerText, abilityCount, priceText;
    Ref<Image> timerSlider, priceIcon;
    Ref<SceneObject> priceToPay;
    std::map<CurrencyType, SpritePtr> currencyIcons;

    void OnAcceptBusted();
    void OnRejectBusted();

protected:
    void OnViewCreate() override;
    void OnDataShown(const DrifterCapturedViewData& data) override;
    void OnViewHiding() override;

private:
    Routine ArrestWindow();
    void OnChaseEnded(const PoliceChaseEndedArgs& end);

    uint8_t m_ArrestWindowSeconds = 0;
    /// The part of the server's window in which a tap still reaches it in time.
    double m_OfferSeconds = 0;
    uint8_t m_DrifterActorId = 0;
    bool m_IsThruCurrency = false;
    RoutineHandle m_Window;
};

class PoliceCaughtDrifterView final : public VelkorDataView<PoliceCaughtDrifterViewData> {
public:
    Ref<BaseProfileModel> policeBaseProfileModel, drifterBaseProfileModel;
    Ref<Text> title, policeName, drifterName;
    /// Between the two players: how the chase ended.
    Ref<Icon> outcomeIcon;
    Ref<CareerBadgeUiItem> policeCareerBadge, drifterCareerBadge;
    Ref<StarRow> selectedStars;
    /// The hidden row that each reward copies.
    Ref<SceneObject> rewardItem;

    void OnBack();

    size_t RewardRowCount() const { return m_RewardItems.size(); }

protected:
    void OnDataShown(const PoliceCaughtDrifterViewData& data) override;

private:
    std::vector<Ref<SceneObject>> m_RewardItems;
};

/// One row of the catch's rewards: a currency or item with its amount, or the experience.
class PoliceCaughtDrifterRewardItem final : public Component {
public:
    Ref<Text> rewardNameText, rewardAmount;
    Ref<Image> rewardIcon;
    SpritePtr xpSprite;

    void InitializeItem(const InventoryItem& item, bool isXp, int xpAmount);
};

}  // namespace NORV::Velkor
