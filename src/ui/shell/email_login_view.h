#pragma once

#include "core/data/scriptable_timer.h"
#include "ui/framework/views/view_registry.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {

/// Signs in with an e-mail account, creates one, or resets its password, on three panels.
class EmailLoginView final : public VelkorDataView<EmailLoginViewData> {
public:
    Ref<UITweenPreset> loginRectTween, signUpRectTween, setPasswordRectTween;
    /// Seconds before another code may be asked for.
    int waitTimeForNextOtp = 30;
    Ref<InputField> loginEmail, loginPassword;
    Ref<InputField> registerEmail, registerVerificationCode, registerPassword, registerConfirmPassword;
    /// The name that a new account goes by, asked beside its password; a reset or a link asks none.
    Ref<InputField> registerName;
    Ref<Text> waitTimeSentOtp, registerAndForgotPopupTitle, setPasswordTitle;
    Ref<Button> registerSentOtp, registerWaitTimeOtp, confirmRegisterOtp;
    Ref<SceneObject> resetPassBackBtn;

    void LoginWithEmail();
    void OpenSignUp() { OpenCodePanel(false); }
    void OpenForgotPassword() { OpenCodePanel(true); }
    void SendRegisterEmailOtp();
    void VerifyRegisterEmailOtp();
    void RegisterEmailAddress();
    void OnCloseResetPasswordPopup();
    void OnBack() { Hide(false, false); }

protected:
    void OnDataShown(const EmailLoginViewData& data) override;
    void OnViewHidden() override;

private:
    void OnEnable() override;
    void OnDisable() override;

    void OpenCodePanel(bool isForgotPassword);
    /// Slides the others out; an empty one leaves none.
    void SwitchToPanel(Ref<UITweenPreset> panel);
    void SetDefaultRegistrationData();
    const char* TimerId() const;
    void StartTimer();
    void ShowCountdown(ScriptableTimer& timer);
    void SetWaitingForCode(bool isWaiting);
    Routine OtpTimerIsStillRunning(Ref<ScriptableTimer> timer);
    void SetSpinnerWhileLinking(bool isShown) const;
    void RequestLogin() const;

    void LoginResponse(bool success, const std::string& message);
    void SendEmailOtpResponse(bool success, const std::string& message);
    void VerifyEmailOtpResponse(bool success, const std::string& message);
    void RegisterOrForgotPasswordResponse(bool success, const std::string& message);
    void OnLinkedAccountResponse(const LinkingAccountResponseArg& response);

    Asset<ScriptableTimerManager> m_TimerManager;
    std::string m_RegisteredEmail, m_RegisteredVerificationCode;
    bool m_IsForgotPassword = false;
    bool m_IsLinkingDevice = false;
    RoutineHandle m_Countdown;
};

void BuildEmailLoginView(EmailLoginView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
