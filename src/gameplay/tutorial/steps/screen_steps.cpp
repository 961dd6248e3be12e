#include "gameplay/tutorial/steps/screen_steps.h"

#include "core/data/player_actor_data.h"
#include "core/data/scene_flow.h"
#include "online/data/selected_map_type_data.h"
#include "platform/base/text.h"
#include "social/data/profile_events.h"

namespace NORV::Velkor {

void EnterYourNameStep::ExecuteTutorialStep() {
    Log::Info("Executing Step {0}", GetType().Name());
    ShowOverlay();
}

void EnterYourNameStep::UpdateTutorialStep(const TutorialStep& progress) {
    const auto* named = dynamic_cast<const EnterYourNameStep*>(&progress);
    if (!named || IsBlank(named->playerName) || m_UpdatingPlayerName) return;

    m_PlayerName = named->playerName;
    m_UpdatingPlayerName = true;
    // Added for each request and removed at its answer, so that every answer is handled once.
    Asset<UpdatePlayerNameResponseEvent>()->AddListener(this, &EnterYourNameStep::PlayerNameUpdated);
    Asset(Events::RequestToUpdatePlayerName)->Raise(m_PlayerName);
}

void EnterYourNameStep::PlayerNameUpdated(const UpdatePlayerNameResponseArgs& answer) {
    m_UpdatingPlayerName = false;
    Asset<UpdatePlayerNameResponseEvent>()->RemoveListener(this, &EnterYourNameStep::PlayerNameUpdated);
    if (IsStepCompleted()) return;
    if (!answer.isSuccess) return;  // the overlay shows the reason, and the player may try again
    // The profile manager has written the name into the login result, and the chat and the room service follow its
    // answer; the step only ends.
    HideOverlay();
    CompleteTutorialStep();
}

void EnterYourNameStep::OnDestroy() {
    Asset<UpdatePlayerNameResponseEvent>()->RemoveListener(this, &EnterYourNameStep::PlayerNameUpdated);
    VelkorTutorialStep::OnDestroy();
}

void PressCarGalleryStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
    ReadSetting(settings, "stepMessage", stepMessage);
}

void PressPlayGameStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
    ReadSetting(settings, "stepMessage", stepMessage);
}

void PressPlayGameStep::ExecuteTutorialStep() {
    ShowOverlay();
    AwaitGameState(GameState::Gameplay);
}

void CareerPressPlayGameStep::Configure(const Json& settings) {
    ReadSetting(settings, "stepTitle", stepTitle);
    ReadSetting(settings, "stepMessage", stepMessage);
}

void CareerPressPlayGameStep::ExecuteTutorialStep() {
    Asset<GameStateScriptableEvent>()->AddListener(this, &CareerPressPlayGameStep::GameStateChange);
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) LoadStepViews();
}

void CareerPressPlayGameStep::GameStateChange(GameState state) {
    if (state == GameState::Garage) LoadStepViews();
}

void CareerPressPlayGameStep::LoadStepViews() {
    ShowOverlay();
}

void CareerPressPlayGameStep::UpdateTutorialStep(const TutorialStep&) {
    if (IsStepCompleted()) return;
    StopListening();
    Asset<GameStateScriptableData>()->SetGamePlayState(GamePlayState::Solo);
    Asset(Events::SceneLoadingStart)->Raise();
    Asset<SelectedMapTypeData>()->SetSelectedMap(GameplayMapType::CityMap);
    Asset(Events::PlayGame)->Raise();
    CompleteTutorialStep();
}

void CareerPressPlayGameStep::EnterPlayToResume() {
    Run(EnterPlayOnceTheGarageStands());
}

// Play is built from the garage's car, so it goes in as a press on Start would: once that car and the home screen
// stand.
Routine CareerPressPlayGameStep::EnterPlayOnceTheGarageStands() {
    const Asset<PlayerActorData> actors;
    const Asset<TutorialScreensState> screens;
    co_await Until([&] { return bool(actors->Value().garageCar); });
    co_await Until([&] { return screens->isHomeViewShown(); });
    co_await NextFrame();
    co_return UpdateTutorialStep(*this);
}

void CareerPressPlayGameStep::ExecuteSkipStepAction(Action<> skippedResponse) {
    StopListening();
    AnswerSkip(skippedResponse);
}

void CareerPressPlayGameStep::OnDestroy() {
    StopListening();
    VelkorTutorialStep::OnDestroy();
}

void CareerPressPlayGameStep::StopListening() {
    Asset<GameStateScriptableEvent>()->RemoveListener(this, &CareerPressPlayGameStep::GameStateChange);
}

void ReturnToGarageStep::ExecuteTutorialStep() {
    // Taken up by a restart, which stands in the garage already.
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Garage) return CompleteTutorialStep();
    Asset(Events::ReturnToGarage)->Raise();
    AwaitGameState(GameState::Garage);
}

}  // namespace NORV::Velkor
