#include "core/data/player_config.h"
#include "driver/driver.h"
#include "gameplay/tutorial/velkor_tutorial_manager.h"
#include "platform/scene/time.h"
#include "probes/probes.h"

namespace NORV::Testing {

void AddTutorialProbes(Driver& driver) {
    using namespace Velkor;
    driver.AddProbe("tutorial.step", [] {
        const Ref<VelkorTutorialManager> manager = Manager::GetManager<VelkorTutorialManager>();
        const TutorialStep* step = manager ? manager->GetActiveTutorialStep() : nullptr;
        return std::string(step ? step->GetType().Name() : "");
    });
    driver.AddProbe("tutorial.completed",
                    [] { return Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted; });
    driver.AddProbe("time.scale", [] { return Time::Scale(); });
}

}  // namespace NORV::Testing
