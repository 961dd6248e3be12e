/*
 * Holds the rows of a debug page and runs their actions. The typed add functions each fill in one
 * kind of DebugItem and hand it to Add, which stores it and returns the id by which the row is
 * later found, pressed, changed or removed. Rows stay stored in the order added, and Items works
 * out the drawing order on each call. Adding or removing a row does not call onReload, so a page
 * calls Reload once its list has changed.
 */
#include "debug/overlay/debug_page.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

namespace NORV::Velkor {

// Formats only the text; the stored value keeps its fraction. Whole numbers round halves away from
// zero, so 2.5 gives "3", and otherwise 0.5 gives "0.50".
std::string SliderValueText(const DebugItem& slider) {
    if (!slider.showsValue) return {};
    if (slider.wholeNumbers) return fmt::format("{}", static_cast<int>(std::lround(slider.value)));
    return fmt::format("{:.2f}", slider.value);
}

// The pointers lead into m_Items, so they hold only until the next row is added or removed.
std::vector<const DebugItem*> DebugPage::Items() const {
    std::vector<const DebugItem*> items;
    for (const DebugItem& item : m_Items) items.push_back(&item);
    // The sort must be stable to keep equal priorities in the order added: priorities 0, -1, 0 for
    // ids 0, 1, 2 list as 1, 0, 2.
    std::ranges::stable_sort(items, {}, &DebugItem::priority);
    return items;
}

const DebugItem* DebugPage::FindItem(int id) const {
    const auto found = std::ranges::find(m_Items, id, &DebugItem::id);
    return found == m_Items.end() ? nullptr : &*found;
}

// Searches in drawing order, so of two rows with the same label the one with the lower priority
// number is found, even if it was added later.
const DebugItem* DebugPage::FindItem(std::string_view label) const {
    for (const DebugItem* item : Items()) {
        if (item->label == label) return item;
    }
    return nullptr;
}

DebugItem* DebugPage::Find(int id) {
    // Shares the const search; casting const away is allowed because this page, and so its rows,
    // are not const here.
    return const_cast<DebugItem*>(std::as_const(*this).FindItem(id));
}

int DebugPage::Add(DebugItem item) {
    // Ids count up from 0 and are not given out again, so the id of a removed row cannot come to
    // mean a newer one.
    item.id = m_NextId++;
    m_Items.push_back(std::move(item));
    // The argument has been moved from, so the id is read from the stored row.
    return m_Items.back().id;
}

int DebugPage::AddButton(std::string label, Action<> onClick, int priority) {
    return Add({.priority = priority,
                .kind = DebugItem::Kind::Button,
                .label = std::move(label),
                .onClick = std::move(onClick)});
}

int DebugPage::AddSwitch(bool isOn, std::string label, Action<bool> onChange, int priority) {
    return Add({.priority = priority,
                .kind = DebugItem::Kind::Switch,
                .label = std::move(label),
                .isOn = isOn,
                .onSwitch = std::move(onChange)});
}

int DebugPage::AddSlider(float value, float min, float max, std::string label, bool wholeNumbers,
                         Action<float> onChange, int priority) {
    // The starting value is clamped without calling onChange: 1.5 in a range of 0 to 1 is stored
    // as 1. The clamp needs min to be no greater than max.
    return Add({.priority = priority,
                .kind = DebugItem::Kind::Slider,
                .label = std::move(label),
                .value = std::clamp(value, min, max),
                .min = min,
                .max = max,
                .wholeNumbers = wholeNumbers,
                .onSlide = std::move(onChange)});
}

int DebugPage::AddPicker(std::vector<std::string> options, int activeIndex, std::string label, Action<int> onChange,
                         int priority) {
    return Add({.priority = priority,
                .kind = DebugItem::Kind::Picker,
                .label = std::move(label),
                .options = std::move(options),
                .activeIndex = activeIndex,
                .onPick = std::move(onChange)});
}

int DebugPage::AddPageLink(std::string label, std::string icon, DebugPageFactory makePage,
                           std::function<void(DebugPage&)> onPageLoaded, int priority) {
    return Add({.priority = priority,
                .kind = DebugItem::Kind::PageLink,
                .label = std::move(label),
                .icon = std::move(icon),
                .makePage = std::move(makePage),
                .onPageLoaded = std::move(onPageLoaded)});
}

int DebugPage::AddInfo(std::string label, std::function<std::string()> readValue, int priority) {
    return Add({.priority = priority,
                .kind = DebugItem::Kind::Info,
                .label = std::move(label),
                .readValue = std::move(readValue)});
}

void DebugPage::RemoveItem(int id) {
    std::erase_if(m_Items, [id](const DebugItem& item) { return item.id == id; });
}

void DebugPage::Reload() {
    if (onReload) onReload();
}

void DebugPage::Press(int id) {
    DebugItem* item = Find(id);
    if (!item) return;
    if (item->kind == DebugItem::Kind::Button && item->onClick) item->onClick();
    if (item->kind == DebugItem::Kind::Switch) {
        // The state flips before the callback runs, so the callback receives the new state.
        item->isOn = !item->isOn;
        if (item->onSwitch) item->onSwitch(item->isOn);
    }
}

// One float serves three kinds of row: a slider's value, a picker's index or a switch's state.
// Other kinds ignore it.
void DebugPage::Change(int id, float value) {
    DebugItem* item = Find(id);
    if (!item) return;
    if (item->kind == DebugItem::Kind::Slider) {
        item->value = std::clamp(value, item->min, item->max);
        if (item->onSlide) item->onSlide(item->value);
    } else if (item->kind == DebugItem::Kind::Picker) {
        item->activeIndex = static_cast<int>(value);
        if (item->onPick) item->onPick(item->activeIndex);
    } else if (item->kind == DebugItem::Kind::Switch) {
        // Sets the state instead of flipping it, and the callback runs even when the state was
        // already the same.
        item->isOn = value != 0;
        if (item->onSwitch) item->onSwitch(item->isOn);
    }
}

}  // namespace NORV::Velkor
