/*
 * Declares a chain that runs both ways: the view gives the players to the handler, the handler
 * gives one player to each row, and a row's button calls back to the view. For that return path
 * the handler and the rows carry a reference to the view. The banner shares only the star row with
 * them and has its own timer.
 */
#pragma once

/// The list of the game's wanted drifters, with their stars, from which an officer can take up a chase, and the
/// banner that announces a most-wanted drifter to everybody.

#include <map>
#include <vector>

#include "gameplay/career/data/career_type.h"
#include "online/data/wanted_system_events.h"
#include "ui/framework/views/velkor_base_view.h"
#include "ui/framework/widgets/recycling_list_helper.h"
#include "ui/screens/hud/career/processing_hold.h"
#include "ui/screens/hud/chase/chase_views.h"
#include "ui/screens/hud/chase/chase_widgets.h"

namespace NORV::Velkor {

// Declared ahead because the row and the handler refer to the view, which is defined after them
// and refers to the handler itself.
class MostWantedPlayersView;

/// One wanted drifter.
class MostWantedPlayerItem final : public Component {
public:
    Ref<Text> playerNameText;
    Ref<StarRow> selectedStars;
    Ref<Button> acceptChaseBtn;
    Ref<BaseProfileModel> playerProfileModel;

    void InitializeItem(const WantedPlayer& player, CareerType myCareer, Ref<MostWantedPlayersView> view);
    void OnPoliceAcceptChase();

private:
    // Copied from the player when the row is filled, and sent with the chase request on a tap.
    uint8_t m_WantedActorId = 0;
    uint8_t m_WantedStars = 0;
    CareerType m_MyCareerType = CareerType::None;
    Ref<MostWantedPlayersView> m_MostWantedPlayersView;
};

class MostWantedPlayerHandler final : public RecyclingListHelper {
public:
    void InitializeHandler(std::vector<WantedPlayer> players, CareerType career, Ref<MostWantedPlayersView> view);
    void ProvideData(SceneObject& cell, int index) override;

private:
    void Init() override {}

    // The handler's own copy, whose positions are the cell indices that ProvideData receives.
    std::vector<WantedPlayer> m_WantedPlayers;
    CareerType m_CareerType = CareerType::None;
    Ref<MostWantedPlayersView> m_MostWantedPlayersView;
};

class MostWantedPlayersView final : public VelkorBaseView {
public:
    // Together with the handler's list these are three alternatives: once an answer is in, either
    // the list or the empty message is on, and the loader is off.
    Ref<SceneObject> engineLoader, noPlayerFoundText;
    Ref<MostWantedPlayerHandler> mostWantedPlayerHandler;

    void OnBack();
    void OnPoliceAcceptToChaseDrifter(uint8_t actorId, uint8_t stars);

protected:
    void OnViewShown() override;
    void OnViewHiding() override;

private:
    void OnWantedPlayers(const std::vector<WantedPlayer>* players);

    // Held from the officer's tap until the answer or the hiding of the view, whichever comes
    // first.
    ProcessingHold m_Spinner;
};

class MostWantedNotificationView final : public VelkorDataView<MostWantedNotificationViewData> {
public:
    int autoHideTimeInSec = 5;
    Ref<Text> wantedPlayerNameText;
    Ref<StarRow> selectedStars;

protected:
    void OnDataShown(const MostWantedNotificationViewData& data) override;

private:
    // Kept so that new data can stop the timer of the banner before it.
    RoutineHandle m_AutoHide;
};

}  // namespace NORV::Velkor
