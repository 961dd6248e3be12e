#pragma once

/// The licence of a traffic stop, from both sides. The drifter chooses what to show: the real licence, a fake one from
/// the allowance, or a fake one bought; the officer reads it, sees "RISKY" or "NORMAL", and arrests or lets go. Both
/// count down the step's seconds by the frame; the outcome on time-out is the server's.

#include <map>

#include "economy/data/inventory.h"
#include "platform/render/texture.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/screens/hud/career/processing_hold.h"
#include "ui/screens/hud/chase/chase_views.h"

namespace NORV {
class Button;
class Image;
class LinearLayout;
class Text;
}  // namespace NORV

namespace NORV::Velkor {

class BaseProfileModel;
class CareerBadgeUiItem;

/// The parts that both sides of the licence show.
struct LicenseCard {
    Ref<Text> displayNameText, accountCreated, maxSpeed, numberOfTimesStopped, driftPts, riskStatus;
    Ref<Text> timerText;
    Ref<Image> timerSlider;
    Ref<BaseProfileModel> playerProfileModel;
    Ref<CareerBadgeUiItem> careerBadgeUiItem;
    Color normalColor, riskyColor;

    /// The four lines of the record, in the colour of the verdict.
    void ShowRisk(bool isRisky, int highestSpeed, int timesStopped, int driftPoints) const;
};

/// Counts a licence's seconds down, as CountDownSeconds does.
Routine LicenseCountdown(LicenseCard card, float durationSeconds);

class PoliceLicenseView final : public VelkorDataView<PoliceLicenseViewData> {
public:
    LicenseCard card;
    Ref<Text> displayplayerId, currencyAmountText;
    Ref<Image> currencyIcon;
    Ref<SceneObject> currencyRect, rectTimer;
    Ref<Button> dismissButton;
    /// The column that holds the licence in the middle of the screen.
    Ref<LinearLayout> placement;
    std::map<CurrencyType, SpritePtr> currencyIconMapping;

    void OnArrestDrifter();
    void OnDismissDrifter();

    bool IsPaymentRequiredForArrest() const { return m_PaymentRequiredForArrest; }

protected:
    void OnDataShown(const PoliceLicenseViewData& data) override;
    void OnViewShowOver() override;
    void OnViewHiding() override;

private:
    void OnDestroy() override;
    void FillLicense(const LicenseIdData& license);
    void ArrestOrReleaseTimerCompleted(InteractionTimerType type);
    void OnInvestigationOverForPolice();

    RoutineHandle m_TimerCoutine;
    Action<bool, bool> m_ReponseCallback;
    LicenseIdData m_LicenseIdData;
    bool m_PaymentRequiredForArrest = false;
    std::string m_ForceArrestCurrencyId;
    int m_ForceArrestAmount = 0;
    CurrencyType m_CurrencyTypeForArrest = CurrencyType::Key;
    PoliceCareerProgression* m_PoliceCareerProgression = nullptr;
    CareerProgressionPtr m_ProgressionHold;
    Action<> m_ShowAnimationOverCallback;
    bool m_IsDrifterDismissed = false;
};

class DrifterLicenseView final : public VelkorDataView<DrifterLicenseViewData> {
public:
    LicenseCard card;
    Ref<Text> availableFakeId, currencyAmount;
    Ref<Button> fakeButton, forceFakeButton;
    Ref<Image> currencyIcon;
    std::map<CurrencyType, SpritePtr> currencyIconMapping;

    void OnShowRealID();
    void OnShowFakeID();
    void OnForceShowFakeID();

protected:
    void OnDataShown(const DrifterLicenseViewData& data) override;
    void OnViewHiding() override;

private:
    void OnDestroy() override;
    void FillLicense();
    void OnShowIdTimerComplete(InteractionTimerType type);
    void OnUnfreezeDrifter();
    void OnFakeIdAnswer(bool isFakeShown);

    RoutineHandle m_TimerCoutine;
    Action<bool> m_ReponseCallback;
    DrifterCareerProgression* m_DrifterCareerProgression = nullptr;
    CareerProgressionPtr m_ProgressionHold;
    CurrencyType m_ForceFakeCurrencyType = CurrencyType::Key;
    int m_ForceFakeCurrencyAmount = 0;
    ProcessingHold m_Spinner;
};

}  // namespace NORV::Velkor
