// The course's gates and screen, and the world's labels they are drawn with.

#include <gtest/gtest.h>

#include "gameplay/missions/data/challenge_mode.h"
#include "gameplay/missions/data/challenge_mode_data.h"
#include "platform/localization/localization.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "ui/screens/hud/challenge/challenge_world_props.h"
#include "world/props/world_label.h"

namespace NORV::Velkor {
namespace {

/// The smallest box around the pixels that the text covers more than half.
struct Inked {
    // The two lower edges start far beyond any coordinate of these panels and the two upper ones
    // at -1, so the first inked pixel sets all four. If no pixel counts, right stays -1, which the
    // tests read as "nothing written".
    int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
};

// Walks the panel pixel by pixel and widens the box around each one that counts. The edges are
// pixel indices, both ends included, and a larger y counts as higher.
Inked InkOf(const Bitmap& panel, Color32 plate) {
    Inked inked;
    for (int y = 0; y < panel.height; ++y) {
        for (int x = 0; x < panel.width; ++x) {
            const Color32 pixel = panel.At(x, y);
            // The red channel alone is enough because the tests put white text on a black plate. A
            // red of 127 is passed over and one of 128 is taken as ink.
            if (std::abs(int(pixel.r) - int(plate.r)) < 128) continue;
            inked = {std::min(inked.left, x), std::min(inked.bottom, y), std::max(inked.right, x),
                     std::max(inked.top, y)};
        }
    }
    return inked;
}

// The panel is 4 by 1 metres at 100 pixels a metre, so 400 by 100. Paddings of 20 and 10 leave the
// ink 20 to 380 across and 10 to 90 upwards.
TEST(WorldLabel, FitsTheTextInsideItsPaddingShrinkingOnlyWhatIsTooLong) {
    const WorldLabelLook look{.textColor = Color::Hex(0xFFFFFF),
                              .plateColor = Color::Hex(0x000000),
                              .paddingPixels = {20, 10},
                              .pixelsPerMetre = 100};
    const Color32 black{0, 0, 0, 255};
    for (const char* text : {"Rashid", "Abdulrahman Al-Mutairi of the long name", "راشد العتيبي"}) {
        SCOPED_TRACE(text);
        const Bitmap panel = WorldLabel::Paint(text, {4, 1}, look);
        ASSERT_EQ(panel.width, 400);
        ASSERT_EQ(panel.height, 100);
        const Inked ink = InkOf(panel, black);
        // This has to stop the test: the untouched box, with left at 1 << 20 and right at -1,
        // would meet all four bounds below without a single letter drawn.
        ASSERT_GE(ink.right, 0) << "nothing was written";
        EXPECT_GE(ink.left, 20);
        EXPECT_LE(ink.right, 380);
        EXPECT_GE(ink.bottom, 10);
        EXPECT_LE(ink.top, 90);
    }
    // A short word keeps its size rather than being blown up to the box.
    const Inked short_ = InkOf(WorldLabel::Paint("Go", {4, 1}, look), black);
    // The paddings leave 360 pixels of width, so a word stretched towards them would go well past
    // this third of it.
    EXPECT_LT(short_.right - short_.left, 120);

    const Bitmap bare = WorldLabel::Paint("", {2, 1}, look);
    EXPECT_EQ(InkOf(bare, black).right, -1) << "an empty label is its plate";
    // A box without width gives an empty bitmap instead of a failure.
    EXPECT_TRUE(WorldLabel::Paint("Rashid", {0, 1}, look).IsEmpty());
}

class ChallengeWorldPropsTest : public testing::Test {
protected:
    Ref<WorldLabel> Label(const std::string& name) const { return root->CreateChild(name)->AddComponent<WorldLabel>(); }

