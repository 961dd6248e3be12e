/*
 * Checks what analytics makes of an event on its way through the services: the parameters added to
 * it, the spelling of its text and whether it may be logged at all. One request passes through the
 * manager's services in the order they were added, so a recorder placed last sees what the earlier
 * one did to it.
 */
#include <gtest/gtest.h>

#include "services/analytics/analytics_manager.h"
#include "support/frames.h"

namespace NORV::Testing {
namespace {

using namespace Velkor;

TEST(Analytics, ALaterServiceSeesWhatAnEarlierOneAddedUntilTheNextEvent) {
    struct Recorder : IAnalyticsService {
        void LogEvent(LogEventRequest& request) override { seen.push_back(request); }
        std::vector<LogEventRequest> seen;
    };
    const Ref<AnalyticsManager> manager = SceneObject::Create("Analytics")->AddComponent<AnalyticsManager>();
    manager->analyticsServices.push_back(std::make_unique<NullAnalyticsService>());
    manager->analyticsServices.push_back(std::make_unique<Recorder>());

    const LogCapture log;
    // Three parameters share a name but not a type. The string getter finds the first, put into
    // snake case; the integer getter takes 3, the earlier of the two; the float getter finds none
    // and gives -1.
    Asset<AnalyticsLogEvent>()->Log("tap", {{"value", "HomeView"}, {"value", 3}, {"value", 4}});
    Asset<AnalyticsLogEvent>()->Log("start");

    const auto& seen = manager->GetAnalyticsService<Recorder>()->seen;
    EXPECT_EQ(seen[0].GetStringParameterValue("value"), "home_view");
    EXPECT_EQ(seen[0].GetIntParameterValue("value"), 3);
    EXPECT_EQ(seen[0].GetFloatParameterValue("value"), -1);
    // This event was logged with no parameters, so all 15 were added on the way, and none of the
    // first event's are left in it.
    EXPECT_EQ(seen[1].analyticsParameters.size(), 15u);
    EXPECT_TRUE(log.Contains("career_rank : 1"));
}

TEST(Analytics, SnakeCase) {
    // A capital gets an underscore after a small letter, a digit or a space, but not after another
    // capital: "UITest" becomes "uitest". Spaces and hyphens are dropped, and an existing
    // underscore is not doubled.
    for (const auto [text, expected] : {std::pair{"GameplayHUD", "gameplay_hud"},
                                        {"UITest", "uitest"},
                                        {"Level2Done", "level2_done"},
                                        {"aBcD", "a_bc_d"},
                                        {"garage-1", "garage1"},
                                        {"Free Roam", "free_roam"},
                                        {"free roam", "freeroam"},
                                        {"a_B", "a_b"}}) {
        EXPECT_EQ(AnalyticsService::ConvertToSnakeCase(text), expected);
    }
}

TEST(Analytics, TheListsJudgeAnEventOnlyWhenItIsBareOrTheSettingsAreAdvanced) {
    NullAnalyticsService service;
    const auto passes = [&](const char* name) { return service.CanLogEvent({name, {{"value", 1}}}); };
    EXPECT_TRUE(passes("any"));
    // With the default settings an event that has a parameter passes, and one with none is held
    // back.
    EXPECT_FALSE(service.CanLogEvent({"bare"}));

    service.advancedSettings = true;
    service.inclusiveEvents = {"in", "both"};
    service.exclusiveEvents = {"both"};
    service.enableExclusiveEventMode = true;
    EXPECT_TRUE(passes("any") && !passes("both"));
    // With both modes on, an event must be listed as included and not as excluded: "both" is on
    // each list and stays blocked, and "any", which passed a moment ago, is on neither.
    service.enableInclusiveEventMode = true;
    EXPECT_TRUE(passes("in") && !passes("both") && !passes("any"));
}

}  // namespace
}  // namespace NORV::Testing
