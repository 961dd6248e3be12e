/*
 * Declares the views a player can meet around startup: the scene loader, the login screen, the
 * maintenance and update notices, and the frame-rate counter. The framework drives each one
 * through protected overrides such as OnViewCreate, OnViewShown and OnDataShown, while clicks
 * arrive at public handlers. On the login screen the provider buttons funnel into RequestLogin,
 * and clicks on the terms text reach the view through TermsClickArea. The Build functions at the
 * end each work on one view that has already been created.
 */
#pragma once

// What stands between the start of the app and the home screen.

#include "platform/canvas/pointer_events.h"
#include "platform/scene/catalogue.h"
#include "ui/framework/views/view_registry.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {

/// The catalogue's parallax backgrounds. The first also stands behind the login screen.
namespace LoadingBackgrounds {
inline constexpr char Initial[] = "Login Parallex - Background";
// The first entry reuses Initial rather than repeating its text, so the two cannot drift apart
// when the key changes.
inline constexpr const char* Layers[] = {Initial, "LoadingBackground/Dawn", "LoadingBackground/Night",
                                         "LoadingBackground/Noon"};
}  // namespace LoadingBackgrounds

class SceneLoaderView final : public BaseView {
public:
    Ref<SceneObject> loadingContent;
    Ref<SceneObject> parallaxParent;
    Ref<Text> loadingTagLine, versionText;

protected:
    void OnViewCreate() override;
    void OnViewShown() override;
    void OnViewHiding() override;
    /// Fading in afresh would show the half-built scene behind it.
    bool ReshowsWhileOpen() const override { return false; }
    // A hide request is accepted only while the view is open, so one that comes too early or a
    // second time is refused.
    bool CanHide() const override { return IsOpen(); }

private:
    void OnDisable() override;
    void OnSceneLoadingStart();
    void OnSceneLoadingComplete();
    // Only stores the flag: the last call wins, and code that honours the freeze has to read
    // m_FreezeLoading itself.
    void OnToggleSceneLoadingFreeze(bool freeze) { m_FreezeLoading = freeze; }
    void LoadInitialBackgroundFromResources();
    void LoadRandomBackground(int index);
    void ActiveLoadingContent();

    /// Serves the first show only.
    Ref<SceneObject> m_ResourcesBackgroundInstance;
    InstanceHandle m_CurrentLoadingBackground;
    bool m_IsViewShowed = false;
    bool m_FreezeLoading = false;
};

class LoginView final : public VelkorBaseView {
public:
    Ref<SceneObject> appleButton, gameCenterButton, googleButton;
    Ref<Text> termsAndCondition;
    Ref<Toggle> privacyPolicy;
    std::vector<Ref<Button>> loginButtons;

    void OnGuestLogin() { RequestLogin(ProfileType::Guest); }
    void SignInWithGoogle() { RequestLogin(ProfileType::GameService); }
    void SignInWithApple() { RequestLogin(ProfileType::AppleSignIn); }
    void SignInWithGameCenter() { RequestLogin(ProfileType::GameCenter); }
    void OnEmailLogin();
    // Passes no state along, so SetLoginButtons has to work out the buttons from the view itself.
    void OnTermsAndPolicyClick() { SetLoginButtons(); }
    // TermsClickArea forwards its event here unchanged.
    void OnPointerClick(const PointerEvent& event);

protected:
    void OnViewShown() override;
    void OnViewCreate() override;

private:
    void OnEnable() override;
    void SetLoginButtons();
    // Shared by the guest, Google, Apple and Game Center handlers, which differ only in the type
    // they pass; Google, for instance, sends GameService.
    void RequestLogin(ProfileType type);
    void OnProfileLogin(const LoginRequest& request);
};

/// Hands clicks on the terms text to its view.
class TermsClickArea final : public Component, public PressHandler {
public:
    // The area needs a LoginView up its hierarchy, because the result of the lookup is used
    // directly.
    void OnPointerClick(const PointerEvent& event) override {
        GetComponentInParent<LoginView>()->OnPointerClick(event);
    }
};

/// Like the update notice, it has no way out inside the app.
class ServerMaintenanceView final : public VelkorDataView<ServerMaintenanceViewData> {
public:
    Ref<Text> maintenanceMessageText;

protected:
    void OnDataShown(const ServerMaintenanceViewData& data) override;
};

// Unlike the maintenance notice, it is not a data view and has no OnDataShown to fill in.
class UpdateRequireView final : public VelkorBaseView {
public:
    void OnUpdateNowClick();
};

/// The frame-rate counter.
class GameAnalyticsView final : public VelkorDataView<GameAnalyticsViewData> {
public:
    Ref<Text> fpsCount;

protected:
    void OnDataShown(const GameAnalyticsViewData& data) override;

private:
    void OnFrame() override;

    bool m_IsFps = false;
};

// The builders are neither members nor friends, so they reach only the public part of a view. That
// is why the Ref fields and click handlers they may need have to stay public.
void BuildSceneLoaderView(SceneLoaderView& view, Kit::Screen screen);
void BuildLoginView(LoginView& view, Kit::Screen screen);
void BuildServerMaintenanceView(ServerMaintenanceView& view, Kit::Screen screen);
void BuildUpdateRequireView(UpdateRequireView& view, Kit::Screen screen);
void BuildGameAnalyticsView(GameAnalyticsView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
