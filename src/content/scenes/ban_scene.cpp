/*
 * Builds the screen of a banned player from one BannedView and the panel laid out on its object.
 * The builder fills in no ban details: it hands the text widgets to the view and routes both
 * button presses back to it.
 */
#include "content/scenes/game_scenes.h"
#include "platform/base/json_record.h"
#include "platform/scene/scene.h"
#include "social/moderation/banned_view.h"
#include "ui/framework/kit/kit.h"

namespace NORV::Velkor {
namespace {

struct SupportSettings {
    std::string supportUrl;
};
DEFINE_JSON(SupportSettings, (), (supportUrl));

}  // namespace

void BuildBanScene(Scene& scene) {
    const Ref<BannedView> view = scene.Add<BannedView>();
    view->supportUrl = LoadTuning<SupportSettings>("tuning/support.json").supportUrl;
    view->Object().AddComponent<Canvas>();

    const Kit::Screen screen(view->Object());
    screen.Backdrop();
    const auto panel = screen.Centre().Panel().Width(Kit::Measure::Dialog);
    const auto heading = panel.Column().Centred();
    heading.Emblem("block", Kit::Palette::Bad);
    heading.Title("Ban Title");
    // The view holds on to this text and to the id, time left and reason below, so a changed
    // layout must still assign all four.
    view->nameText = heading.PlayerName();

    const auto facts = panel.Well();
    view->idText = facts.Stat("Ban Player Id", "person");
    view->timeLeftText = facts.Stat("Ban Time Left", "schedule");
    panel.Section("Ban Reason");
    view->reasonText = panel.Paragraph();

    const auto buttons = panel.Row().Evenly();
    buttons.Button("Ban Copy Id", {view, &BannedView::OnCopyPlayerId}, "content_copy");
    buttons.PrimaryButton("Ban Support", {view, &BannedView::OnCustomerSupport}, "help");
}

}  // namespace NORV::Velkor
