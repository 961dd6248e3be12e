/*
 * Loads the handling presets and looks up presets and ground materials by name. A lookup gives the
 * first match or -1, and an index outside the ground table falls back to a default material.
 */
#include "platform/vehicle/vehicle_settings.h"

#include "platform/base/json_record.h"

namespace NORV {
namespace {

template <class Entry>
int IndexOfName(const std::vector<Entry>& entries, std::string_view name) {
    const auto found = std::ranges::find(entries, name, &Entry::name);
    return found == entries.end() ? -1 : static_cast<int>(found - entries.begin());
}

}  // namespace

DEFINE_JSON(GroundMaterial, (),
            (name, forwardStiffness, sidewaysStiffness, rollingResistance, slip, skidColor, particleTemplate));

void VehicleSettings::OnLoad() {
    LoadTuning("tuning/handling_presets.json", presets);
}

int VehicleSettings::PresetIndex(std::string_view name) const {
    return IndexOfName(presets, name);
}

// The pointer goes into presets, so adding or removing presets can invalidate it.
HandlingPreset* VehicleSettings::FindPreset(std::string_view name) {
    const int index = PresetIndex(name);
    return index < 0 ? nullptr : &presets[index];
}

// A bad index leaves the old selection in place. Selecting the same index again still raises the
// count, so whoever watches the count notices it.
void VehicleSettings::SelectPreset(int index) {
    if (index < 0 || index >= presets.size()) return Log::Error("There is no handling preset {}.", index);
    m_Selected = index;
    ++m_SelectionCount;
}

const GroundMaterial& GroundMaterials::At(int index) const {
    static const GroundMaterial asphalt;
    return index >= 0 && index < entries.size() ? entries[index] : asphalt;
}

int GroundMaterials::IndexOf(const Collider& collider) const {
    return collider.material ? IndexOfName(entries, collider.material->name) : -1;
}

}  // namespace NORV
