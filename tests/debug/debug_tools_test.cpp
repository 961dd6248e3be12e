/*
 * Tests the debug overlay's pages, the tools component that links them together, and the panel
 * that swaps a car's sounds while it runs. Page tests compare the labels of a page in order,
 * reached through the overlay by opening links and going back. The audio tests need a played car
 * whose engine sound has loaded; each swap starts a rebuild that has to end before the next is
 * accepted. The overlay, the preferences and the target frame rate are reached through static
 * calls, so they are shared beyond a single page.
 */
#include <gtest/gtest.h>

#include "car/audio/car_audio_controller.h"
#include "car/audio/car_engine_layered_audio.h"
#include "car/audio/layered_engine_sound.h"
#include "car/garage/data/car_audio_data.h"
#include "car/garage/data/car_configuration.h"
#include "debug/audio/audio_debug_views.h"
#include "debug/overlay/debug_overlay.h"
#include "debug/pages/game_debug_page.h"
#include "debug/pages/small_debug_pages.h"
#include "debug/tools/debug_tools.h"
#include "platform/base/preferences.h"
#include "platform/scene/application.h"
#include "platform/scene/scene.h"
#include "support/frames.h"
#include "support/plain_played_car.h"
#include "support/proving_ground.h"

namespace NORV::Velkor {
namespace {

using namespace Testing;

// Keeps the order in which the page lists its items, since that order is what the tests compare.
std::vector<std::string> Labels(const DebugPage& page) {
    std::vector<std::string> labels;
    for (const DebugItem* item : page.Items()) labels.push_back(item->label);
    return labels;
}

// Adds no items of its own, so a test sees just what it puts in. Initialize has to be a coroutine,
// hence the bare co_return.
class StubPage : public DebugPage {
public:
    std::string Title() const override { return "Stub"; }

protected:
    Routine Initialize() override { co_return; }
};

TEST(DebugPageTest, ListsByPriorityThenInTheOrderAdded) {
    StubPage page;
    // Added first but with priority 5, it ends up behind the items of default priority: lower
    // numbers come first.
    const int last = page.AddButton("Last", {}, 5);
    page.AddButton("First", {});
    const int gone = page.AddButton("Gone", {});
    page.AddSwitch(false, "Second", {});
    page.RemoveItem(gone);
    // An id that no item has is ignored.
    page.RemoveItem(99);
    EXPECT_EQ(Labels(page), (std::vector<std::string>{"First", "Second", "Last"}));
    // An id stays good after another item has been removed.
    EXPECT_EQ(page.FindItem(last)->label, "Last");
}

class DebugToolsTest : public testing::Test {
protected:
    Ref<DebugTools> AddTools(Scene& scene) { return scene.Add<DebugTools>(); }
    std::vector<std::string> InitialLinks() { return Labels(DebugOverlay::Instance()->InitialPage()); }
};

TEST_F(DebugToolsTest, OneLinkLastOnTheInitialPageUntilTheToolsGo) {
    // Instance does not create the tools; without any it throws.
    EXPECT_THROW(DebugTools::Instance(), std::logic_error);
    const Ref<Scene> first = Scenes::Build("First", [&](Scene& scene) { AddTools(scene); });
    RunFrames(2);
    // "System Info" belongs to the overlay itself and is still there once the tools have gone.
    EXPECT_EQ(InitialLinks(), (std::vector<std::string>{"System Info", "Debug Tools"}));
    DebugTools& tools = DebugTools::Instance();

    // A later scene's copy goes, and leaves the first with its one link, also once the first scene has gone.
    Ref<DebugTools> second;
    Scenes::Build("Second", [&](Scene& scene) { second = AddTools(scene); });
    RunFrames(2);
    // A Ref turns false when its object is destroyed, so this shows that the second copy has
    // removed itself.
    EXPECT_FALSE(second);
    Scenes::Unload(first);
    RunFrames(1);
    // The same address after the unload: the tools outlive the scene they were built in.
    EXPECT_EQ(&DebugTools::Instance(), &tools);
    EXPECT_EQ(InitialLinks(), (std::vector<std::string>{"System Info", "Debug Tools"}));

    // The link has to go together with the tools at once, as no frame runs before the next check.
    tools.Object().DestroyNow();
    EXPECT_EQ(InitialLinks(), (std::vector<std::string>{"System Info"}));
    EXPECT_THROW(DebugTools::Instance(), std::logic_error);
}

TEST_F(DebugToolsTest, TheToolsPageListsItsEightPagesAndOpensThem) {
    Scenes::Build("Tools", [&](Scene& scene) { AddTools(scene); });
    RunFrames(2);
    const Ref<DebugOverlay> overlay = DebugOverlay::Instance();
    overlay->Open();
    overlay->OpenLink(*overlay->InitialPage().FindItem("Debug Tools"));
    EXPECT_EQ(Labels(overlay->CurrentPage()),
              (std::vector<std::string>{FrameRateGraph::Name, LogConsole::Name, "System Info", "Game", "Car",
                                        "Rendering", "Ads", "Attribution Debug Page"}));
    // The list is taken once, from the tools page. That page stays beneath the one being opened,
    // and Back makes it current again before the next link is used.
    for (const DebugItem* link : overlay->CurrentPage().Items()) {
        DebugPage& tools = overlay->CurrentPage();
        overlay->OpenLink(*link);
        // Gives the opened page a frame to fill itself before its items are looked at.
        RunFrames(1);
        EXPECT_NE(&overlay->CurrentPage(), &tools) << link->label;
        EXPECT_FALSE(overlay->CurrentPage().Items().empty()) << link->label;
        overlay->Back();
    }
    overlay->Back();
    // A depth of one is the initial page alone, so every opened page was closed again.
    EXPECT_EQ(overlay->PageDepth(), 1u);
}

TEST(GameDebugPageTest, CountsRoundHalvesToTheEvenNumber) {
    // Rounding halves away from zero would turn 2.5 into 3; here 2.5 goes down to 2 and 3.5 up to
    // 4.
    for (const auto& [value, whole] : std::vector<std::pair<float, int>>{{2.5f, 2}, {3.5f, 4}, {6.6f, 7}, {1, 1}}) {
        EXPECT_EQ(RoundToEven(value), whole) << value;
    }
}

TEST(SmallDebugPagesTest, TheEnvironmentButtonOffersSandboxOnlyWhileProductionIsStored) {
    TemporaryFolder folder;
    Preferences::Open(folder.Path() / "preferences.db");
    // A fresh database has nothing stored, and that gives the same target as a stored 1.
    EXPECT_EQ(AttributionDebugPage::TargetEnvironment(), 0);
    // A stored 1 leads to 0, while the other values tried, even 7, lead to 1.
    for (const auto& [stored, target] : std::vector<std::pair<int, int>>{{1, 0}, {0, 1}, {7, 1}}) {
        Preferences::SetInt(AttributionDebugPage::EnvironmentKey, stored);
        EXPECT_EQ(AttributionDebugPage::TargetEnvironment(), target) << stored;
    }
    // Closed while the folder that holds the database still exists; `folder` goes at the end of
    // the scope.
    Preferences::Close();
}

TEST(SmallDebugPagesTest, TheFrameRatePageRunsFrom15To119AndSetsTheRate) {
    const Ref<DebugOverlay> overlay = DebugOverlay::GetOrCreate();
    // A link made on the spot is enough to open a page; it need not be listed anywhere.
    overlay->OpenLink(
        {.kind = DebugItem::Kind::PageLink, .makePage = [] { return std::make_unique<FrameRatePage>(); }});
    const std::vector<std::string> labels = Labels(overlay->CurrentPage());
    // Both ends count: 119 - 15 + 1 = 105.
    ASSERT_EQ(labels.size(), 105u);
    EXPECT_EQ(labels.front(), "Set 15 FPS");
    EXPECT_EQ(labels.back(), "Set 119 FPS");
    overlay->CurrentPage().Press(overlay->CurrentPage().FindItem("Set 119 FPS")->id);
    EXPECT_EQ(Application::TargetFrameRate(), 119);
}

TEST(AudioDebugPanelTest, CopiesOnlyTheChargersThatHaveANameAndReadableNames) {
    EngineRpmLimiterSetting limiter{.limiterType = RpmLimiterType::CurveBase, .limiterAtActive = 15};
    CarAudioCommonSettings audio{.carEngineAudioSettings = {"V8", 0.6f, 1, 0}};
    // The supercharger gets a name and the turbo does not, so the copy should hold the first and
    // leave out the second.
    audio.carSuperchargerAudioSettings.name = "Roots";
    const Json copied = AudioSettingsJson(limiter, audio);
    // Sorted by name, "carAudioCommonSettings" would come first, so this relies on the JSON
    // keeping the order of insertion.
    EXPECT_EQ(copied.begin().key(), "engineRpmLimiterSetting");
    EXPECT_EQ(copied["engineRpmLimiterSetting"]["limiterAtActive"], 15);
    const Json& common = copied["carAudioCommonSettings"];
    EXPECT_FALSE(common.contains("carTurboAudioSettings"));
    EXPECT_EQ(common["carSuperchargerAudioSettings"]["name"], "Roots");
    EXPECT_EQ(common["carEngineAudioSettings"]["engineName"], "V8");
    // The copied text can be read back although it has no turbo entry, and 0.6 comes through
    // unchanged.
    EXPECT_EQ(TryFromJson<CarAudioCommonSettings>(common.dump())->carEngineAudioSettings.engineVolume, 0.6f);

    // Underscores become spaces and the "(Clone)" ending goes.
    EXPECT_EQ(ReadableSoundName("Engine_V8_High(Clone)"), "Engine V8 High");
}

}  // namespace
}  // namespace NORV::Velkor

