/*
 * Runs the startup views: the loader follows the scene loading events, login passes the player's
 * choice on as an event, and the small notices fill in their data. Login and the loader hand the
 * screen to each other: login hides the loader once shown, and a login request hides login and
 * shows the loader again. The loader prepares its next background each time it is disabled after a
 * showing, so that it can be ready before the next load starts.
 */
#include "ui/shell/startup_views.h"

#include "backend/data/remote_settings.h"
#include "core/data/game_state.h"
#include "core/data/scene_flow.h"
#include "core/data/title_configs.h"
#include "platform/base/random.h"
#include "platform/localization/localization.h"
#include "platform/phone/device.h"
#include "platform/render/graphics.h"
#include "platform/scene/application.h"
#include "ui/data/link_settings.h"

namespace NORV::Velkor {
namespace {

constexpr char DefaultTagLine[] = "Velkor is for enhance drifters skills";

// Falls back to the default line both when the list is empty and when the picked entry has no text
// in the current language.
std::string PickTagLine() {
    const std::vector<LanguageTexts>& lines = Asset<LoadingTagLineData>()->Value();
    const std::string* line = lines.empty() ? nullptr : Random::Shared().Pick(lines).Find(Localization::LanguageCode());
    return line ? *line : Localized(DefaultTagLine);
}

}  // namespace

void SceneLoaderView::OnViewCreate() {
    Asset(Events::SceneLoadingStart)->AddListener(this, &SceneLoaderView::OnSceneLoadingStart);
    Asset(Events::SceneLoadingComplete)->AddListener(this, &SceneLoaderView::OnSceneLoadingComplete);
    Asset(Events::ToggleSceneLoadingFreeze)->AddListener(this, &SceneLoaderView::OnToggleSceneLoadingFreeze);
    LoadInitialBackgroundFromResources();
}

void SceneLoaderView::LoadInitialBackgroundFromResources() {
    loadingTagLine->SetText(Localized(DefaultTagLine));
    m_ResourcesBackgroundInstance = Instantiate(LoadingBackgrounds::Initial, parallaxParent);
}

void SceneLoaderView::OnSceneLoadingStart() {
    // While frozen, both the start and the completion of a load are ignored: a loader on screen
    // stays there, and a hidden one stays hidden.
    if (m_FreezeLoading) return Log::Info("[Scene Loader View]  Scene loading view freezed.");
    Show();
}

void SceneLoaderView::OnSceneLoadingComplete() {
    if (m_FreezeLoading) return Log::Info("[Scene Loader View] Scene loading view freezed.");
    // Behind the loading screen, rather than in the first frames of play. The showroom is left to ready itself as it
    // draws: readying all of it would keep, through every later drive, the programs of what it never shows.
    if (Asset<GameStateScriptableData>()->Value().gameState == GameState::Gameplay) Graphics::PrepareScene();
    Hide(false, false);
}

void SceneLoaderView::OnViewShown() {
    // Later siblings are drawn on top, so this puts the loader above the other views beside it.
    Object().SetAsLastSibling();
    Log::Info(":: Showing Scene Loading View. ::");
    m_IsViewShowed = true;
    versionText->SetText("App v" + Application::Version() + " Sys v" +
                         Asset<RemoteSettingsData>()->localVersionSettings.GetCombinedVersion());
    // If the background is still loading, the callback in LoadRandomBackground does this when it
    // arrives. At the first showing none has been requested yet, so the default tag line stays.
    if (m_CurrentLoadingBackground.Result()) ActiveLoadingContent();
}

void SceneLoaderView::OnViewHiding() {
    Log::Info(":: Hiding Scene Loading View. ::");
}

void SceneLoaderView::ActiveLoadingContent() {
    loadingContent->SetActive(true);
    loadingTagLine->SetText(PickTagLine());
}

void SceneLoaderView::OnDisable() {
    // The exchange clears the flag as it reads it, so only the first disable after a showing goes
    // on. A disable before any showing, or while the application quits, loads nothing.
    if (!std::exchange(m_IsViewShowed, false) || Application::IsQuitting()) return;
    if (m_ResourcesBackgroundInstance) m_ResourcesBackgroundInstance->Destroy();
    // The range starts at 1, so the entry at index 0 is not picked here.
    LoadRandomBackground(Random::Range(1, static_cast<int>(std::size(LoadingBackgrounds::Layers))));
}

void SceneLoaderView::LoadRandomBackground(int index) {
    // Lets go of the previous background before the handle is overwritten, since the handle is
    // what releases it.
    m_CurrentLoadingBackground.Release();
    m_CurrentLoadingBackground = Catalogue::InstantiateAsync(this, LoadingBackgrounds::Layers[index], parallaxParent);
    m_CurrentLoadingBackground.OnCompleted({this, [this] {
                                                // The load may finish while the view is hidden; then
                                                // OnViewShown finds the result and switches the
                                                // content on.
                                                if (m_IsViewShowed) ActiveLoadingContent();
                                            }});
}

void LoginView::OnViewCreate() {
    Asset<LoginProfileRequestEvent>()->AddListener(this, &LoginView::OnProfileLogin);
    const LinkSettings links = LinkSettings::Load();
    termsAndCondition->SetText(Localized("Terms And Privacy Consent", links.terms, links.privacyPolicy));
}

void LoginView::OnEnable() {
    // Set before SetLoginButtons, which reads the box to decide whether the buttons can be
    // pressed.
    privacyPolicy->SetIsOn(true);
    SetLoginButtons();
}

void LoginView::OnViewShown() {
    googleButton->SetActive(true);
    // The loader goes only now that login is on screen, so no gap shows between them.
    ViewManagerOf(ViewLayer::Global)->HideView<SceneLoaderView>();
}

void LoginView::SetLoginButtons() {
    for (const Ref<Button>& button : loginButtons) button->SetInteractable(privacyPolicy->IsOn());
}

void LoginView::RequestLogin(ProfileType type) {
    // This view listens to the same event, so raising it also brings OnProfileLogin, which swaps
    // login for the loader.
    Asset<LoginProfileRequestEvent>()->Raise({.profileType = type});
}

void LoginView::OnEmailLogin() {
    ViewManagerOf(ViewLayer::Global)->ShowView<EmailLoginView>(EmailLoginViewData{.isLinkDevice = false});
}

void LoginView::OnProfileLogin(const LoginRequest& request) {
    // A request to link an account is not a new sign-in, so the screen stays as it is.
    if (request.isLinkingAccount) return;
    Hide(false, false);
    ViewManagerOf(ViewLayer::Global)->ShowView<SceneLoaderView>();
}

void LoginView::OnPointerClick(const PointerEvent& event) {
    Log::Info("::: On Pointer Click :::");
    const std::string address = termsAndCondition->LinkAt(event.position);
    // LinkAt gives an empty address when the touch lands on plain words between the links.
    if (address.empty()) return;
    Device::OpenUrl(address);
    Log::Info("::: Terms and Condition Link Clicked :::");
}

void ServerMaintenanceView::OnDataShown(const ServerMaintenanceViewData& data) {
    // Without arguments there is no time to announce, so the notice closes at once.
    if (!data.showMaintenanceMessageArgs) return Hide(false, false);
    maintenanceMessageText->SetText(Localized("Game Under Maintenance Message", data.showMaintenanceMessageArgs->eta));
}

void UpdateRequireView::OnUpdateNowClick() {
    Device::OpenUrl(LinkSettings::Load().storePage);
}

void GameAnalyticsView::OnDataShown(const GameAnalyticsViewData& data) {
    m_IsFps = data.isFps;
    fpsCount->Object().SetActive(m_IsFps);
}

void GameAnalyticsView::OnFrame() {
    // A delta of zero is skipped because the rate is its inverse; a frame of 0.02 seconds gives 1
    // / 0.02, shown as 50. Unscaled time keeps the figure true when the game's time is slowed or
    // paused.
    if (m_IsFps && Time::UnscaledDelta() > 0)
        fpsCount->SetText("FPS : " + FormatNumber(1 / Time::UnscaledDelta(), "00"));
}

}  // namespace NORV::Velkor
