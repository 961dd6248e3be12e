#pragma once

#include "ui/screens/workshop/workshop_view.h"

namespace NORV::Velkor {

class CarUpgradeIconAnimation;

/// One of the menu's kinds of body part.
struct PartCategory {
    CarVisualPartType type;
    /// The garage's camera for it goes by this class.
    TypeId cameraType;
    const char* icon;
    const char* titleKey;
    /// The toast for a car that has none, and how far above its usual place it stands.
    const char* noPartsKey;
    int toastOffset;
};

/// In the menu's order.
const std::vector<PartCategory>& PartCategories();

/// The menu of the car's body parts and its plate.
class CarVisualCustomizationView final : public WorkshopView {
public:
    Ref<Text> carNameText;
    std::map<CarVisualPartType, Ref<CarUpgradeIconAnimation>> categoryButtons;

    void OnCategoryClick(const PartCategory& category);
    void OnLicensePlateClick();
    void OnBack() { ReturnToUpgradeView(); }

protected:
    void OnViewShown() override;

private:
    bool DoesEngineBlockHood() const;
    void OpenPartList(const PartCategory& category);
};

void BuildCarVisualCustomizationView(CarVisualCustomizationView& view, Kit::Screen screen);

}  // namespace NORV::Velkor