namespace NORV::Velkor {
namespace {

// Holds a played car and an audio panel that work on the same configuration: the panel writes the
// chosen sounds into it, and the tests read it back or change it directly to force a failure.
class AudioRebuildTest : public testing::Test {
protected:
    void SetUp() override {
        configuration.carAudioCommonSettings = {{"Inline6", 0.9f, 1, 0.4f}, {}};
        AddFlatGround();
        hub = AddPlainPlayedCar(configuration, CareerType::Drifter, CarControl::Mine);
        // The engine part can be there before its sound has loaded, so both are waited for.
        ASSERT_TRUE(RunUntil([&] {
            const auto engine = hub->Part<CarAudioController>()->GetAudioComponent<CarEngineLayeredAudio>();
            return engine && engine->EngineSound();
        }));
        // The view is built while its object is inactive, so it wakes with its controls in place.
        const Ref<SceneObject> root = SceneObject::Create("Panel", false);
        panel = root->AddComponent<AudioDebugSettingView>();
        BuildAudioDebugSettingView(*panel, Kit::Screen(*root));
        root->SetActive(true);
        ASSERT_TRUE(RunUntil([&] { return bool(panel->InstalledEngine()); }));
    }

    CarConfiguration configuration;
    Ref<CarProperties> hub;
    Ref<AudioDebugSettingView> panel;
};

TEST_F(AudioRebuildTest, AnEngineSwapIsHeardAtOnceAndASoundThatCannotLoadFreesThePanel) {
    const auto& engines = Asset<CarAudioData>()->layeredEngineAudio;
    ASSERT_GE(engines.size(), 2u);
    // Engines are picked by their position in the audio data, so 1 is the second entry. The panel
    // is busy from this call until the rebuild has ended.
    panel->InstallEngine(1);
    EXPECT_TRUE(panel->IsApplyingChanges());
    panel->InstallEngine(0);  // ignored while the first rebuild runs
    ASSERT_TRUE(RunUntil([&] { return !panel->IsApplyingChanges(); }));
    EXPECT_EQ(configuration.carAudioCommonSettings.carEngineAudioSettings.engineName,
              std::next(engines.begin())->first);
    // The new engine comes in at volume 0.6, not at the 0.9 the configuration started with.
    EXPECT_FLOAT_EQ(panel->InstalledEngine()->masterVolume, 0.6f);
    EXPECT_FLOAT_EQ(panel->InstalledEngine()->pitchMultiplier, 1);

    // A turbo that the audio data does not hold never loads: the rebuild ends, says so, and the buttons work again.
    LogCapture log;
    configuration.carAudioCommonSettings.carTurboAudioSettings.name = "No Such Turbo";
    panel->InstallEngine(0);
    // A sound that never arrives must not keep the panel busy for good; the rebuild has to give up
    // within this limit.
    ASSERT_TRUE(RunUntil([&] { return !panel->IsApplyingChanges(); }, 5));
    EXPECT_TRUE(log.Contains("Audio rebuild failed: the turbo sound \"No Such Turbo\" did not load."));
    // The engine choice is kept even though the rebuild failed over the turbo.
    EXPECT_EQ(configuration.carAudioCommonSettings.carEngineAudioSettings.engineName, engines.begin()->first);

    // So does an engine that cannot be found.
    configuration.carAudioCommonSettings.carTurboAudioSettings.name.clear();
    panel->InstallTurbo(7);
    // Each rebuild is waited out, because the panel ignores a request made while one is running.
    ASSERT_TRUE(RunUntil([&] { return !panel->IsApplyingChanges(); }, 5));
    // One past the last engine: no entry matches, so the name is empty and the message quotes an
    // empty name.
    panel->InstallEngine(static_cast<int>(engines.size()));
    ASSERT_TRUE(RunUntil([&] { return !panel->IsApplyingChanges(); }, 5));
    EXPECT_TRUE(log.Contains("Audio rebuild failed: the engine sound \"\" did not load."));
    // A valid choice after the failure brings back an installed engine.
    panel->InstallEngine(1);
    ASSERT_TRUE(RunUntil([&] { return !panel->IsApplyingChanges() && panel->InstalledEngine(); }));
}

}  // namespace
}  // namespace NORV::Velkor
