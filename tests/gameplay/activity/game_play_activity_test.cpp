// The records of the activity feed, as they travel between games.

#include <gtest/gtest.h>

#include "gameplay/activity/data/game_play_activity.h"
#include "platform/base/json.h"

namespace NORV::Velkor {
namespace {

TEST(GamePlayActivityTest, ADuoRecordTravelsCompactAndComesBackEqual) {
    const auto sent =
        MakeDuoIconActivity(3, CareerType::Police, 7, CareerType::Drifter, IconCollectionType::ActivityIconStopped);
    const std::string json = WriteGamePlayActivity(*sent);
    // The exact text pins both the short keys and what they carry: aI and tI hold the two actors,
    // cT a career as its number, iI the icon. Games exchange this text, so a renamed key would
    // break the reading on the other side.
    EXPECT_EQ(json, R"({"t":1,"sP":{"aI":3,"cT":1},"tP":{"tI":7,"cT":2},"iI":6})");

    // The reader picks the class by t, here 1, so the cast gives null and the test ends if another
    // kind comes back.
    const auto read = std::dynamic_pointer_cast<const GamePlayDuoIconActivity>(ReadGamePlayActivity(json));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->activityType, 1);
    EXPECT_EQ(read->sourcePlayer.actorId, 3);
    EXPECT_EQ(read->sourcePlayer.careerType, 1);
    EXPECT_EQ(read->targetPlayer.targetId, 7);
    EXPECT_EQ(read->targetPlayer.careerType, 2);
    EXPECT_EQ(read->iconId, 6);
    EXPECT_EQ(ActingActorOf(*read), 3);
}

TEST(GamePlayActivityTest, ASingleRecordLeavesItsDefaultsOut) {
    const auto sent = MakeSinglePlayerActivity(4, CareerType::None, "ATV_Drifter_Free");
    const std::string json = WriteGamePlayActivity(*sent);
    // CareerType::None is 0 and no icon was set, so cT and iI are left out; the read fills both
    // with 0 again.
    EXPECT_EQ(json, R"({"t":2,"aI":4,"lTK":"ATV_Drifter_Free"})");
    const auto read = std::dynamic_pointer_cast<const GamePlaySinglePlayerActivity>(ReadGamePlayActivity(json));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->careerType, 0);
    EXPECT_EQ(read->iconId, 0);
    EXPECT_EQ(read->localizedTextKey, "ATV_Drifter_Free");
}

TEST(GamePlayActivityTest, AnUnknownTypeFailsTheReadAndNullGivesNothing) {
    // Zero, an unused number and a missing t all fail alike, with the same reason.
    for (const char* json : {R"({"t":0,"aI":4})", R"({"t":9})", R"({"aI":4})"}) {
        try {
            ReadGamePlayActivity(json);
            ADD_FAILURE() << json;
        } catch (const JsonError& error) {
            EXPECT_EQ(error.Reason(), "Unknown value type found.") << json;
        }
    }
    // A JSON null is no failure: it gives an empty pointer without throwing.
    EXPECT_EQ(ReadGamePlayActivity("null"), nullptr);
}

}  // namespace
}  // namespace NORV::Velkor
