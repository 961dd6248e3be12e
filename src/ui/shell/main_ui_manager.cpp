#include "ui/shell/main_ui_manager.h"

#include "social/data/chat_events.h"
#include "social/data/chat_messages.h"
#include "ui/screens/lobby/lobby_views.h"

#include "car/garage/data/car_events.h"
#include "core/data/player_config.h"
#include "core/data/scene_flow.h"
#include "core/data/title_configs.h"
#include "economy/data/smart_offer_data.h"
#include "economy/data/store_data.h"
#include "gameplay/tutorial/data/tutorial.h"
#include "social/data/party_service.h"
#include "ui/framework/views/view_container.h"
#include "ui/screens/home/home_views.h"
#include "ui/screens/offers/offer_views.h"
#include "ui/screens/party/party_views.h"
#include "ui/screens/store/store_views.h"
#include "ui/shell/choose_name_view.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {

Ref<MainUIManager> MainUI() {
    return GetManager<MainUIManager>();
}

MainUIManager::MainUIManager() : VelkorUIManager(ViewLayer::Main) {
    hasCameraControlOnView = true;
    defaultStackView = TypeId::Of<HomeView>();
}

void MainUIManager::OnManagerCreate() {
    // The party layer listens from the start, and shows itself with the home screen.
    PlaceView(TypeId::Of<PartyView>());
}

void MainUIManager::AddListeners() {
    Asset<RewardClaimedScriptableEvent>()->AddListener(
        this, [this](const RewardClaimedArg& reward) { m_Rewards.Add(reward); });
    Asset<LevelUpdateScriptableEvent>()->AddListener(this, &MainUIManager::OnLevelUpdate);
    Asset<PurchaseCarResponseScriptableEvent>()->AddListener(this, &MainUIManager::OnPurchaseCarResponseEvent);
    Asset(Events::CanShowHomeView)->AddListener(this, &MainUIManager::OnCanShowHomeViewEvent);
    // A tutorial that ends without its name step, skipped at its welcome, leaves the name to ask: at once when the
    // player is at home, as the step would have asked it, with the next tutorial's panel waiting beneath the question.
    Asset<TutorialEvents>()->AllTutorialCompleted.Add(this, [this] { AskForAccountName(); });
    Asset<TutorialEvents>()->CompletedTutorial.Add(this, [this](Tutorial&) { AskForAccountName(); });
    Asset(Events::GiftSentReward)->AddListener(this, &MainUIManager::OnShowGiftSentRewardEvent);
    Asset(Events::ClickOnCar)->AddListener(this, &MainUIManager::OnClickOnCarEvent);
    Asset<PrivateMessageEvent>()->AddListener(this, &MainUIManager::OnPrivateMessage);
    if (const auto& party = Asset<PartyServiceData>()->Value()) {
        party->partyInvitationReceivedAction.Add(
            this, [this](const std::string& partyId, const OnlineUserModel& inviter) {
                ShowView<PartyInviteView>(PartyInviteViewData{.partyId = partyId, .invitee = inviter});
            });
    }
    Asset<RuntimeOfferData>()->requestToShowOfferWalls.Add(this, [this](const std::vector<RuntimeOfferConfig>& walls) {
        ShowView<OffersPromoView>(OfferPromoViewData{.runtimeOfferConfigs = walls});
    });
    // The store's offer walls, once their pictures have arrived; not before the player knows the game.
    Asset<StoreData>()->Value().offerPrepared.Add(this, [this] {
        const std::vector<CatalogItem>& walls = Asset<StoreData>()->Value().preparedOffers;
        if (walls.empty() || !Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted) return;
        ShowView<OffersPromoView>(OfferPromoViewData{.offerWalls = walls});
    });
    Asset<SmartOfferConfigData>()->ShowSmartOfferPopup.Add(
        this, [this] { ShowView<OffersPromoView>(OfferPromoViewData{.isSmartOffer = true}); });
}

