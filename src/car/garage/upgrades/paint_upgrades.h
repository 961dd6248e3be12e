#pragma once
/// The player's own cars follow the paint screen and keep its choice; another player's follow what is published.

#include "car/garage/data/car_paint.h"
#include "car/garage/upgrades/upgrade_controllers.h"

namespace NORV::Velkor {

class BodyPaintUpgrade : public IVisualUpgrade {
protected:
    void OnInitialize() override;

private:
    void Refresh();
    void OnPaintPicked(CarPaintPreset paint);
};

class WindshieldPaintUpgrade : public IVisualUpgrade {
protected:
    void OnInitialize() override;

private:
    void Refresh();
};

}  // namespace NORV::Velkor
