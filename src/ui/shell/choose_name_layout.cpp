/*
 * Builds one centred card over a scrim and hands the view the two pieces it works with later: the
 * field it reads and the button that calls its OnConfirm and is switched off while an answer is
 * awaited.
 */
#include "ui/shell/choose_name_view.h"

namespace NORV::Velkor {

void BuildChooseNameView(ChooseNameView& view, Kit::Screen screen) {
    screen.Scrim();
    const auto card = screen.At(Kit::Anchor::Centre).Card().Width(Kit::Measure::Panel).Centred();
    card.Emblem("badge");
    card.Title("Tutorial Enter Name Title");
    card.Paragraph("Choose Name Message").Centred();
    view.nameField = card.TextField("Enter Your Name", "person").Named("AccountName");
    card.Caption("Player name Rules Message").Centred().Lines(2);
    view.confirmButton =
        card.PrimaryButton("Tutorial Confirm Name", {&view, &ChooseNameView::OnConfirm}, "check").Named("ConfirmName");
}

}  // namespace NORV::Velkor
