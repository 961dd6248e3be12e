#include <gtest/gtest.h>

#include "platform/scene/scene.h"
#include "support/frames.h"
#include "ui/screens/offers/reward_event_views.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(RewardEventTimes, TheBoxShowsHoursOfTheDayAndTheFalconStopsAtZero) {
    const TimeSpan left = TimeSpan::FromHours(30) + TimeSpan::FromMinutes(7) + TimeSpan::FromSeconds(9);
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
    for (int second = 0; second < 30; ++second) {
        RunSeconds(1);
        if (poser->triggerCount > static_cast<int>(triggers.size())) triggers.push_back(poser->lastTrigger);
    }
    ASSERT_GE(triggers.size(), 3u);
    EXPECT_LE(triggers.size(), 6u);
    for (size_t index = 0; index < triggers.size(); ++index) {
        EXPECT_EQ(triggers[index], index % 2 == 0 ? "Glide" : "Flap") << index;
    }
    falcon->Destroy();
}

}  // namespace
}  // namespace NORV::Testing
