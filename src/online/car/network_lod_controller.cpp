/*
 * Turns a view's cell and rank into model detail, sound detail and shadows for other players'
 * cars. The thresholds sit in three stateless functions, which the two components call each
 * physics step. Only the shadows keep state between steps, because they have to be given back.
 */
#include "online/car/network_lod_controller.h"

#include "car/audio/car_audio_controller.h"
#include "car/garage/presentation/car_lod.h"
#include "platform/render/renderer.h"
#include "realtime/rooms/norv_network_view.h"

namespace NORV::Velkor {

using RealtimeMultiplayer::NorvNetworkView;

CarLodChoice NetworkCarLodFor(uint8_t cell, uint8_t rank) {
    using enum CarLodLevel;
    if (cell == 0 && rank <= 3) return {Level1, Level1};
    if (cell <= 1 && rank <= 5) return {Level2, Level2};
    // In the nearest ring the wheels keep a finer model than the body: cell 0, rank 6 gives Level3
    // with Level2 wheels, while cell 1, rank 6 gives Level3 for both.
    return {Level3, cell == 0 ? Level2 : Level3};
}

LodLevel NetworkCarAudioLodFor(uint8_t cell, uint8_t rank) {
    using enum LodLevel;
    if (cell == 0) return rank <= 3 ? Level1 : rank <= 5 ? Level2 : Level3;
    if (cell == 1) return rank <= 5 ? Level2 : Level3;
    return Level3;
}

bool NetworkCarCastsShadowsFor(uint8_t cell, uint8_t rank) {
    return cell == 0 && rank <= 3;
}

void NetworkLodController::OnCreate() {
    if (!norvNetworkView) norvNetworkView = GetComponent<NorvNetworkView>();
}

void NetworkLodController::OnPhysicsStep() {
    if (!norvNetworkView || norvNetworkView->IsMine()) return;
    const auto [level, wheelLevel] = NetworkCarLodFor(norvNetworkView->currentCell, norvNetworkView->rankInCurrentCell);
    for (const Ref<ILodController>& controller : lodControllers) {
        if (controller) controller->SwitchLod(level, wheelLevel);
    }
    CastShadows(NetworkCarCastsShadowsFor(norvNetworkView->currentCell, norvNetworkView->rankInCurrentCell));
}

void NetworkLodController::CastShadows(bool isCasting) {
    // A model loaded since the last look casts until the next one, half a second later at most.
    constexpr int StepsBetweenChecks = 25;
    // The counter runs only while shadows are off. Set to 25, it lets 24 steps return early, and
    // the 25th searches the car again.
    if (!car || (isCasting == m_IsCastingShadows && (isCasting || --m_StepsToShadowCheck > 0))) return;
    m_IsCastingShadows = isCasting;
    m_StepsToShadowCheck = StepsBetweenChecks;
    std::erase(m_ShadowsTakenFrom, nullptr);
    if (isCasting) {
        for (const Ref<Renderer>& renderer : std::exchange(m_ShadowsTakenFrom, {})) renderer->castShadows = true;
        return;
    }
    for (const Ref<Renderer>& renderer : car->GetComponentsInChildren<Renderer>(Search::IncludeInactive)) {
        // Skipping these keeps a renderer that cast no shadow to begin with off the list, so it is
        // not given one later, and repeated searches add no duplicates.
        if (!renderer->castShadows) continue;
        renderer->castShadows = false;
        m_ShadowsTakenFrom.push_back(renderer);
    }
}

void NetworkCarAudioLodController::OnCreate() {
    if (!norvNetworkView) norvNetworkView = GetComponent<NorvNetworkView>();
}

void NetworkCarAudioLodController::OnPhysicsStep() {
    if (!norvNetworkView || norvNetworkView->IsMine() || !carAudioController) return;
    carAudioController->SwitchLOD(
        NetworkCarAudioLodFor(norvNetworkView->currentCell, norvNetworkView->rankInCurrentCell));
}

}  // namespace NORV::Velkor
