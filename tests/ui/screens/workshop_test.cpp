// The workshop's rules and failures. Its main road is played by workshop.scenario.

#include "backend/data/remote_settings.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "platform/base/preferences.h"
#include "platform/scene/time.h"
#include "support/game_fixture.h"
#include "ui/framework/kit/kit.h"
#include "ui/screens/workshop/engine/engine_upgrade_animators.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

// Drives the workshop by scenario lines and looks at assets directly only where a line cannot. The
// language is fixed because the tests wait for English texts.
class WorkshopTest : public GameTest {
protected:
    WorkshopTest() { options.language = "en"; }

    /// The lines arrange the new player on the server.
    void EnterHub(const std::string& serverLines = {}) {
        // The sign-in comes first so that the server has a player to change; the restart then
        // makes the game load what the server now holds.
        Play("include steps/sign_in.scenario");
        if (!serverLines.empty()) {
            Play(serverLines);
            Restart();
        }
        Play("wait view HomeView\n wait gone SceneLoaderView\n wait probe garage.car == \"car-nasma\"");
        Open("Customise", "CarUpgradeView");
    }

    // The button goes into the scenario line as it is, so a name with a space must bring its own
    // quotes, as "\"Hub Parts\"" does. The view may be the one already showing, which lets the
    // tests pick an item by the same call. Each use also checks that input is free again.
    void Open(const std::string& button, const std::string& view) {
        Play("tap " + button + "\n wait view " + view + "\n wait 0.3");
        ExpectInputFree();
    }

    void ExpectInputFree() { Play("wait gone ProcessingView\n wait probe ui.blocked == false"); }
    void Dismiss(const std::string& text) { Play("wait text \"" + text + "\"\n tap Okay\n wait gone MessageView"); }

    // Measures by the game's clock until the lines are done. A wait ends on some frame after its
    // condition is met, so callers compare with a tolerance.
    double SecondsTaken(const std::string& lines) {
        const double start = Time::Now();
        Play(lines);
        return Time::Now() - start;
    }

    // Swaps the new player's engine instead of adding a second one: level 4 gives one line that
    // takes away engine-sedan-0 and one that grants engine-sedan-4.
    static std::string WithSedanEngine(int level) {
        return "server grant engine-sedan-0 -1\n server grant engine-sedan-" + std::to_string(level) + " 1\n";
    }
};

TEST_F(WorkshopTest, LeavingPutsTheSavedPartBackWhateverWasTriedOn) {
    EnterHub();
    Open("\"Hub Parts\"", "CarVisualCustomizationView");
    Open("Hood", "CarVisualPartView");
    Open("NoPart", "CarVisualPartView");
    // The carbon hood is only tried on, after a try without a part; leaving must bring back the
    // saved "none".
    Open("part-hood-carbon", "CarVisualPartView");
    Open("Back", "CarVisualCustomizationView");
    Play(R"(expect garage.part.Hood == "none")");

    // Enough keys do not make up for too few coins, which are earned by driving.
    Open("Spoiler", "CarVisualPartView");
    Open("part-spoiler-wing", "CarVisualPartView");
    // Here the part screen is left through the message instead of Back, and the wing that was
    // tried on must come off all the same.
    Play(R"(tap BuyWithCoins
            wait text "Not Enough Coins Message"
            expect coins == 2000
            tap "Drive Now"
            wait gone CarVisualPartView
            expect garage.part.Spoiler != "part-spoiler-wing")");
    ExpectInputFree();
}

TEST_F(WorkshopTest, ATriedRimIsForgottenAndABoughtOneStays) {
    EnterHub();
    Open("\"Hub Rims\"", "CarsRimsView");
    Open("rim-blade", "CarsRimsView");
    Open("Back", "CarUpgradeView");
    Open("\"Hub Rims\"", "CarsRimsView");
    // The blade was forgotten on leaving, so the screen opens on the rim already owned, with
    // nothing to buy.
    Play("wait hidden BuyWithKeys");
    Open("rim-mesh", "CarsRimsView");
    Open("BuyWithKeys", "CarsRimsView");
    // Another rim is tried on after the purchase, so leaving has to return to the bought mesh and
    // not to the rim the car came with.
    Open("rim-blade", "CarsRimsView");
    Open("Back", "CarUpgradeView");
    Play(R"(expect garage.part.Rim == "rim-mesh"
            expect keys == 15)");
}

TEST_F(WorkshopTest, NoResetBringsTheTyreCloserThanSixToTheRim) {
    EnterHub();
    Open("\"Hub Tuning\"", "CarTuningView");
    const auto holdPlus = [&](const std::string& tab) {
        Play("tap " + tab + "\n wait 0.3\n hold Plus\n wait 1.5\n release Plus");
    };
    // The tyre is raised before the rim, so that the rim has room to grow beneath it.
    holdPlus("TireProfile");
    holdPlus("RimDiameter");
    // Resetting the tyre alone meets a rim of 22.5: its own default of 26.5 would leave a gap of
    // 4, so it stops at 22.5 + 6 = 28.5. Resetting all brings the rim to 19 as well, and 26.5 is
    // then allowed, with a gap of 7.5.
    Play(R"(expect garage.rim == 22.5
            tap TireProfile
            tap Reset
            expect garage.tyre == 28.5
            tap ResetAll
            expect garage.tyre == 26.5
            expect garage.rim == 19
            wait text "26.50")");

    // A step there and back is no change.
    Play("tap FrontSuspensionHeight\n wait 0.3\n tap Plus\n tap Plus\n tap Minus\n tap Minus");
    // The hub opens without a question, where a real change would bring up the warning about
    // losing it.
    Open("Back", "CarUpgradeView");
}

