// The marker over a speed camera: the colour of its ring, how it fades with distance, and the police's repair on it.

#include <gtest/gtest.h>

#include "gameplay/career/data/career_data.h"
#include "platform/canvas/image.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "ui/screens/hud/markers/speed_camera_ui_item.h"

namespace NORV::Velkor {
namespace {

TEST(SpeedCameraMarker, TheRingRunsFromRedThroughYellowToGreen) {
    struct Case {
        float health;
        Color color;
    };
    // Health 25 lies half-way between red at 0 and yellow at 50, so its green is 235 / 2 = 117.5
    // and its blue 4 / 2 = 2, each over 255. Health 140 must give the same colour as 100, not run
    // on past green.
    for (const Case& ring :
         {Case{0, {1, 0, 0, 1}}, Case{25, {1, 117.5f / 255, 2 / 255.f, 1}}, Case{50, {1, 235 / 255.f, 4 / 255.f, 1}},
          Case{100, {0, 1, 0, 1}}, Case{140, {0, 1, 0, 1}}}) {
        const Color color = SpeedCameraHealthColor(ring.health);
        EXPECT_NEAR(color.r, ring.color.r, 1e-5) << ring.health;
        EXPECT_NEAR(color.g, ring.color.g, 1e-5) << ring.health;
        EXPECT_NEAR(color.b, ring.color.b, 1e-5) << ring.health;
    }
}

TEST(SpeedCameraMarker, KeepsItsFarLookUntilItIsVeryClose) {
    EXPECT_LT(SpeedCameraMarkerCloseness(49, 16, 100), 1e-6);
    EXPECT_GT(SpeedCameraMarkerCloseness(17, 16, 100), 0.7f);
    // Equal second and third arguments leave no span to measure the distance against; the result
    // must still be exactly 0.
    EXPECT_EQ(SpeedCameraMarkerCloseness(50, 16, 16), 0);
}

class SpeedCameraRepairTest : public testing::Test {
protected:
    void SetUp() override {
        // The waits in the tests below are measured against these 2 seconds.
        Asset<CareerData>()->Value().gameCareerConfig.policeCareer.healDurationCamera = 2;
        m_Root = Scenes::Persistent()->CreateObject("Marker");
        marker = m_Root->AddComponent<SpeedCameraUiItem>();
        marker->healthFillImage = m_Root->CreateChild("Ring")->AddComponent<Image>();
        marker->healthAnimationImage = m_Root->CreateChild("Glow")->AddComponent<Image>();
        Testing::RunFrames();
    }

    void TearDown() override { m_Root->DestroyNow(); }

    // Tied to the marker's root object; the count goes up once for each report, so a repair that
    // reports twice shows.
    Action<> Counting() {
        return {m_Root.Get(), [this] { ++completions; }};
    }

    Ref<SpeedCameraUiItem> marker;
    int completions = 0;

private:
    Ref<SceneObject> m_Root;
};

TEST_F(SpeedCameraRepairTest, EachRepairRunsItsWholeTimeAndReportsOnce) {
    marker->StartCameraHealHealth(false, Counting());
    Testing::RunSeconds(1);
    // A second start while it runs neither restarts it nor reports twice.
    marker->StartCameraHealHealth(false, Counting());
    EXPECT_NEAR(marker->healthFillImage->FillAmount(), 0.5f, 0.05f);
    // 1 + 1.1 seconds pass the 2 of the first start. Had the second start begun anew, only 1.1
    // would have run and nothing would be reported yet.
    Testing::RunSeconds(1.1);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(marker->healthFillImage->FillAmount(), 1);

    marker->StartCameraHealHealth(false, Counting());
    Testing::RunSeconds(2.1);
    EXPECT_EQ(completions, 2);
}

TEST_F(SpeedCameraRepairTest, ACancelledRepairStartsAgainFromNothing) {
    // Cancelling with no repair under way is allowed, and an empty action will do for it.
    marker->StartCameraHealHealth(true, {});
    EXPECT_EQ(marker->healthFillImage->FillAmount(), 0);
    marker->StartCameraHealHealth(false, Counting());
    Testing::RunSeconds(1.5);
    marker->StartCameraHealHealth(true, {});
    EXPECT_EQ(marker->healthFillImage->FillAmount(), 0);
    marker->StartCameraHealHealth(false, Counting());
    // 1.5 seconds before the cancel and 1.5 after make 3, more than a whole repair. No report yet
    // means that the cancelled part was dropped; 0.6 more brings the new run to 2.1.
    Testing::RunSeconds(1.5);
    EXPECT_EQ(completions, 0);
    Testing::RunSeconds(0.6);
    EXPECT_EQ(completions, 1);
}

}  // namespace
}  // namespace NORV::Velkor
