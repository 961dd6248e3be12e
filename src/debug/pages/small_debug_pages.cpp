/*
 * Fills four small pages, for ads, attribution, frame rate and rendering, and defines the
 * attribution test button that other pages can add too. Each Initialize adds buttons whose
 * callbacks act directly on an event, a stored preference, the application or the main camera. The
 * attribution settings are only written to preferences here. The camera is looked up on each
 * press, so a button acts on whichever camera is the main one then.
 */
#include "debug/pages/small_debug_pages.h"

#include "backend/sign_in/device_info.h"
#include "platform/base/preferences.h"
#include "platform/input/clipboard.h"
#include "platform/render/camera.h"
#include "platform/scene/application.h"
#include "platform/scene/layers.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/attribution_analytics_service.h"
#include "services/data/ad_events.h"

namespace NORV::Velkor {
namespace {

// Any number other than Production reads as "Sandbox", not only 0.
std::string EnvironmentName(int environment) {
    return environment == AttributionDebugPage::Production ? "Production" : "Sandbox";
}

}  // namespace

Routine AdDebugPage::Initialize() {
    // The ads manager answers these events as it answers the game's own requests.
    AddButton("Show Interstitial Ads",
              {this, [this] {
                   // Raising the event only makes the request. The response callback is empty, so
                   // the page does nothing with the outcome.
                   Asset<ShowInterstitialAdsEvent>()->Raise({.adServiceType = AdServiceType::AdNetwork,
                                                             .adResponse = {this, [] {}},
                                                             .placement = "TestInterstitialAd"});
               }});
    AddButton("Show Rewarded Ads", {this, [this] {
                                        Asset<ShowRewardedAdsEvent>()->Raise({.adServiceType = AdServiceType::AdNetwork,
                                                                              .adResponse = {this, [] {}},
                                                                              .placement = "TestRewardedAd",
                                                                              .forceShowAd = false});
                                    }});
    // The ads here have no mediation of their own to debug.
    AddButton("Show Mediation Debugger", {this, [] {}});
    co_return;
}

// Gives the opposite of the stored environment, with production assumed when nothing is stored. An
// empty preference therefore offers 0, a stored 0 offers 1, and a stored 1 offers 0.
int AttributionDebugPage::TargetEnvironment() {
    return Preferences::GetInt(EnvironmentKey, Production) == Production ? 0 : Production;
}

Routine AttributionDebugPage::Initialize() {
    // Read once and captured, so the button stores the environment its label names even if the
    // preference changes while the page is open.
    const int target = TargetEnvironment();
    AddButton(fmt::format("Set Attribution To {}", EnvironmentName(target)),
              {this, [target] {
                   Preferences::SetInt(EnvironmentKey, target);
                   Log::Info("Set Attribution Environment To {}", EnvironmentName(target));
               }});
    // Adds one log level button. The name is kept as a bare pointer, so it must outlive the page's
    // buttons, as the string literals passed below do.
    const auto level = [this](const char* name, int value) {
        AddButton(fmt::format("Set Attribution Log Level {}", name), {this, [name, value] {
                                                                          Preferences::SetInt(LogLevelKey, value);
                                                                          Log::Info("Set Attribution Log Level To {}",
                                                                                    name);
                                                                      }});
    };
    level("Verbose", 1);
    level("Debug", 2);
    level("Suppress", 7);
    AddAttributionTestEvent(*this);
    AddButton("Copy Device ID to Clipboard", {this, [] {
                                                  const std::string id = DeviceInfo::GetDeviceId();
                                                  Clipboard::Write(id);
                                                  Log::Info("Copied Device ID: {} to clipboard.", id);
                                              }});
    Reload();
    co_return;
}

// Binds the callback to the page it is given, so the button's action ends with that page. It does
// not call Reload; that is left to the caller, once its other rows are added.
void AddAttributionTestEvent(DebugPage& page) {
    page.AddButton("Attribution Test Event",
                   {&page, [] {
                        const Ref<AnalyticsManager> analytics = GetManager<AnalyticsManager>();
                        auto* attribution =
                            analytics ? analytics->GetAnalyticsService<AttributionAnalyticsService>() : nullptr;
                        // Reached both without an analytics manager and when the manager has no
                        // such service, so one message serves the two cases.
                        if (!attribution) return Log::Error("There is no attribution service to send a test event.");
                        attribution->LogTestEvent();
                    }});
}

Routine FrameRatePage::Initialize() {
    // Both ends are included, which makes 105 buttons from 15 to 119. Each callback captures its
    // own rate by value.
    for (int rate = LowestRate; rate <= HighestRate; ++rate) {
        AddButton(fmt::format("Set {} FPS", rate), {this, [rate] { Application::SetTargetFrameRate(rate); }});
    }
    Reload();
    co_return;
}

// Without a main camera the answer is false, just as for a layer that the camera leaves out.
bool RenderingDebugPage::IsLayerEnabled(int layer) {
    const Ref<Camera> camera = Camera::Main();
    return camera && Layers::Contains(camera->cullingMask, layer);
}

void RenderingDebugPage::ToggleLayer(int layer) {
    // Logged ahead of the camera test, so the layer's name appears even when there is no camera to
    // change.
    Log::Error("{}", Layers::NameOf(layer));
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    // Exclusive or flips this layer's bit and leaves the others alone: for a layer whose bit is 4,
    // a mask of 5 becomes 1, and the next press makes it 5 again.
    camera->cullingMask ^= Layers::Bit(layer);
}

Routine RenderingDebugPage::Initialize() {
    AddButton("PostProcessing Toggle", {this, [] {
                                            if (const Ref<Camera> camera = Camera::Main())
                                                camera->postProcessing = !camera->postProcessing;
                                        }});
    for (int layer = 0; layer < Layers::Count; ++layer) {
        const std::string name = Layers::NameOf(layer);
        // Layers without a name get no button. The callback captures the layer's real index, so
        // the gaps do not shift the layers after them.
        if (name.empty()) continue;
        AddButton(name + " Toggle", {this, [layer] { ToggleLayer(layer); }});
    }
    Reload();
    co_return;
}

}  // namespace NORV::Velkor
