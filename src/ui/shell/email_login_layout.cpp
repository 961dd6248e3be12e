/*
 * Builds the three panels of the e-mail screen on the same centre spot over one scrim, and fills
 * the view's references to the widgets it drives. Every panel gets its slide preset from AddPanel,
 * and the view's SwitchToPanel uses these presets to bring one panel in and send the others out.
 * The code and password panels serve both sign-up and reset, so their titles, and the parts that
 * just one of the two needs, are kept for the view to change on opening.
 */
#include "platform/canvas/input_field.h"
#include "ui/framework/widgets/language_components.h"
#include "ui/shell/email_login_view.h"

namespace NORV::Velkor {
namespace {

constexpr float CodeButtonWidth = 260;

/// One of the three panels. The piece is its title, and takes its content.
Kit::Piece<Text> AddPanel(EmailLoginView& view, Kit::Screen screen, Kit::Key title, Ref<UITweenPreset>& preset) {
    const auto panel = screen.At(Kit::Anchor::Centre).Panel().Width(Kit::Measure::Dialog).Pad(Kit::Space::Wide);
    preset = AddSlidingPanel(panel.Object());
    const auto header = panel.Row();
    const auto heading = header.Title(title).Grow();
    header.IconButton("close", {&view, &EmailLoginView::OnBack}).Named("Close");
    // Pairs the panel with its heading, so a caller can go on adding content to the result and can
    // also take the heading's address from it to change the title later.
    return {panel, *heading};
}

/// Emptied whenever its panel goes, so that no password stays in memory.
Ref<InputField> AddPassword(Kit::Box panel, Kit::Key placeholder, const char* name) {
    const auto field = panel.TextField(placeholder, "lock").Named(name);
    field->SetContent(InputField::Content::Password);
    field.Add<R2LTracker>()->inputTextField = field;
    return field;
}

void AddLoginPanel(EmailLoginView& view, Kit::Screen screen) {
    const Kit::Box panel = AddPanel(view, screen, "Sign In With Email", view.loginRectTween);
    view.loginEmail = panel.TextField("Email Address", "email").Named("LoginEmail");
    view.loginPassword = AddPassword(panel, "Password", "LoginPassword");
    // Submitting the password field runs the same method as the Sign In button, so both ways pass
    // the same blank checks.
    view.loginPassword->onSubmit.Add(&view, &EmailLoginView::LoginWithEmail);
    panel.PrimaryButton("Sign In", {&view, &EmailLoginView::LoginWithEmail}).Named("SignIn");
    const auto links = panel.Row().Justify(Align::Stretch);
    links.TextButton("Forgot Password", {&view, &EmailLoginView::OpenForgotPassword}).Named("ForgotPassword");
    links.TextButton("Sign Up", {&view, &EmailLoginView::OpenSignUp}).Named("SignUp");
}

void AddCodePanel(EmailLoginView& view, Kit::Screen screen) {
    // The title is left out here because OpenCodePanel writes either the sign-up or the
    // forgot-password one each time the panel opens.
    const auto panel = AddPanel(view, screen, {}, view.signUpRectTween);
    view.registerAndForgotPopupTitle = &*panel;
    panel.Caption("Code Hint").Lines(2);
    const auto address = panel.Row();
    view.registerEmail = address.TextField("Email Address", "email").Named("RegisterEmail").Grow();
    // This button and the countdown below share one place in the row and one width:
    // SetWaitingForCode turns one on as it turns the other off, so the address field beside them
    // keeps its size.
    view.registerSentOtp = address.Button("Send Code", {&view, &EmailLoginView::SendRegisterEmailOtp})
                               .Named("SendCode")
                               .Width(CodeButtonWidth);
    view.registerWaitTimeOtp = address.Button("Send Code").Named("CodeCountdown").Width(CodeButtonWidth);
    view.registerWaitTimeOtp->SetInteractable(false);
    // The countdown is written on the disabled button's own label, once a second while the wait
    // lasts.
    view.waitTimeSentOtp = view.registerWaitTimeOtp->label;
    view.registerVerificationCode = panel.TextField("Verification Code", "vpn_key").Named("Code");
    view.registerVerificationCode->SetContent(InputField::Content::Digits);
    // Kept by the view because it is switched off on opening and comes on when a code has been
    // sent.
    view.confirmRegisterOtp = panel.PrimaryButton("Verify", {&view, &EmailLoginView::VerifyRegisterEmailOtp});
    view.resetPassBackBtn =
        panel.TextButton("Back To Sign In", {&view, &EmailLoginView::OnCloseResetPasswordPopup}).Named("BackToSignIn");
}

void AddPasswordPanel(EmailLoginView& view, Kit::Screen screen) {
    const auto panel = AddPanel(view, screen, "Choose Password", view.setPasswordRectTween);
    view.setPasswordTitle = &*panel;
    // Hidden by the view for a reset or a device link; RegisterEmailAddress reads that hidden
    // state to know whether a name is required.
    view.registerName = panel.TextField("Enter Your Name", "person").Named("RegisterName");
    view.registerPassword = AddPassword(panel, "Password", "NewPassword");
    view.registerConfirmPassword = AddPassword(panel, "Repeat Password", "RepeatPassword");
    panel.Caption("Password Notes").Lines(2);
    panel.PrimaryButton("Save Password", {&view, &EmailLoginView::RegisterEmailAddress}).Named("SavePassword");
}

}  // namespace

void BuildEmailLoginView(EmailLoginView& view, Kit::Screen screen) {
    screen.Scrim();
    AddLoginPanel(view, screen);
    AddCodePanel(view, screen);
    AddPasswordPanel(view, screen);
}

}  // namespace NORV::Velkor
