#pragma once

#include "gameplay/career/data/career_data.h"
#include "gameplay/career/data/jail_mini_game.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

class ProcessingHold;
class TimingWheelController;

/// Asks the price of a try of the lock game, has the back-end charge it and opens the game once it is paid. A price
/// the player cannot meet, or a charge that fails, says so instead. `spinner` holds the spinner during the charge, and
/// owns the answers: they go with it.
void PlayPaidLockGame(ProcessingHold& spinner);

/// The lock game of the jail, opened once the try has been paid for: the wheel runs as soon as the screen is in. A win
/// is confirmed with the back-end before the drifter goes free; a loss makes the next try dearer and faster.
class MiniGameView final : public VelkorBaseView {
public:
    Ref<TimingWheelController> timingWheelController;

    void OnBack();
    void OnTap();
    void OnGameWon();
    void OnGameLost();

protected:
    void OnViewShowOver() override;

private:
    Asset<MiniGameConfigData> m_MiniGameConfigData;
    Asset<CareerData> m_CareerData;
    bool m_IsConfirming = false;
};

}  // namespace NORV::Velkor
