/*
 * Lays out the loading screen, the login screen, the maintenance and update notices and the frame
 * rate counter. Each builder fills an empty screen, binds the buttons to the view's methods and
 * stores in the view's fields the pieces that the view changes later. Those fields must be set
 * before the view's own callbacks run, since the callbacks use them unchecked. The loading and
 * login screens share the wordmark, and the two notices share one panel.
 */
#include "platform/canvas/canvas.h"
#include "ui/framework/themes/ui_theme.h"
#include "ui/framework/views/view_animation.h"
#include "ui/framework/widgets/button_emitters.h"
#include "ui/shell/startup_views.h"

namespace NORV::Velkor {
namespace {

constexpr float WordmarkSize = 190;

void AddWordmark(Kit::Box parent) {
    const auto wordmark = parent.Display("Game Title").Centred().Shadowed();
    wordmark->SetFontSize(WordmarkSize);
    wordmark->SetGradient(LinearGradient::Down(Colors::White, Colors::White));
    wordmark.Add<UIThemeBinder>(UIElementCategory::Wordmark);
}

/// Covers the screen, stops touches and takes a parallax background.
Kit::Box AddBackgroundHolder(Kit::Screen screen) {
    const Kit::Box holder = screen.Overlay().Named("Background");
    const Ref<Image> ink = holder.Add<Image>();
    ink->SetColor(Kit::Palette::Ink);
    ink->SetRaycastTarget(true);
    return holder;
}

/// A notice that the player cannot leave; the piece takes its words.
Kit::Box AddNotice(Kit::Screen screen, Kit::IconName icon, Kit::Key title) {
    // The background goes in before the panel, so that the panel is drawn over it.
    Instantiate(LoadingBackgrounds::Initial, &AddBackgroundHolder(screen).Object());
    const auto panel =
        screen.Centre().Panel().Width(Kit::Measure::Dialog).Pad(Kit::Space::Edge).Spacing(Kit::Space::Roomy).Centred();
    panel.Emblem(icon);
    panel.Title(title);
    return panel;
}

}  // namespace

void BuildSceneLoaderView(SceneLoaderView& view, Kit::Screen screen) {
    view.viewAnimationAddOn = std::make_unique<FadeAnimationAddOn>(screen, ViewMotionSeconds);
    view.coversUntilHidden = true;
    // Kept because the view puts its backgrounds under this holder at run time: first the initial
    // one, later one picked at random.
    view.parallaxParent = AddBackgroundHolder(screen);
    screen.EdgeShade();
    const auto sky = screen.Centre();
    AddWordmark(sky);
    screen.Spacer();

    const auto footer = screen.Row(Kit::Space::Roomy);
    const auto content = footer.Row(Kit::Space::Roomy).Grow();
    content.Spinner(Kit::Size::Medium);
    view.loadingTagLine = content.Strong().Grow().Lines(2).Shadowed();
    // This row holds the spinner and the tag line, so the view can switch on both at once. The
    // version text stands outside it in the footer and does not depend on it.
    view.loadingContent = content;
    view.versionText = footer.Caption().Shadowed();
}

void BuildLoginView(LoginView& view, Kit::Screen screen) {
    Instantiate(LoadingBackgrounds::Initial, &AddBackgroundHolder(screen).Object());
    const auto body = screen.Body();
    const auto brand = body.Column().Grow();
    const auto sky = brand.Centre().Column(Kit::Space::None).Centred();
    AddWordmark(sky);
    sky.Heading("Login Slogan").Shadowed();
    brand.Spacer();

    const auto panel = body.Panel().Width(Kit::Measure::Panel).AlignSelf(Align::Centre).Pad(Kit::Space::Wide);
    panel.Title("Login Welcome");
    panel.Caption("Login Hint").Lines(2);
    // Names a sign-in button and records it in loginButtons, which SetLoginButtons walks to enable
    // or disable them by the consent box. A sign-in button added without this would stay pressable
    // while consent is off. The piece is returned so that callers can go on to hide it or add
    // components.
    const auto add = [&](Kit::Piece<Button> button, const char* name) {
        view.loginButtons.push_back(button.Named(name));
        return button;
    };
    const auto guest =
        add(panel.PrimaryButton("Play As Guest", {&view, &LoginView::OnGuestLogin}, "play_arrow"), "Guest");
    const Ref<ButtonFxEmitter> bounce = guest.Add<ButtonFxEmitter>();
    bounce->playButtonClickTween = true;
    bounce->targetTweenScale = 0.96f;
    view.googleButton =
        add(panel.Button("Sign In With Store Account", {&view, &LoginView::SignInWithGoogle}, "videogame_asset"),
            "StoreAccount");
    // Hidden but still recorded in loginButtons, so its enabled state already agrees with the
    // consent box if it is ever shown. The Game Center button below works the same way.
    view.appleButton = add(panel.Button("Sign In With Apple", {&view, &LoginView::SignInWithApple}), "Apple").Hidden();
    view.gameCenterButton =
        add(panel.Button("Sign In With Game Center", {&view, &LoginView::SignInWithGameCenter}), "GameCenter").Hidden();
    add(panel.Button("Sign In With Email", {&view, &LoginView::OnEmailLogin}, "email"), "Email");

    panel.Divider();
    const auto consent = panel.Row();
    view.privacyPolicy = consent.Checkbox({}, {&view, &LoginView::OnTermsAndPolicyClick}).Named("Consent");
    const auto terms = consent.Caption().Grow().Lines(3).Named("Terms");
    // The text has to take touches for the links inside it to be pressed;
    // LoginView::OnPointerClick finds which link lies under the touch.
    terms->SetRaycastTarget(true);
    terms.Add<TermsClickArea>();
    view.termsAndCondition = terms;
}

void BuildServerMaintenanceView(ServerMaintenanceView& view, Kit::Screen screen) {
    // Left without words here, since ServerMaintenanceView::OnDataShown writes them with the
    // expected time.
    view.maintenanceMessageText = AddNotice(screen, "build", "Under Maintenance").Paragraph();
}

void BuildUpdateRequireView(UpdateRequireView& view, Kit::Screen screen) {
    const Kit::Box notice = AddNotice(screen, "system_update", "Update Required");
    notice.Paragraph("Update Required Message");
    notice.PrimaryButton("Update Now", {&view, &UpdateRequireView::OnUpdateNowClick}, "file_download");
}

void BuildGameAnalyticsView(GameAnalyticsView& view, Kit::Screen screen) {
    // Starts hidden; GameAnalyticsView::OnDataShown shows it when the data asks for the frame
    // rate.
    view.fpsCount =
        screen.At(Kit::Anchor::Bottom, Kit::Space::Tight).Caption().Tinted(Kit::Palette::Text).Shadowed().Hidden();
}

}  // namespace NORV::Velkor
