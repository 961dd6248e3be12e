#pragma once

#include "ui/framework/views/view_registry.h"

namespace NORV::Velkor {

struct UpdatePlayerNameResponseArgs;

/// Asks a player signed in by e-mail for the name that the account lacks. Accounts made before the sign-up asked for a
/// name have none on the back-end, and their players would go by "Guest driver" on every screen though they are no
/// guests. The name is given through the same rename as any other, and the first is free; the popup stays until one is
/// taken, as every player has a name.
class ChooseNameView final : public VelkorBaseView {
public:
    Ref<InputField> nameField;
    Ref<Button> confirmButton;

    void OnConfirm();

protected:
    void OnViewShown() override;
    void OnViewHidden() override;

private:
    void OnNameAnswered(const UpdatePlayerNameResponseArgs& answer);
    void SetInteractable(bool isInteractable);

    bool m_IsWaiting = false;
};

/// Whether the player signed in by e-mail to an account that has no name, and no tutorial is yet to ask for one.
bool WantsAccountName();

void BuildChooseNameView(ChooseNameView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
