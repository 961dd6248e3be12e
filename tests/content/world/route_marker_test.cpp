/*
 * Places a route marker at x 100, moves the main camera back from it along z and reads the beam's
 * height and width after each move.
 */
#include <gtest/gtest.h>

#include "content/world/world_content.h"
#include "content/world/world_keys.h"
#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/scene/catalogue.h"
#include "support/frames.h"

namespace NORV::Velkor {
namespace {

TEST(RouteMarker, TheBeamGrowsTallerAndWiderAsTheCameraDrawsAway) {
    RegisterWorldContent();
    const Ref<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->isMain = true;
    const Ref<SceneObject> marker = Instantiate(WorldKeys::RouteMarker, {Vector3(100, 0, 0), Quaternion()});
    const Ref<LineRenderer> beam = marker->GetComponentInChildren<LineRenderer>();
    ASSERT_TRUE(beam);

    const auto seenFrom = [&](float distance) {
        camera->Object().SetPosition({100, 2, -distance});
        // The beam is resized while a frame runs, so reading it straight after the move would give
        // the size for the previous distance.
        Testing::RunFrames(1);
        return std::pair(beam->points.back().y, beam->endWidth);
    };
    const auto [nearHeight, nearWidth] = seenFrom(30);
    const auto [farHeight, farWidth] = seenFrom(500);
    EXPECT_GT(farHeight, 2 * nearHeight);
    EXPECT_GT(farWidth, 4 * nearWidth);
    EXPECT_EQ(seenFrom(5000).first, seenFrom(900).first) << "the beam stops at its highest";
    // The two calls above may run in either order, so the material is compared with the beam's
    // present width.
    EXPECT_EQ(beam->GetMaterial()->GetFloat("_BeamWidth"), beam->endWidth);
}

}  // namespace
}  // namespace NORV::Velkor