void MainUIManager::Initialize() {
    m_IsInitialized = true;
    if (!canShowHomeView) return;
    ShowView<HomeView>();
    if (!AskForAccountName()) ShowWhatsNew();
}

bool MainUIManager::AskForAccountName() {
    const Ref<UIManager> global = ViewManagerOf(ViewLayer::Global);
    if (!WantsAccountName() || !IsShowing<HomeView>() || global->IsShowing<ChooseNameView>()) return false;
    // One popup at a time: the news wait for the name.
    global->ShowView<ChooseNameView>({}, {this, &MainUIManager::ShowWhatsNew});
    return true;
}

void MainUIManager::ShowWhatsNew() {
    if (Asset<PlayerConfigScriptableData>()->Value().isTutorialCompleted &&
        Asset<WhatsNewConfigData>()->ShouldShowWhatsNew()) {
        Log::Info("Showing what's new");
        ViewManagerOf(ViewLayer::Global)->ShowView<WhatsNewView>();
    }
}

void MainUIManager::OnPrivateMessage(const ChatMessagePtr& message) {
    const auto invitation = std::dynamic_pointer_cast<const PrivateRoomInviteMessage>(message);
    if (!invitation || message->isMineMessage) return;
    ShowView<RoomInviteView>(RoomInviteViewData{.inviteMessage = invitation});
}

void MainUIManager::OnClickOnCarEvent() {
    HideView<HomeView>(true, false);
    ShowView<CarSelectionView>();
}

bool MainUIManager::CanShowReward() const {
    const bool isHomeBeingMade = IsShowing<HomeView>() && !GetView(TypeId::Of<HomeView>());
    return m_IsInitialized && !isHomeBeingMade && m_LevelUpdates.empty();
}

void MainUIManager::OnShowGiftSentRewardEvent(const RewardClaimedArg& gift) {
    ShowView<GiftFeedbackView>(GiftFeedbackViewData{.rewardClaimedArg = gift});
}

void MainUIManager::OnLevelUpdate(const LevelUpdateArg& update) {
    m_LevelUpdates.push_back(update);
    if (m_LevelUpdates.size() == 1) ShowNextPopup();
}

void MainUIManager::OnLevelViewClosed() {
    if (m_LevelUpdates.empty()) return;
    m_LevelUpdates.front().OnLevelViewHide();
    m_LevelUpdates.pop_front();
    // The closing screen has yet to hide itself, and would take its successor with it.
    CallAfter(0, {this, &MainUIManager::ShowNextPopup}, TimeKind::Real);
}

void MainUIManager::ShowNextPopup() {
    // The rewards that waited for the level-ups come by themselves.
    if (m_LevelUpdates.empty()) return;
    const LevelUpdateArg& update = m_LevelUpdates.front();
    // Without its screen the level-up counts as seen at once, so that its own step and the queue behind it go on.
    if (!GetViewContainer().HasView(TypeId::Of<LevelUpView>())) {
        Log::Error("{} not found", TypeId::Of<LevelUpView>().FullName());
        return OnLevelViewClosed();
    }
    ShowView<LevelUpView>({}, {this, &MainUIManager::OnLevelViewClosed},
                          LevelUpViewData{.oldLevel = update.oldLevel,
                                          .newLevel = update.nextLevel,
                                          .rewards = update.rewards,
                                          .isLevelUpdateFromTutorial = update.updatedFromTutorial});
}

void MainUIManager::OnPurchaseCarResponseEvent(const CarPurchaseResponse& response) {
    const auto backToSelection = [this, response] {
        if (!response.carInventory.DisplayProperties.contains("unlockTime")) return ShowView<CarSelectionView>();
        ShowView<CarSelectionView>(CarSelectionViewData{.carPurchaseResponse = response});
    };
    HideView<CarSelectionView>();
    ShowView<CarShowcaseView>({}, {this, backToSelection},
                              CarShowcaseViewData{.carConfiguration = response.carConfiguration});
}

}  // namespace NORV::Velkor
