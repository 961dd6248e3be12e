#pragma once

// The screens on which a car is painted, dressed, tuned and given a better engine, for those who only show or hide
// them. Whoever opens one on the garage's layer raises the input blocker first; the screen lowers it once it has come
// in.

#include "car/garage/data/car_engine.h"
#include "car/garage/data/visual_parts.h"
#include "ui/data/view_data.h"

namespace NORV::Velkor {

class CarPaintView;
class CarTuningView;
class CarVisualCustomizationView;
class CarVisualPartView;
class CarsRimsView;
class DriftTuningView;
class EngineUpgradePopup;
class EngineUpgradeView;

struct CarVisualPartViewData : ViewDataContext {
    CarVisualPartType carVisualPartType = CarVisualPartType::Hood;
};

void RegisterWorkshopViews();

}  // namespace NORV::Velkor
