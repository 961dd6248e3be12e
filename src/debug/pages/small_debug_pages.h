#pragma once

#include "debug/overlay/debug_page.h"

namespace NORV::Velkor {

/// Asks the ads manager for a test interstitial or rewarded ad, under its usual policy.
class AdDebugPage : public DebugPage {
public:
    std::string Title() const override { return "Ad Debug Page"; }

protected:
    Routine Initialize() override;
};

/// Sets the attribution service's environment and log level for its next start, and copies the device id.
class AttributionDebugPage : public DebugPage {
public:
    static constexpr char EnvironmentKey[] = "AttributionEnvironment";
    static constexpr char LogLevelKey[] = "AttributionLogLevel";
    /// 0 sandbox, 1 production.
    static constexpr int Production = 1;

    std::string Title() const override { return "Attribution Debug Tool"; }

    /// The environment that the first button offers: sandbox only while production is stored.
    static int TargetEnvironment();

protected:
    Routine Initialize() override;
};

/// One button for each target frame rate from 15 to 119.
class FrameRatePage : public DebugPage {
public:
    static constexpr int LowestRate = 15, HighestRate = 119;

    std::string Title() const override { return "Frame Rate Tool"; }

protected:
    Routine Initialize() override;
};

/// Switches the main camera's post-processing and each named layer.
class RenderingDebugPage : public DebugPage {
public:
    std::string Title() const override { return "Rendering Page"; }

    static bool IsLayerEnabled(int layer);
    static void ToggleLayer(int layer);

protected:
    Routine Initialize() override;
};

/// "Attribution Test Event": asks the analytics manager for its attribution service and sends that service's test
/// event.
void AddAttributionTestEvent(DebugPage& page);

}  // namespace NORV::Velkor
