#pragma once

#include "backend/data/profile_type.h"
#include "platform/base/ordered_map.h"
#include "platform/canvas/controls.h"
#include "ui/framework/views/velkor_base_view.h"

namespace NORV::Velkor {

/// Links and unlinks ways of signing in, and deletes the account: first a request, then after a wait the deed.
class AccountSettingsView final : public VelkorBaseView {
public:
    struct ProviderButtons {
        Ref<SceneObject> signIn, signOut;
    };

    OrderedMap<ProfileType, ProviderButtons> providerButtons;
    Ref<Button> requestToDelete, deletePlayer;

    void Link(ProfileType provider);
    void SignOut(ProfileType provider);
    void RequestToDeleteAccount();
    void DeletePlayerAccount();

protected:
    void OnViewShown() override;
    void OnViewCreate() override;

private:
    void SetAccountButtons(bool isLoggedIn, ProfileType profileType);
    void ShowDeletionState();
    void OnLogoutResponse(ProfileType profileType);
    void RequestDeletionResponse(bool isSuccess);
    void DeletePlayerAccountResponse(bool isSuccess);
    template <class Channel, class Request>
    void ConfirmDeletion(const char* warning, Request request, void (AccountSettingsView::*respond)(bool));
};

}  // namespace NORV::Velkor
