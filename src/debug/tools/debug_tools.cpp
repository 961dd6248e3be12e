/*
 * Adds a link page to the debug overlay and takes it away again. OnCreate claims the static
 * pointer, OnStart adds the link and remembers its page and id, and OnDestroy uses both to undo
 * that. Each later step first checks that this object holds the pointer, so a surplus copy changes
 * nothing. Opening the link builds a DebugToolsPage, whose Initialize fills it with further links.
 */
#include "debug/tools/debug_tools.h"

#include <climits>
#include <stdexcept>

#include "debug/overlay/debug_overlay.h"
#include "debug/pages/car_debug_page.h"
#include "debug/pages/game_debug_page.h"
#include "debug/pages/small_debug_pages.h"
#include "platform/scene/scene.h"

namespace NORV::Velkor {
namespace {

DebugTools* s_Instance = nullptr;

template <class Page>
DebugPageFactory Make() {
    return [] { return std::make_unique<Page>(); };
}

}  // namespace

DebugTools& DebugTools::Instance() {
    if (!s_Instance) throw std::logic_error("The singleton instance of the DebugTools does not exits.");
    return *s_Instance;
}

void DebugTools::OnCreate() {
    if (s_Instance) return Object().Destroy();
    s_Instance = this;
    Object().KeepAcrossScenes();
}

void DebugTools::OnStart() {
    if (s_Instance != this) return;
    const Ref<DebugOverlay> overlay = DebugOverlay::GetOrCreate();
    _initialPage = &overlay->InitialPage();
    // The id is kept because OnDestroy needs it to remove this link.
    _linkButtonId =
        _initialPage->AddPageLink("Debug Tools", DebugIcons::Icon::Tools(), Make<DebugToolsPage>(), {}, INT_MAX);
    _initialPage->Reload();
    overlay->Console()->SetOpen(false);
}

void DebugTools::OnDestroy() {
    // A surplus copy is destroyed while the real instance lives on, so it must not clear the
    // pointer or remove the link.
    if (s_Instance != this) return;
    s_Instance = nullptr;
    const Ref<DebugOverlay> overlay = DebugOverlay::Instance();
    // An id of -1 means that no link was added. The page is compared by address before it is used,
    // because an id is only meaningful on the page that issued it.
    if (_linkButtonId == -1 || !overlay || &overlay->InitialPage() != _initialPage) return;
    _initialPage->RemoveItem(_linkButtonId);
    _initialPage->Reload();
}

Routine DebugToolsPage::Initialize() {
    using namespace DebugIcons;
    // The second callback hands the page its graph. The cast holds because the factory beside it
    // makes that same page type.
    AddPageLink(FrameRateGraph::Name, Icon::Load(AssetKeys::FrameRate), Make<FrameRateGraphPage>(),
                [](DebugPage& page) { static_cast<FrameRateGraphPage&>(page).graph = &FrameRateGraph::Instance(); });
    AddPageLink(LogConsole::Name, Icon::Load(AssetKeys::Console), Make<LogConsolePage>(),
                [](DebugPage& page) { static_cast<LogConsolePage&>(page).console = &LogConsole::Instance(); });
    AddPageLink("System Info", Icon::Load(AssetKeys::Settings), Make<SystemInfoPage>());
    AddPageLink("Game", Icon::Load(AssetKeys::Settings), Make<GameDebugPage>());
    AddPageLink("Car", Icon::Load(AssetKeys::Settings), Make<CarDebugPage>());
    AddPageLink("Rendering", Icon::Load(AssetKeys::Settings), Make<RenderingDebugPage>());
    AddPageLink("Ads", Icon::Load(AssetKeys::Settings), Make<AdDebugPage>());
    AddPageLink("Attribution Debug Page", Icon::Load(AssetKeys::Settings), Make<AttributionDebugPage>());
    Reload();
    co_return;
}

}  // namespace NORV::Velkor
