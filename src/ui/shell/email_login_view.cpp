/*
 * Drives signing in, signing up, resetting a password and linking a device through one set of
 * three panels. Sign-in goes straight from the first panel to a back-end event; the other paths
 * send a code, verify it, and then raise a request that carries the address and code remembered
 * from those steps. Two flags steer the shared methods: m_IsForgotPassword picks the service call,
 * the timer and the request, and m_IsLinkingDevice decides on the spinner, the name field and who
 * closes the screen. OpenCodePanel must run before the code steps, as it resets their data and
 * sets the first flag.
 */
#include "ui/shell/email_login_view.h"

#include "backend/data/password_rule.h"
#include "backend/sign_in/norv_open_id_manager.h"
#include "core/base/localization_util.h"
#include "core/utility/user_input_util.h"
#include "platform/base/text.h"
#include "platform/canvas/input_field.h"
#include "ui/framework/tweens/ui_tween_preset.h"
#include "ui/framework/widgets/shown_player_name.h"
#include "ui/shell/global_ui_manager.h"

namespace NORV::Velkor {
namespace {

void ShowToast(std::string message, MessageType type) {
    GlobalUI()->ShowView<ToastMessageView>(ToastMessageViewData{.message = std::move(message), .messageType = type});
}

void Warn(std::string_view key) {
    ShowToast(Localized(key), MessageType::Warning);
}

// Service answers are looked up as codes in the error table, successes included, while the
// screen's own warnings go through Localized.
void ShowServiceMessage(const std::string& code, MessageType type = MessageType::Error) {
    ShowToast(LocalizationUtil::GetLocalizationValue(code, StringTable::ErrorCodes), type);
}

void SetSpinner(bool isShown) {
    isShown ? GlobalUI()->ShowView<ProcessingView>() : GlobalUI()->HideView<ProcessingView>();
}

}  // namespace

void EmailLoginView::OnEnable() {
    Asset<BackendLinkingAccountResponseEvent>()->AddListener(this, &EmailLoginView::OnLinkedAccountResponse);
}

void EmailLoginView::OnDisable() {
    Asset<BackendLinkingAccountResponseEvent>()->RemoveListener(this, &EmailLoginView::OnLinkedAccountResponse);
}

void EmailLoginView::OnDataShown(const EmailLoginViewData& data) {
    SwitchToPanel(loginRectTween);
    // Set on every opening, so a link started earlier does not carry over into a plain sign-in.
    m_IsLinkingDevice = data.isLinkDevice;
}

// With no panel to keep, whichever one is active slides out.
void EmailLoginView::OnViewHidden() {
    SwitchToPanel(nullptr);
}

void EmailLoginView::SwitchToPanel(Ref<UITweenPreset> panel) {
    for (const Ref<UITweenPreset>& other : {loginRectTween, signUpRectTween, setPasswordRectTween}) {
        // The wanted panel is left out, so asking for the one already up does not slide it away
        // first. Inactive panels are skipped and play no exit.
        if (other != panel && other->Object().IsActiveSelf()) other->PlayTweenOut();
    }
    if (!panel) return;
    panel->Object().SetActive(true);
    panel->PlayTweenIn();
}

void EmailLoginView::SetDefaultRegistrationData() {
    for (const Ref<InputField>& field : {registerEmail, registerPassword, registerVerificationCode, registerName})
        field->SetText({});
    m_RegisteredEmail.clear();
    m_RegisteredVerificationCode.clear();
    // Stops the display alone: the timer itself stays with the timer manager, so leaving the panel
    // does not shorten the wait for the next code. OpenCodePanel picks it up again.
    m_Countdown.Stop();
    SetWaitingForCode(false);
    confirmRegisterOtp->SetInteractable(false);
}

void EmailLoginView::LoginWithEmail() {
    if (IsBlank(loginEmail->GetText()) || IsBlank(loginPassword->GetText()))
        return Warn("Please Enter Email And Password");
    // Shown when linking only. A failed sign-in takes it down in LoginResponse; after a success it
    // stays up until OnLinkedAccountResponse.
    SetSpinnerWhileLinking(true);
    Asset<BackendLoginWithEmailEvent>()->Raise(
        LoginWithEmailRequest{loginEmail->GetText(), loginPassword->GetText(), {this, &EmailLoginView::LoginResponse}});
}

void EmailLoginView::LoginResponse(bool success, const std::string& message) {
    if (!success) {
        ShowServiceMessage(message);
        return SetSpinnerWhileLinking(false);
    }
    // The e-mail sign-in has merely succeeded with the service at this point; this event asks for
    // the profile to be logged in, or linked when the flag it carries says so.
    RequestLogin();
    // When linking, the answer to that closes the screen.
    if (!m_IsLinkingDevice) Hide(false, false);
}

void EmailLoginView::RequestLogin() const {
    Asset<LoginProfileRequestEvent>()->Raise({ProfileType::Email, m_IsLinkingDevice});
}

void EmailLoginView::OpenCodePanel(bool isForgotPassword) {
    SetDefaultRegistrationData();
    // Set before anything below asks for TimerId, which depends on it.
    m_IsForgotPassword = isForgotPassword;
    // Only a plain sign-up asks for a name. A reset has an account already, and a link to a device
    // asks none, so both get the shorter title.
    const bool asksName = !isForgotPassword && !m_IsLinkingDevice;
    registerName->Object().SetActive(asksName);
    setPasswordTitle->SetText(Localized(asksName ? "Choose Name And Password" : "Choose Password"));
    resetPassBackBtn->SetActive(isForgotPassword);
    registerAndForgotPopupTitle->SetText(Localized(isForgotPassword ? "Forgot Password" : "Sign Up"));
    SwitchToPanel(signUpRectTween);
    // A code sent a short while ago still holds back the next one. With the default wait of 30
    // seconds, a player who sends a code, leaves and returns after 10 seconds finds the countdown
    // at about 20 and no send button.
    if (m_TimerManager->HasTimer(TimerId()) && m_TimerManager->GetTimer(TimerId()).IsRunning()) {
        ShowCountdown(m_TimerManager->GetTimer(TimerId()));
    }
}

void EmailLoginView::OnCloseResetPasswordPopup() {
    SetDefaultRegistrationData();
    SwitchToPanel(loginRectTween);
}

// Sign-up and reset wait separately, so a code sent for one does not block the first code of the
// other.
const char* EmailLoginView::TimerId() const {
    return m_IsForgotPassword ? "ForgotPasswordOtpTimerId" : "RegistrationOtpTimerId";
}

void EmailLoginView::SendRegisterEmailOtp() {
    if (IsBlank(registerEmail->GetText())) return Warn("Please Enter Email");
    // The address is fixed when the code is asked for. Verifying and registering use this copy, so
    // editing the field afterwards does not pair the code with another address.
    m_RegisteredEmail = registerEmail->GetText();
    // The wait begins before the service answers, which hides the send button at once and keeps a
    // second tap from asking for a second code. A failure undoes it in SendEmailOtpResponse.
    StartTimer();
    const AccountAction respond{this, &EmailLoginView::SendEmailOtpResponse};
    const Ref<NorvOpenIdManager> accounts = NorvOpenIdManager::Instance();
    m_IsForgotPassword ? accounts->ForgotPasswordOnEmail(m_RegisteredEmail, respond)
                       : accounts->SendOtpOnEmail(m_RegisteredEmail, respond);
}

void EmailLoginView::SendEmailOtpResponse(bool success, const std::string& message) {
    confirmRegisterOtp->SetInteractable(success);
    // No code went out, so there is nothing to wait for before the address is mended and sent again.
    if (!success) {
        // The routine reads the timer every second, so it is stopped before the timer is disposed
        // of. A stopped routine does not reach its own last line, hence the explicit return of the
        // send button below.
        m_Countdown.Stop();
        if (m_TimerManager->HasTimer(TimerId())) m_TimerManager->DisposeTimer(TimerId());
        SetWaitingForCode(false);
    }
    Log::Info("Result --> {0} :: msg {1}", success, message);
    success ? ShowToast(Localized("Otp Send Successfully"), MessageType::Information) : ShowServiceMessage(message);
}

void EmailLoginView::StartTimer() {
    const DateTime start = DateTime::Now(), end = start.AddSeconds(waitTimeForNextOtp);
    // A timer already known under this id is started anew with the new times; one is created only
    // when there is none.
    if (!m_TimerManager->HasTimer(TimerId())) return ShowCountdown(m_TimerManager->StartTimer(TimerId(), start, end));
    ScriptableTimer& timer = m_TimerManager->GetTimer(TimerId());
    timer.StartTimer(TimerId(), start, end);
    ShowCountdown(timer);
}

void EmailLoginView::ShowCountdown(ScriptableTimer& timer) {
    // Any earlier countdown ends first, or two routines would write to the same label and the
    // older could bring the send button back too early.
    m_Countdown.Stop();
    m_Countdown = StartRoutine(OtpTimerIsStillRunning(&timer));
}

void EmailLoginView::SetWaitingForCode(bool isWaiting) {
    registerWaitTimeOtp->Object().SetActive(isWaiting);
    registerSentOtp->Object().SetActive(!isWaiting);
}

Routine EmailLoginView::OtpTimerIsStillRunning(Ref<ScriptableTimer> timer) {
    SetWaitingForCode(true);
    while (timer->GetTimeSpan() > TimeSpan::Zero()) {
        // The cast drops the fraction: 12.7 seconds left reads as 12. With 0.4 seconds left the
        // label reads 0, and the send button comes back at the next look, a second later.
        waitTimeSentOtp->SetText(Localized("Otp Wait Seconds", static_cast<int>(timer->GetTimeSpan().TotalSeconds())));
        co_await Seconds(1);
    }
    SetWaitingForCode(false);
}

void EmailLoginView::VerifyRegisterEmailOtp() {
    if (IsBlank(registerVerificationCode->GetText())) return Warn("Please Enter Verification Otp");
    // Kept because the code is needed again: it goes out once here to be verified and once more
    // with the new password in RegisterEmailAddress.
    m_RegisteredVerificationCode = registerVerificationCode->GetText();
    // Shown whether or not a device is being linked, unlike the spinner of the sign-in requests,
    // and taken down first thing in the response.
    SetSpinner(true);
    NorvOpenIdManager::Instance()->VerifyOtpOnEmail(m_RegisteredEmail, m_RegisteredVerificationCode,
                                                    {this, &EmailLoginView::VerifyEmailOtpResponse});
}

void EmailLoginView::VerifyEmailOtpResponse(bool success, const std::string& message) {
    SetSpinner(false);
    Log::Info("Verification Result --> {0} :: msg {1}", success, message);
    success ? SwitchToPanel(setPasswordRectTween) : ShowServiceMessage(message);
}

void EmailLoginView::RegisterEmailAddress() {
    const std::string& password = registerPassword->GetText();
    // The checks go from the simplest to the strictest and stop at the first that fails, so one
    // try brings one message and nothing is sent until all have passed.
    if (IsBlank(password) || IsBlank(registerConfirmPassword->GetText())) return Warn("Please Enter Password");
    if (password != registerConfirmPassword->GetText()) return Warn("Both Passwords Are Not Same");
    if (!IsStrongPassword(password)) {
        return ShowToast(Localized("Check notes for password conditions"), MessageType::Information);
    }
    // A new account has a name from the start, so that no screen calls its player a guest.
    const bool asksName = registerName->Object().IsActiveSelf();
    // Whether a name is asked is read from the field that OpenCodePanel showed or hid. Without it
    // the name stays empty and PlayerNameWarning is not consulted, so a reset or a link is not
    // turned back for lacking one.
    const std::string name = asksName ? UserInputUtil::ReCorrectText(registerName->GetText()) : std::string();
    if (const std::optional<std::string_view> warning = asksName ? PlayerNameWarning(name) : std::nullopt)
        return Warn(*warning);

    SetSpinnerWhileLinking(true);
    const LoginWithEmailRequest account{
        m_RegisteredEmail, password, {this, &EmailLoginView::RegisterOrForgotPasswordResponse}};
    // Both requests share the address, password and callback, and both carry the remembered code.
    // Only the sign-up adds the name.
    Asset<BackendLoginWithEmailEvent>()->Raise(
        m_IsForgotPassword ? EmailRequest(ResetEmailPasswordRequest{account, m_RegisteredVerificationCode})
                           : EmailRequest(RegisterWithEmailRequest{account, name, {}, m_RegisteredVerificationCode}));
}

void EmailLoginView::RegisterOrForgotPasswordResponse(bool success, const std::string& message) {
    SetSpinnerWhileLinking(false);
    // A sign-up's success message is the account's token.
    Log::Info("Login With Email Result --> {0} :: msg {1}", success, success ? "" : message);
    if (!success) return ShowServiceMessage(message);
    if (!m_IsForgotPassword) {
        // A warning about an earlier try is no news once the account is made, and would stay over the loading.
        GlobalUI()->HideView<ToastMessageView>();
        // Runs while m_IsLinkingDevice still holds, so a sign-up made for a link asks to be linked
        // and any other to be logged in.
        RequestLogin();
        return Hide(false, false);
    }
    // A reset issues no token, so the player goes on to sign in with the new password.
    ShowServiceMessage(message, MessageType::Information);
    // Copied before the panel closes, since OnCloseResetPasswordPopup clears the remembered
    // address. The player then has just the new password to type.
    loginEmail->SetText(m_RegisteredEmail);
    OnCloseResetPasswordPopup();
}

void EmailLoginView::OnLinkedAccountResponse(const LinkingAccountResponseArg& response) {
    SetSpinnerWhileLinking(false);
    ShowToast(response.linkingMessage, response.isSuccessLinking ? MessageType::Information : MessageType::Error);
    // The answer may come after the player has gone back. The toast still tells the outcome, but
    // only an open screen is hidden.
    if (IsOpen()) Hide(false, false);
}

// An ordinary sign-in passes through here with no effect, which lets the callers above use it
// without checking the mode.
void EmailLoginView::SetSpinnerWhileLinking(bool isShown) const {
    if (m_IsLinkingDevice) SetSpinner(isShown);
}

}  // namespace NORV::Velkor