TEST_F(WorkshopTest, TuningCostsAnAdOnceTheFreeSessionsAreUsed) {
    EnterHub();
    // Lowered to two so that the third session is the first to ask for an ad.
    Asset<RemoteSettingsData>()->remoteSettings.gameSettings.allowedTuningSessions = 2;
    Open("\"Hub Tuning\"", "CarTuningView");
    for (int session = 0; session < 2; ++session) {
        // Waits for the toast to go, or the next round could take the old one for its own.
        Play("tap Apply\n wait text \"TUNING APPLIED SUCCESSFULLY!\"\n wait gone ToastMessageView");
    }
    Play(R"(tap Plus
            tap Apply
            wait text "Watch An Ad to tune your car"
            tap Yes
            wait text "TUNING APPLIED SUCCESSFULLY!")");
    ExpectInputFree();
    // Three sessions were applied, yet the counter reads 1: the count starts again around the ad
    // instead of running on to 3.
    EXPECT_EQ(Asset(CarPreferences::CarTuningCounter)->Value(), 1);
    Open("Back", "CarUpgradeView");
}

TEST_F(WorkshopTest, WithoutTheServerEveryPurchaseAndSaveEndsInAMessage) {
    EnterHub();
    Open("\"Hub Rims\"", "CarsRimsView");
    // The rim is chosen while the server still answers, so only the purchase itself fails.
    Open("rim-star", "CarsRimsView");
    Play("server down");
    // Each toast must be gone before the next step, so that no message is mistaken for a later
    // one, and a failure must not leave the input blocked.
    const auto expectToast = [&](const std::string& lines, const std::string& text) {
        Play(lines + "\n wait text \"" + text + "\"\n wait gone ToastMessageView");
        ExpectInputFree();
    };
    expectToast("tap BuyWithKeys", "Common Error Message");
    Open("Back", "CarUpgradeView");

    Open("\"Hub Paint\"", "CarPaintView");
    // Paint is saved on the way out, so the failure shows after Back and not after the choice of
    // colour.
    expectToast("tap PaintTab\n tap Lagoon\n tap Back", "Car Change Not Saved");

    Open("\"Hub Tuning\"", "CarTuningView");
    Play("tap Plus\n tap Apply\n wait view ToastMessageView\n wait gone ToastMessageView");
    Open("DriftTuning", "DriftTuningView");
    // Applying without a change is turned down with a message of its own; only with a real change
    // does the failure of the tuning itself show.
    expectToast("tap ApplyDrift", "No Changes To Apply");
    expectToast("tap \"Dynamic Grip On\"\n tap ApplyDrift", "Failed Tuning Settings");
    // A refused tuning leaves the steppers at what the server keeps; a change made after it asks before it is lost.
    Play("tap Close\n wait gone DriftTuningView\n tap Plus\n tap Back\n wait text \"Changes Will Be Lost\"");
    Open("Yes", "CarUpgradeView");

    Open("\"Hub Engine\"", "EngineUpgradeView");
    Play("tap Upgrade");
    Dismiss("Common Error Message");
    Open("Back", "CarUpgradeView");
    // None of the failed attempts may cost anything: keys, tokens and engine level are as the new
    // player had them.
    Play("expect keys == 60\n expect engine_tokens == 10\n expect engine.level == 0");
}

TEST_F(WorkshopTest, AFailedUpgradeCostsALevelUnlessItIsInsured) {
    // These fail stacks look helpful, and make the roll fail for certain.
    EnterHub(WithSedanEngine(4) + R"(server grant EngineToken 30
        server grant engine-failed-stack 2
        server title FailedStackData {"5": {"failedStackRatio": -100, "visibleFailedStackRatio": 30}})");
    Open("\"Hub Engine\"", "EngineUpgradeView");
    // The screen shows the visible ratio: 45 and two stacks of 30 make 105, shown as 100%. The
    // roll uses the other ratio, -100, so it fails whatever is shown.
    Play(R"(wait text "45%"
            tap "Fail Stacks"
            wait text "100%"
            tap "Engine Insurance"
            tap Upgrade)");
    EXPECT_NEAR(SecondsTaken("wait hidden Cancel"), 1.6, 0.1);
    EXPECT_NEAR(SecondsTaken("wait view UpgradeEngineResultPopup"), 1.6, 0.2);
    // The 10 tokens of a new player and 30 granted make 40; the insured try takes 15 and leaves
    // 25, with the level kept. Both fail stacks are spent and the failure earns a new one.
    Play("expect fits\n expect engine.level == 4\n expect engine_tokens == 25\n expect engine.failStacks == 1");
    EXPECT_NEAR(SecondsTaken("wait gone UpgradeEngineResultPopup"), 3.8, 0.2);

    // Without insurance the same upgrade takes 10 tokens, 25 to 15, and the failure drops the
    // engine from 4 to 3.
    Play(R"(tap "Fail Stacks"
            tap Upgrade
            wait text "dropped to level 3"
            wait gone EngineUpgradePopup
            expect engine_tokens == 15
            tap Upgrade)");
    // This try starts from level 3, and Cancel stays for 2 seconds instead of the 1.6 seen from
    // level 4.
    EXPECT_NEAR(SecondsTaken("wait hidden Cancel"), 2, 0.1);
}

