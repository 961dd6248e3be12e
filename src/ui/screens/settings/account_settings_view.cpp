/*
 * Shows which sign-in providers are linked to the player and carries out linking, unlinking and
 * the two-step deletion of the account. Nothing here talks to the backend directly: a button
 * raises a request event, and the answer comes back through a listener set in OnViewCreate or
 * through a callback packed into the request. The buttons are redrawn from the shared account list
 * and player data each time the view is shown, and after that patched one by one as answers
 * arrive.
 */
#include "ui/screens/settings/account_settings_view.h"

#include "backend/data/account_events.h"
#include "backend/data/backend_player.h"
#include "backend/data/linked_accounts.h"
#include "backend/data/remote_settings.h"
#include "core/data/game_settings.h"
#include "core/data/variables.h"
#include "platform/base/preferences.h"
#include "platform/localization/localization.h"
#include "ui/shell/global_ui_manager.h"
#include "ui/shell/shell_views.h"

namespace NORV::Velkor {
namespace {

// Both arguments are localization keys, not finished text, as they are passed through Localized
// here.
void ShowFarewell(const char* title, const char* message) {
    GlobalUI()->ShowMessageView(PromptType::PermanentMessage, MessageType::Information, Localized(title),
                                Localized(message), {});
}

}  // namespace

// Binds once for the life of the view. A failed link is ignored here, so the buttons keep showing
// the provider as signed out.
void AccountSettingsView::OnViewCreate() {
    Asset<LogoutProfileResponseEvent>()->AddListener(this, &AccountSettingsView::OnLogoutResponse);
    Asset<BackendLinkingAccountResponseEvent>()->AddListener(this, [this](const LinkingAccountResponseArg& answer) {
        if (answer.isSuccessLinking) SetAccountButtons(true, answer.linkedProfileType);
    });
}

void AccountSettingsView::OnViewShown() {
    // Everything is set to signed out first, then the linked providers are switched on. In the
    // other order the reset would wipe out what the list says, and without it a provider unlinked
    // elsewhere would keep its old button.
    for (const auto& [provider, buttons] : providerButtons) SetAccountButtons(false, provider);
    for (const ProfileType linked : Asset<LinkedBackendAccountListData>()->Value()) SetAccountButtons(true, linked);
    ShowDeletionState();
}

void AccountSettingsView::SetAccountButtons(bool isLoggedIn, ProfileType profileType) {
    // The account list may hold a type for which the layout built no row, so a miss is simply
    // skipped.
    const ProviderButtons* buttons = providerButtons.Find(profileType);
    if (!buttons) return;
    buttons->signIn->SetActive(!isLoggedIn);
    buttons->signOut->SetActive(isLoggedIn);
}

void AccountSettingsView::ShowDeletionState() {
    const DataRecord* entry = Asset<BackendPlayerScriptableData>()->UserData().Find(Constant::PlayerRequestToDelete);
    // Without a stored record there is no request, and both tests below then treat the account as
    // not up for deletion.
    const auto request = entry ? TryFromJson<AccountDeletionRequestData>(entry->Value) : std::nullopt;
    const float waitingDays = Asset<RemoteSettingsData>()->remoteSettings.gameSettings.daysToDeleteAccount;
    // The wait is taken off the present time rather than added to the request. With a wait of 7
    // days and a request made at noon on the 10th, this turns true just after noon on the 17th; at
    // the exact tick it is still false.
    const bool isDue =
        request && Asset<DateTimeVariable>()->Value().AddDays(-waitingDays).Ticks() > request->requestTime;
    // Three states come out of these lines: no request shows an enabled request button, a waiting
    // request shows the same button greyed out, and a due one replaces it with the delete button.
    requestToDelete->Object().SetActive(!isDue);
    requestToDelete->SetInteractable(!request);
    deletePlayer->Object().SetActive(isDue);
}

void AccountSettingsView::Link(ProfileType provider) {
    if (provider == ProfileType::Email) {
        return GlobalUI()->ShowView<EmailLoginView>(EmailLoginViewData{.isLinkDevice = true});
    }
    Asset<LoginProfileRequestEvent>()->Raise({.profileType = provider, .isLinkingAccount = true});
}

void AccountSettingsView::SignOut(ProfileType provider) {
    Asset<LogoutProfileRequestEvent>()->Raise(provider);
}

void AccountSettingsView::OnLogoutResponse(ProfileType profileType) {
    SetAccountButtons(false, profileType);
    GlobalUI()->ShowToastMessageView("Account unlinked successfully", MessageType::Notification);
    // Relies on the list having dropped the account before this event is raised; otherwise
    // unlinking the last one would bring no farewell.
    if (Asset<LinkedBackendAccountListData>()->Value().empty()) ShowFarewell("Signed Out", "Signed Out Message");
}

template <class Channel, class Request>
void AccountSettingsView::ConfirmDeletion(const char* warning, Request request,
                                          void (AccountSettingsView::*respond)(bool)) {
    const auto send = [this, request, respond] {
        const Asset<Channel> channel;
        // Raised before the request goes out, because a listener may answer at once. The response
        // lowers it again, and in the reverse order that false would come first and the spinner
        // would stay.
        Asset(Events::Processing)->Raise(true);
        // With nobody to answer, the spinner would stay for ever.
        channel->ListenerCount() > 0 ? channel->Raise(request) : (this->*respond)(false);
    };
    GlobalUI()->ShowMessageView(PromptType::ConfirmationPrompt, MessageType::Warning, Localized("Delete Account"),
                                Localized(warning), {this, send});
}

void AccountSettingsView::RequestToDeleteAccount() {
    constexpr auto Respond = &AccountSettingsView::RequestDeletionResponse;
    ConfirmDeletion<RequestToDeletePlayerAccountEvent>("Account Delete Message",
                                                       RequestToDeletePlayerAccountArgs{{this, Respond}}, Respond);
}

void AccountSettingsView::RequestDeletionResponse(bool isSuccess) {
    Asset(Events::Processing)->Raise(false);
    // Gives the same picture as ShowDeletionState does for a waiting request, without reading the
    // player data again.
    if (isSuccess) return requestToDelete->SetInteractable(false);
    GlobalUI()->ShowToastMessageView("Something went to wrong to delete player account.", MessageType::Error);
}

void AccountSettingsView::DeletePlayerAccount() {
    constexpr auto Respond = &AccountSettingsView::DeletePlayerAccountResponse;
    ConfirmDeletion<DeletePlayerAccountEvent>("Account Delete Warning Message", Action<bool>{this, Respond}, Respond);
}

void AccountSettingsView::DeletePlayerAccountResponse(bool isSuccess) {
    // Failure of either step ends the same way, so the other handler lowers the spinner and shows
    // the error.
    if (!isSuccess) return RequestDeletionResponse(false);
    Asset(Events::Processing)->Raise(false);
    ShowFarewell("Account Deleted", "Account Delet Message");
    Preferences::DeleteAll();
}

}  // namespace NORV::Velkor
