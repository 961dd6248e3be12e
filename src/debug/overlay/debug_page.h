#pragma once

// A page of the debug overlay: a title and a list of items, which the overlay draws as a column of controls.
//
//     class LightsPage : public DebugPage {
//     public:
//         std::string Title() const override { return "Lights"; }
//     protected:
//         Routine Initialize() override {
//             AddButton("Sun Off", {this, [] { Sun()->SetActive(false); }});
//             AddSwitch(Fog()->enabled, "Fog", {this, [](bool on) { Fog()->enabled = on; }});
//             Reload();
//             co_return;
//         }
//     };
//
// The overlay makes a page when its link is first used and runs Initialize once; the page may go on adding items
// later (after a wait), and calls Reload to have them drawn. Items are listed by ascending priority, and those of equal
// priority in the order added. Callbacks bound to the page end with it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/base/delegate.h"
#include "platform/scene/routine.h"

namespace NORV {
class SceneObject;
}

namespace NORV::Velkor {

class DebugPage;

/// Makes the page that a link opens.
using DebugPageFactory = std::function<std::unique_ptr<DebugPage>()>;

/// One row of a page.
struct DebugItem {
    enum class Kind { Button, Switch, Slider, Picker, PageLink, Info };

    int id = -1;
    int priority = 0;
    Kind kind = Kind::Button;
    std::string label;
    /// A Material Icons name; empty for none.
    std::string icon;

    Action<> onClick;
    bool isOn = false;
    Action<bool> onSwitch;
    float value = 0, min = 0, max = 1;
    /// Whether the slider's text shows whole numbers.
    bool wholeNumbers = false;
    bool showsValue = true;
    Action<float> onSlide;
    std::vector<std::string> options;
    int activeIndex = 0;
    Action<int> onPick;
    DebugPageFactory makePage;
    /// Run with the page that the link has just made.
    std::function<void(DebugPage&)> onPageLoaded;
    /// An Info row's value, asked again while the page is shown.
    std::function<std::string()> readValue;
};

/// The text a slider shows beside itself.
std::string SliderValueText(const DebugItem& slider);

class DebugPage : public Owner {
public:
    virtual ~DebugPage() = default;

    virtual std::string Title() const = 0;

    /// In the order drawn: by priority, then by when added.
    std::vector<const DebugItem*> Items() const;
    const DebugItem* FindItem(int id) const;
    /// The first item with that label, for tests and tools.
    const DebugItem* FindItem(std::string_view label) const;

    int AddButton(std::string label, Action<> onClick, int priority = 0);
    int AddSwitch(bool isOn, std::string label, Action<bool> onChange, int priority = 0);
    int AddSlider(float value, float min, float max, std::string label, bool wholeNumbers, Action<float> onChange,
                  int priority = 0);
    int AddPicker(std::vector<std::string> options, int activeIndex, std::string label, Action<int> onChange,
                  int priority = 0);
    /// The options are the names of the enumeration's values, in their order.
    template <class E>
    int AddEnumPicker(E active, std::vector<std::string> names, std::string label, Action<E> onChange,
                      int priority = 0) {
        return AddPicker(std::move(names), static_cast<int>(active), std::move(label),
                         {this, [onChange](int index) { onChange(static_cast<E>(index)); }}, priority);
    }
    int AddPageLink(std::string label, std::string icon, DebugPageFactory makePage,
                    std::function<void(DebugPage&)> onPageLoaded = {}, int priority = 0);
    int AddInfo(std::string label, std::function<std::string()> readValue, int priority = 0);
    /// Does nothing for an id that the page does not hold.
    void RemoveItem(int id);
    /// Asks the overlay to draw the list again.
    void Reload();

    /// Runs the item's action as its control would: a press, a new state, value or index.
    void Press(int id);
    void Change(int id, float value);

    /// Set by the overlay: called by Reload.
    std::function<void()> onReload;
    /// Fills the page's own area under its items, for pages that draw more than rows. It is rebuilt with the list.
    virtual void BuildExtra(SceneObject& area) {}
    /// Each frame while the page is shown.
    virtual void Refresh() {}

protected:
    friend class DebugOverlay;

    /// Adds the items. Runs once, when the overlay makes the page.
    virtual Routine Initialize() = 0;

private:
    int Add(DebugItem item);
    DebugItem* Find(int id);

    std::vector<DebugItem> m_Items;
    int m_NextId = 0;
};

}  // namespace NORV::Velkor
