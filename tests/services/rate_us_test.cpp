/*
 * Checks when the game asks for a rating on entering the garage, and that the answers last. Start
 * signs in and uses up the run's first garage entry, On moves the game's date, and ReturnToGarage
 * goes through gameplay and back and reports whether a question came. The questions are caught by
 * a listener in the fixture, which also answers them in place of the screen.
 */
#include "core/base/manager.h"
#include "core/data/game_state.h"
#include "core/data/player_config.h"
#include "core/data/variables.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "platform/base/preferences.h"
#include "services/rate_us/in_app_rate_us_manager.h"
#include "support/progression_fixture.h"
#include "ui/data/ui_events.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

class RateUsTest : public ProgressionTest {
protected:
    /// Signs in as a player who finished the tutorial in an earlier run, on the given local day at noon.
    void Start(DateTime day) {
        SignIn();
        Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = true;
        On(day);
        ReturnToGarage();  // the run's first garage entry asks nothing
        // Drops whatever was asked on the way here, so that a test begins with no old question.
        questions.clear();
    }
    // Noon keeps a date well clear of midnight, where a shift of the clock could change the day.
    void On(DateTime day) { Asset<DateTimeVariable>()->SetValue(day.AddHours(12)); }
    /// Whether the return to the garage asked, and if it did, gives `answer`.
    bool ReturnToGarage(std::optional<bool> answer = std::nullopt) {
        const std::size_t before = questions.size();
        Asset<GameStateScriptableEvent>()->Raise(GameState::Gameplay);
        Asset<GameStateScriptableEvent>()->Raise(GameState::Garage);
        // The question must be raised while the state event is being handled, since nothing waits
        // for it here.
        if (questions.size() == before) return false;
        if (answer) questions.back().rateUsReviewResponse(*answer);
        return true;
    }

    Heard<ShowRateUsReviewArgs> questions{*Asset<ShowRateUsReviewEvent>()};
};

/// Local midnight of a day.
DateTime Day(int year, int month, int day) {
    // Three hours ahead of UTC, 20 December would become 21:00 UTC on the 19th; the 12 hours added
    // in On then give 09:00 UTC, which is local noon.
    return DateTime::ParseExact(fmt::format("{:02}/{:02}/{} 00:00:00", month, day, year), "MM/dd/yyyy HH:mm:ss")
        ->ToUniversalTime();
}

TEST_F(RateUsTest, LaterWaitsAWeekAndThreeAnswersEndTheQuestions) {
    Start(Day(2026, 12, 20));
    EXPECT_TRUE(ReturnToGarage(false));
    // Asked at noon but stored as midnight: only the day counts.
    EXPECT_EQ(GetManager<InAppRateUsManager>()->UserData().lastPopupShownDate, "12/20/2026 00:00:00");
    // Six days after the 20th is too early; on the 27th the week is full.
    On(Day(2026, 12, 26));
    EXPECT_FALSE(ReturnToGarage());
    On(Day(2026, 12, 27));
    EXPECT_TRUE(ReturnToGarage(false));
    On(Day(2027, 1, 10));
    EXPECT_TRUE(ReturnToGarage(false));
    // Two months have passed, but the three answers are used up.
    On(Day(2027, 3, 10));
    EXPECT_FALSE(ReturnToGarage());

    // The answers are kept across runs.
    Reopen();
    EXPECT_EQ(GetManager<InAppRateUsManager>()->UserData().gamePopupShownCount, 3);
}

TEST_F(RateUsTest, RateUsNowOpensTheReviewOnceAndForGood) {
    Start(Day(2026, 12, 20));
    const LogCapture log;
    EXPECT_TRUE(ReturnToGarage(true));
    Play("wait 0.5\ntap \"Review Submit\"");
    WaitUntil([&] { return log.Contains("Rate Us :: Android Executing 5."); });
    EXPECT_TRUE(GetManager<InAppRateUsManager>()->UserData().isNativePopupShown);
    // Far more than a week later, yet an opened review ends the questions.
    On(Day(2027, 6, 1));
    EXPECT_FALSE(ReturnToGarage());
}

TEST_F(RateUsTest, ARunThatFinishesTheTutorialNeverAsks) {
    SignIn();
    // Finishes the tutorial within this run, whereas Start only sets the flag as an earlier run
    // would have left it.
    Asset<TutorialEvents>()->AllTutorialCompleted();
    Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted = true;
    // Three visits, because the first garage entry would stay silent anyway.
    for (int visit = 0; visit < 3; ++visit) EXPECT_FALSE(ReturnToGarage());
}

TEST_F(RateUsTest, TheReviewSheetFitsEveryScreen) {
    for (const char* language : {"en", "ar"}) {
        // The shapes are 16:9, 20:9 and 4:3.
        for (const auto [width, height] : {std::pair{1920, 1080}, {2400, 1080}, {1440, 1080}}) {
            options.language = language;
            options.width = width;
            options.height = height;
            // The options take effect when a game starts, so each combination needs a new one.
            Restart();
            Play("wait view LoginView");
            // Opens the sheet directly, without the date and tutorial conditions that
            // InAppRateUsManager applies.
            InAppReview::LaunchReviewFlow({.flowId = 1});
            Play("wait 0.5\nexpect fits\ntap \"Review Not Now\"");
        }
    }
}

}  // namespace
}  // namespace NORV::Testing
