#include <gtest/gtest.h>

#include "platform/scene/application.h"

namespace {

/// Gives each test an empty world, also when several run in one process.
class ShutDownAfterEachTest : public testing::EmptyTestEventListener {
    void OnTestEnd(const testing::TestInfo&) override { NORV::Application::Shutdown(); }
};

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new ShutDownAfterEachTest);
    return RUN_ALL_TESTS();
}
