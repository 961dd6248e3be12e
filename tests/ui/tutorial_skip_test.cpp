#include "support/game_fixture.h"

namespace NORV::Velkor {
namespace {

class TutorialSkipTest : public Testing::GameTest {
protected:
    TutorialSkipTest() { meetsTutorial = true; }
};

// A skip ends the running tutorial and shows the next one; what the player then does there lasts across a restart.
TEST_F(TutorialSkipTest, ASkipAtTheWelcomeLeadsOnToTheCareerAndStaysSkipped) {
    Play(R"(include steps/sign_in.scenario
include steps/skip_the_welcome.scenario
wait probe tutorial.step == PopupMessageStep
wait shown TutorialContinue
tap TutorialContinue
wait shown TutorialBlocker
include steps/choose_drifter.scenario
wait probe tutorial.step == CareerPressPlayGameStep
wait 2)");
    Restart();
    Play(R"(wait view HomeView
wait gone SceneLoaderView
wait probe tutorial.step == CareerPressPlayGameStep
expect career == Drifter)");
}

}  // namespace
}  // namespace NORV::Velkor
