/*
 * Plays a scenario, then walks the mesh renderers below the gameplay car, inactive ones included,
 * and asks each whether it carries a deformer. Object names pick out the steering wheel and the
 * lights, material names the body. The three tallies make the test fail when a name matches
 * nothing, where the loop alone would pass.
 */
#include <gtest/gtest.h>

#include "car/car_properties.h"
#include "car/damage/mesh_job_deformer.h"
#include "core/data/player_actor_data.h"
#include "platform/render/renderer.h"
#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

using Testing::GameTest;

// The steering wheel turns in the driver's hands, so a dent would turn with it.
TEST_F(GameTest, ACrashDentsTheBodyAndLightsButNeverTheSteeringWheel) {
    // The car comes from the player's data, so the scenario runs before the hub is read.
    Play("include steps/play.scenario");
    const CarProperties& hub = *Asset<PlayerActorData>()->Value().gameplayCar;
    int wheels = 0, body = 0, lights = 0;
    for (const Ref<MeshRenderer>& renderer : hub.GetComponentsInChildren<MeshRenderer>(Search::IncludeInactive)) {
        const std::string& name = renderer->Object().Name();
        const bool dents = renderer->GetComponent<MeshJobDeformer>().Get() != nullptr;
        if (name.starts_with("INT_Steering")) {
            ++wheels;
            EXPECT_FALSE(dents) << name;
        }
        if (!dents) continue;
        for (const MaterialPtr& material : renderer->materials)
            body += material->name.find("Body_Mat") != std::string::npos;
        lights += name.starts_with("EMIS_");
    }
    EXPECT_GT(wheels, 0) << "the model has no steering wheel of that name";
    EXPECT_GT(body, 0);
    EXPECT_GT(lights, 0);
}

}  // namespace
}  // namespace NORV::Velkor
