#pragma once

// The panels of the home screen that show only while their event runs.

#include "economy/data/reward_event_data.h"
#include "economy/data/season_pass_data.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"

namespace NORV {
class UITweenPreset;
}

namespace NORV::Velkor {

/// Its component stays active; `panel` comes and goes.
class HomePanel : public Component {
public:
    Ref<UITweenPreset> panel;

    /// Reads the event's state anew.
    virtual void Refresh() = 0;
    /// The party stage clears the screen of all panels.
    void SetMadeWay(bool isMadeWay);

protected:
    void SetRunning(bool isRunning);
    /// An event that is still being tried out is for developers only.
    static bool IsReleased(GameEnvironment environment);

private:
    void Apply();

    bool m_IsRunning = false;
    bool m_IsMadeWay = false;
};

class CareerBadgeUiItem;

class HomeCareerPanel final : public HomePanel {
public:
    Ref<Text> careerText, currentProgressText;
    Ref<Image> careerProgressSlider;
    Ref<CareerBadgeUiItem> careerBadge;
    /// For a player who has a career, and for one who has yet to choose.
    Ref<SceneObject> careerProgressParent, invitation;

    void Refresh() override;

private:
    void OnCreate() override;
};

class HomeRentalPanel final : public HomePanel {
public:
    void Refresh() override;
};

class HomeSeasonPassPanel final : public HomePanel {
public:
    Ref<Text> seasonPassTier, seasonPassProgressText;
    Ref<Image> seasonPassSlider;
    Ref<SceneObject> seasonPassProgress, seasonPassCompleted, seasonPassClaimIndicator;

    void Refresh() override;

private:
    void OnCreate() override;
    void ShowTier(const SeasonPassConfig& pass, int points);

    Asset<SeasonPassData> m_SeasonPassData;
};

class HomeMysteryBoxPanel final : public HomePanel {
public:
    Ref<Text> mysteryBoxTimerTitle, mysteryBoxTimerText;

    void Refresh() override;

private:
    Routine UpdateTimer(DateTime endDate);

    RoutineHandle m_Timer;
};

class HomeFalconPanel final : public HomePanel {
public:
    Ref<Image> falconColouredImage;

    void Refresh() override;

private:
    void OnCreate() override;

    Asset<MysteriousFalconData> m_FalconData;
};

}  // namespace NORV::Velkor