    // Must stay declared before the challenge, whose initializer already creates a child of it;
    // members are initialised in the order they are declared.
    Ref<SceneObject> root = SceneObject::Create("Course");
    Ref<ChallengeMode> challenge = root->CreateChild("Slot")->AddComponent<ChallengeMode>();
};

// Index 0 of the names and cars is the player's own side and index 1 the opponent's. The same gate
// is initialised twice, so the second call must replace what the first one wrote.
TEST_F(ChallengeWorldPropsTest, AGateNamesEachDriverWithHisCarOnHisOwnSide) {
    const Ref<ChallengeGateProp> gate = root->CreateChild("Gate")->AddComponent<ChallengeGateProp>();
    gate->startFinishText = Label("Word");
    gate->playerNames = {Label("Own"), Label("Other")};
    gate->playerCars = {Label("OwnCar"), Label("OtherCar")};

    // Without participants only the word shows.
    gate->Initialize(*challenge);
    // The test has not touched isStartGate yet, so this also holds the default: a gate is a start
    // gate until told otherwise.
    EXPECT_EQ(gate->startFinishText->GetText(), Localized("Start"));
    EXPECT_EQ(gate->playerNames[0]->GetText(), "");

    ChallengeParticipantsData sides{.ownCarName = "Nasma GT", .opponentCarName = "Hisn R"};
    sides.ownUserModel = {.userId = "amal", .playerName = "Amal"};
    sides.opponentUserModel = {.userId = "badr", .playerName = "Badr"};
    challenge->challengeParticipantsData = sides;
    gate->isStartGate = false;
    gate->Initialize(*challenge);
    EXPECT_EQ(gate->startFinishText->GetText(), Localized("Finish"));
    EXPECT_EQ(gate->playerNames[0]->GetText(), "Amal");
    EXPECT_EQ(gate->playerNames[1]->GetText(), "Badr");
    EXPECT_EQ(gate->playerCars[0]->GetText(), "Nasma GT");
    EXPECT_EQ(gate->playerCars[1]->GetText(), "Hisn R");
}

TEST_F(ChallengeWorldPropsTest, ACourseThatStandsBeforeItsPlayersAreKnownNamesThemOnceTheyAre) {
    // The course stays switched off until SetActive below, so that the controller starts with its
    // slot, its gate and the challenge map already in place.
    const Ref<SceneObject> course = root->CreateChild("Props", false);
    const Ref<ChallengePropsController> props = course->AddComponent<ChallengePropsController>();
    props->slotId = 7;
    const Ref<ChallengeGateProp> gate = course->AddComponent<ChallengeGateProp>();
    gate->playerNames = {Label("Own"), Label("Other")};
    props->m_ChallengeProps = {gate};
    // The key 7 is the slotId given above; it is how the controller finds this challenge.
    Asset<ChallengeModeData>()->SetChallengeModesMap({{7, challenge}});
    course->SetActive(true);
    Testing::RunFrames(2);
    EXPECT_EQ(gate->playerNames[0]->GetText(), "");

    // First as the room tells everybody, the challenger first; then as the manager fills it, the own side first.
    ChallengeParticipantsData sides;
    sides.ownUserModel = {.userId = "badr", .playerName = "Badr"};
    sides.opponentUserModel = {.userId = "amal", .playerName = "Amal"};
    challenge->challengeParticipantsData = sides;
    Testing::RunFrames(1);
    EXPECT_EQ(gate->playerNames[0]->GetText(), "Badr");
    // Only the two players change places in a record that is already filled. A controller that
    // stopped looking after the first names would keep Badr on the own side.
    std::swap(sides.ownUserModel, sides.opponentUserModel);
    challenge->challengeParticipantsData = sides;
    Testing::RunFrames(1);
    EXPECT_EQ(gate->playerNames[0]->GetText(), "Amal");
    EXPECT_EQ(gate->playerNames[1]->GetText(), "Badr");
    // The results clear the record; the gate keeps the names to the end.
    challenge->challengeParticipantsData.reset();
    Testing::RunFrames(1);
    EXPECT_EQ(gate->playerNames[0]->GetText(), "Amal");
    // The map lives in a shared asset, so it is emptied lest this test's challenge stay listed
    // under slot 7 for whatever runs next.
    Asset<ChallengeModeData>()->SetChallengeModesMap({});
}

// A limit of 150 seconds reads 02:30. Until a remaining time is set, UpdateData goes on showing
// the whole limit.
TEST_F(ChallengeWorldPropsTest, TheScreenShowsTheWholeTimeUntilTheClockRunsAndThenWhatIsLeft) {
    const Ref<ChallengeTimerScreenProp> screen = root->CreateChild("Screen")->AddComponent<ChallengeTimerScreenProp>();
    screen->timerText = Label("Clock");
    challenge->challengeMaxTime = 150;
    screen->Initialize(*challenge);
    EXPECT_EQ(screen->timerText->GetText(), "02:30");
    screen->UpdateData(*challenge);
    EXPECT_EQ(screen->timerText->GetText(), "02:30") << "through the countdown";
    // The fraction is dropped, not rounded: 70.9 seconds are 01:10, where rounding would give
    // 01:11.
    challenge->remainingTimeInChallenge = 70.9;
    screen->UpdateData(*challenge);
    EXPECT_EQ(screen->timerText->GetText(), "01:10");
    // Zero is a real remaining time and differs from one not set yet; mixing them up would bring
    // back 02:30 at the finish.
    challenge->remainingTimeInChallenge = 0;
    screen->UpdateData(*challenge);
    EXPECT_EQ(screen->timerText->GetText(), "00:00") << "at the end";
}

}  // namespace
}  // namespace NORV::Velkor
