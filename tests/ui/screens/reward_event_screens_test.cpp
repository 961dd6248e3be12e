/*
 * Checks the mystery box and falcon event texts and the falcon's animation. The time formats are
 * called directly, and the animation runs on a bare scene object stepped second by second. The
 * hours-left message is read in a running game, once for each language and screen size: the test
 * moves the event's end relative to the game clock, opens the view, compares its text and closes
 * it again.
 */
#include <gtest/gtest.h>

#include "core/data/variables.h"
#include "economy/data/reward_event_data.h"
#include "platform/base/text.h"
#include "platform/canvas/text.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "support/progression_fixture.h"
#include "ui/screens/offers/reward_event_views.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(RewardEventTimes, TheBoxShowsHoursOfTheDayAndTheFalconStopsAtZero) {
    const TimeSpan left = TimeSpan::FromHours(30) + TimeSpan::FromMinutes(7) + TimeSpan::FromSeconds(9);
    // The box has no field for days, so 30 hours show as 06H; the falcon's text shows the same
    // span as 01D and 06H.
    EXPECT_EQ(FormatMysteryBoxTime(left), "06H : 07M : 09S");
    EXPECT_EQ(FormatFalconTime(left), "01D : 06H : 07M : 09");
    // Past its end the falcon's countdown rests at zero instead of counting below it.
    EXPECT_EQ(FormatFalconTime(-TimeSpan::FromSeconds(75)), "00D : 00H : 00M : 00");
    EXPECT_EQ(FormatMysteryBoxTime(-TimeSpan::FromSeconds(75)), "00H : 00M : 00S");
}

TEST(FalconAnimation, TheFalconGlidesFirstAndThenAlternatesEveryFiveToTenSeconds) {
    const Ref<SceneObject> falcon = SceneObject::Create("Falcon");
    const Ref<FalconPoser> poser = falcon->AddComponent<FalconPoser>();
    std::vector<std::string> triggers;
    falcon->AddComponent<UiFalconVfxHandler>()->falconAnimator = poser;
    // Steps of one second are shorter than the least gap of five, so no more than one trigger
    // falls in a step. The poser gives just its latest trigger, and a longer step could miss one.
    for (int second = 0; second < 30; ++second) {
        RunSeconds(1);
        if (poser->triggerCount > static_cast<int>(triggers.size())) triggers.push_back(poser->lastTrigger);
    }
    ASSERT_GE(triggers.size(), 3u);
    // In 30 seconds, gaps of ten give three triggers and gaps of five give six.
    EXPECT_LE(triggers.size(), 6u);
    for (size_t index = 0; index < triggers.size(); ++index) {
        EXPECT_EQ(triggers[index], index % 2 == 0 ? "Glide" : "Flap") << index;
    }
    // The test has no fixture to clear the scene, so it removes its own object.
    falcon->Destroy();
}

class FalconHoursTest : public ProgressionTest, public testing::WithParamInterface<Look> {};

// The event's hours left are written in two digits at least, rounded to the nearest hour, in either language.
TEST_P(FalconHoursTest, TheHoursLeftOfTheEventAreWrittenInTwoDigits) {
    // The look is taken before the sign-in, so the game's screens open in this language and size.
    TakeLook(GetParam());
    SignIn();
    Play("wait view HomeView\nwait gone SceneLoaderView");
    const bool isArabic = std::string_view(GetParam().language) == "ar";
    const struct {
        TimeSpan left;
        const char* english;
        const char* arabic;
    } cases[] = {
        {TimeSpan::FromHours(5), "05 hours", "05 ساعات"},
        {TimeSpan::FromHours(2), "02 hours", "02 ساعة"},
        {TimeSpan::FromMinutes(47 * 60 + 30), "48 hours", "48 ساعة"},
    };
    for (const auto& [left, english, arabic] : cases) {
        MysteriousFalcon& falcon = Asset<MysteriousFalconData>()->Value();
        // Worked out again in each turn, because the game clock has moved on during the turn
        // before.
        falcon.mysteriousFalconConfig.endDate = (Asset<DateTimeVariable>()->Value() + left).Ticks();
        Play("tap Falcon\nwait view MysteriousFalconView\nexpect fits");
        const std::string shown = Scenes::FindFirst<MysteriousFalconView>()->remainingHoursText->GetText();
        // The number and its noun stay on one line.
        EXPECT_EQ(shown, LocalizedDynamic("Mysterious Falcon Message",
                                          ReplaceAll(isArabic ? arabic : english, " ", "\u00A0")));
        // The view is closed before the next turn, which then opens it with the new end date.
        Play("tap Okay\nwait gone MysteriousFalconView");
    }
}

INSTANTIATE_TEST_SUITE_P(Looks, FalconHoursTest, testing::Values(Look{1280, 720, "en"}, Look{2400, 1080, "ar"}),
                         [](const auto& info) {
                             // Gives names such as en_1280x720, since a GoogleTest name may hold
                             // just letters, digits and underscores.
                             return fmt::format("{}_{}x{}", info.param.language, info.param.width, info.param.height);
                         });

}  // namespace
}  // namespace NORV::Testing
