// The activity feed: its slots, its queue, and what it makes of records from other games.

#include <gtest/gtest.h>

#include "platform/canvas/canvas.h"
#include "platform/canvas/image.h"
#include "platform/canvas/text.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "ui/screens/hud/chase/activity_feed.h"
#include "ui/screens/hud/chase/chase_layouts.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

// Builds the feed under an inactive root and activates it only when complete. Records are raised
// on the shared event asset, the same one the feed listens to, so no network is needed.
class ActivityFeedTest : public testing::Test {
protected:
    ActivityFeedTest() {
        const Ref<SceneObject> root = SceneObject::Create("Hud", false);
        root->AddComponent<RectTransform>();
        feed = AddActivityFeed(Kit::Box(*root));
        root->SetActive(true);
    }

    static void Arrive(std::string key) {
        Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.Raise(
            MakeSinglePlayerActivity(9, CareerType::Drifter, std::move(key)));
    }
    /// The sentences on the cards that show, from the top.
    std::vector<std::string> Shown() const {
        std::vector<std::string> texts;
        // Cards stay in the scene after they leave, so only the active ones count as shown.
        for (const Ref<PlayerTextActivityUiItem>& card : Scenes::FindAll<PlayerTextActivityUiItem>())
            if (card->Object().IsActive()) texts.push_back(card->playerText->GetText());
        return texts;
    }

    Ref<GamePlayUiActivityController> feed;
    LogCapture log;
};

TEST_F(ActivityFeedTest, ASixthRecordWaitsUntilTheFirstCardHasGone) {
    for (int index = 0; index < 6; ++index) Arrive("ATV_Drifter_Free");
    RunFrames(2);
    EXPECT_EQ(feed->SlotCount(), 5);
    EXPECT_EQ(feed->QueuedCount(), 1);
    EXPECT_EQ(Shown().size(), 5);
    // The first five cards end together, but the queue takes a freed slot only a little later. At
    // 2.1 seconds the sixth record still waits; 0.2 seconds on, it shows alone.
    RunSeconds(2.1);
    EXPECT_EQ(feed->QueuedCount(), 1);
    RunSeconds(0.2);
    EXPECT_EQ(feed->QueuedCount(), 0);
    EXPECT_EQ(Shown().size(), 1);
    // Slots stay once made.
    RunSeconds(3);
    EXPECT_EQ(feed->SlotCount(), 5);
    EXPECT_TRUE(Shown().empty());
}

TEST_F(ActivityFeedTest, ARecordThatTakesAFreedSlotFirstKeepsItAndTheQueueWaits) {
    // With a single slot, the new record and the waiting one must compete for it.
    feed->maxActivityUiItems = 1;
    Arrive("ATV_Drifter_Free");
    Arrive("ATV_Drifter_Escape");
    RunSeconds(2.05);
    // The slot is free for a moment, and a new record takes it before the queue does.
    Arrive("ATV_Destroy_Cam");
    RunSeconds(0.3);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_EQ(Shown().front(), "NA smashed a speed camera");
    EXPECT_EQ(feed->QueuedCount(), 1);
    // The card that came first runs its full time before the queued record gets the slot.
    RunSeconds(2.2);
    EXPECT_EQ(Shown(), std::vector<std::string>{"NA broke out of jail"});
}

TEST_F(ActivityFeedTest, AFullQueueDropsItsOldestRecord) {
    feed->maxActivityUiItems = 1;
    feed->maxQueuedActivities = 2;
    // The first record takes the only slot and the next two fill the queue. The fourth pushes out
    // the escape, the oldest one waiting, so the smashed camera is shown next.
    for (const char* key : {"ATV_Drifter_Free", "ATV_Drifter_Escape", "ATV_Destroy_Cam", "ATV_Restore_Cam"})
        Arrive(key);
    EXPECT_EQ(feed->QueuedCount(), 2);
    RunSeconds(2.3);
    EXPECT_EQ(Shown(), std::vector<std::string>{"NA smashed a speed camera"});
}

TEST_F(ActivityFeedTest, AnIconOrCareerThatThisGameDoesNotKnowIsHidden) {
    auto duo = std::make_shared<GamePlayDuoIconActivity>();
    // Career 9 and icon 77 stand for values that this game has no picture for, as a peer might
    // send them; None has no icon either.
    duo->sourcePlayer = {3, 9};
    duo->targetPlayer = {7, int(CareerType::None)};
    duo->iconId = 77;
    Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.Raise(duo);
    RunFrames(2);
    const Ref<DuoIconActivityUiItem> card = Scenes::FindFirst<DuoIconActivityUiItem>();
    ASSERT_TRUE(card && card->Object().IsActive());
    // Asks for the icon's own flag, since the card around it is active and the icon itself must be
    // off.
    EXPECT_FALSE(card->sourceIcon->Object().IsActiveSelf());
    EXPECT_FALSE(card->targetIcon->Object().IsActiveSelf());
    EXPECT_FALSE(card->actionIcon->Object().IsActiveSelf());
    EXPECT_EQ(card->targetPlayerText->GetText(), "NA");

    duo->sourcePlayer.careerType = int(CareerType::Police);
    duo->iconId = int(IconCollectionType::ActivityIconArrest);
    // Waits until the first card has left, so that the same card is used again. Icons hidden for
    // the earlier record must come back when the new values are known.
    RunSeconds(2.1);
    Asset<GamePlayActivityEventCollection>()->OnReceiveActivityRpc.Raise(duo);
    RunFrames(2);
    EXPECT_TRUE(card->sourceIcon->Object().IsActiveSelf());
    EXPECT_TRUE(card->actionIcon->Object().IsActiveSelf());
}

}  // namespace
}  // namespace NORV::Velkor