TEST_F(WorkshopTest, TheTopEngineBlocksTheBonnetUntilItIsHidden) {
    EnterHub(WithSedanEngine(MaxEngineLevel));
    Open("\"Hub Parts\"", "CarVisualCustomizationView");
    // The tap is answered with a message and the part screen does not open, so Open cannot be used
    // here.
    Play("tap Hood\n wait text \"Can't select hood due to engine.\"");
    Open("Back", "CarUpgradeView");
    Open("\"Hub Engine\"", "EngineUpgradeView");
    Play("wait text \"Max\"\n wait hidden Upgrade\n expect fits\n tap \"Hide Visual Engine\"");
    Open("Back", "CarUpgradeView");

    // A visit to a lower engine leaves the choice alone.
    Open("\"Hub Engine\"", "EngineUpgradeView");
    // The other engine is looked at and its fail stacks are refused, which must not touch the
    // hiding chosen for the first.
    Play("tap \"Engine SUV\"\n tap \"Fail Stacks\"");
    Dismiss("Not Enough Fail Stack To Spent");
    Open("Back", "CarUpgradeView");
    EXPECT_TRUE(Preferences::GetBool(CarPreferences::HideVisualEngine));
    Open("\"Hub Parts\"", "CarVisualCustomizationView");
    Open("Hood", "CarVisualPartView");
}

TEST_F(WorkshopTest, WithoutAnEngineTheScreenReturnsToTheHub) {
    EnterHub();
    // Emptied only once the hub is up, so the engine screen is the first to meet the lack of an
    // engine.
    Asset<UserCarEnginesData>()->Value().currentEngines.clear();
    Play("tap \"Hub Engine\"");
    Dismiss("Common Error Message");
    // An empty back stack shows that the hub was returned to, not opened again on top of the
    // failed screen.
    Play("wait gone EngineUpgradeView\n wait view CarUpgradeView\n expect ui.backStack == 0");
    ExpectInputFree();
}

EngineUpgradeAnimator& BuildCircuit(Kit::Box root) {
    EngineUpgradeAnimator& circuit = *root.Sized(1000, 400).Add<EngineUpgradeAnimator>();
    for (auto* part : {&circuit.maskedRect, &circuit.engineRect, &circuit.engineGlowObject, &circuit.circuitImageMask,
                       &circuit.midGlowRect}) {
        *part = root.Child("Part");
    }
    circuit.progressStartPoint = root.Child("Start").Pinned(Kit::Anchor::Start);
    circuit.progressEndPoint = root.Child("End").Pinned(Kit::Anchor::Centre);
    circuit.engineEndPoint = root.Child("Engine").Pinned(Kit::Anchor::End);
    circuit.percentageRectFrontGlowImage = root.Picture();
    circuit.engineRectFrontGlowImage = root.Picture();
    circuit.backgroundImage = root.Picture();
    circuit.blastParticles = root.Child("Blast").Add<CanvasParticles>();
    circuit.anticipatingParticles = root.Child("Sparks").Add<CanvasParticles>();
    return circuit;
}

TEST_F(WorkshopTest, TheCircuitAnimatorAsksOnceAndFinishesOnlyAfterTheAnswer) {
    Play("wait view LoginView");
    EngineUpgradeAnimator& circuit = BuildCircuit(*SceneObject::Create("Circuit"));
    int requests = 0, finishes = 0;
    const auto start = [&] {
        circuit.DoEngineUpgradeAnimation({&circuit, [&] { ++requests; }}, {&circuit, [&] { ++finishes; }});
    };
    start();
    Play("wait 1");
    EXPECT_NEAR(circuit.maskedRect->AnchorMax().x, 0.25f, 0.02f);
    // Stopped after a second, before the request was due; the two seconds that follow show that it
    // is not sent late.
    circuit.StopAnimation();
    Play("wait 2");
    EXPECT_EQ(requests, 0);

    start();
    Play("wait 8");
    // Eight seconds without an answer: the request went out once and was not repeated, and the
    // finish is held back.
    EXPECT_EQ(std::pair(requests, finishes), std::pair(1, 0));
    circuit.OnUpgradeResponseReceived();
    Play("wait 1.2");
    EXPECT_EQ(std::pair(requests, finishes), std::pair(1, 1));
    // The engine picture ends where it started, so the animation can be run again.
    EXPECT_EQ(circuit.engineRect->AnchoredPosition(), Vector2());
}

}  // namespace
}  // namespace NORV::Testing
