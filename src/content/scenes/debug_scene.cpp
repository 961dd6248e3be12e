/*
 * Builds the developers' scene around a DebugManager, and adds the tools, the network AI and the
 * analytics tester just when VELKOR_DEBUG_TOOLS is set.
 */
#include "content/scenes/game_scenes.h"
#include "core/startup/debug_manager.h"
#include "platform/scene/scene.h"

#if VELKOR_DEBUG_TOOLS
#include "debug/bot/game_server_network_ai.h"
#include "debug/rigs/analytics_event_tester.h"
#include "debug/tools/debug_tools.h"
#endif

namespace NORV::Velkor {

void BuildDebugScene(Scene& scene) {
    // Without VELKOR_DEBUG_TOOLS nothing below reads the manager, hence the attribute.
    [[maybe_unused]] const Ref<DebugManager> manager = scene.Add<DebugManager>();
#if VELKOR_DEBUG_TOOLS
    manager->debugToolObjects.push_back(scene.Add<DebugTools>()->ObjectRef());
    scene.Add<GameServerNetworkAI>();
    scene.Add<CloudAnalyticsEventTester>();
#endif
}

}  // namespace NORV::Velkor
