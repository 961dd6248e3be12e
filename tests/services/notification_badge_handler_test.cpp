/*
 * Drives a NotificationBadgeHandler through the shared NotificationBadgeData and reads the result
 * off its label: whether the dot is active and which text it has.
 */
#include "services/notifications/notification_badge_handler.h"

#include <gtest/gtest.h>

#include "platform/canvas/text.h"

namespace NORV::Velkor {
namespace {

class NotificationBadgeTest : public testing::Test {
protected:
    NotificationBadgeTest() {
        // Only the first two ask for a count; the third can light the dot but adds no number.
        data->Value() = {{"FRND_REQ_a", {.showCount = true, .notificationCount = 150}},
                         {"FRND_REQ_b", {.showCount = true}},
                         {"FRND_REQ_c", {}}};
        label = host->CreateChild("Dot")->AddComponent<Text>();
        badge = NotificationBadgeHandler::AddTo(*host, label->ObjectRef());
    }

    std::string Shown() const { return label->Object().IsActive() ? "dot " + label->GetText() : "nothing"; }

    Asset<NotificationBadgeData> data;
    Ref<SceneObject> host = SceneObject::Create("Button");
    Ref<Text> label;
    Ref<NotificationBadgeHandler> badge;
};

TEST_F(NotificationBadgeTest, APrefixCountsEntriesAndAnExactKeyShowsItsOwnCount) {
    EXPECT_EQ(Shown(), "nothing");
    badge->SetItemKey("FRND_REQ_");
    // A prefix counts the matching entries that have showCount, here a and b, and ignores the 150
    // stored in a.
    EXPECT_EQ(Shown(), "dot 2");
    data->Value().erase("FRND_REQ_b");
    // Raised after the erase, so that the badge finds one entry left.
    data->notificationBadgeVisited("FRND_REQ_b", false);
    EXPECT_EQ(Shown(), "dot 1");
    badge->SetItemKey("FRND_REQ_a");
    // The exact key shows the entry's own count, with 150 cut to 99.
    EXPECT_EQ(Shown(), "dot 99");
}

TEST_F(NotificationBadgeTest, AKeptVisitSilencesItUntilTheNextVisit) {
    badge->SetItemKey("FRND_REQ_c");
    for (const bool keep : {true, false}) {
        data->notificationBadgeVisited("FRND_REQ_c", keep);
        data->notificationReceived("FRND_REQ_c");
        EXPECT_EQ(Shown(), keep ? "nothing" : "dot ");
    }
}

}  // namespace
}  // namespace NORV::Velkor
