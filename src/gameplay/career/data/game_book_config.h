#pragma once
/// The in-game book that explains the careers in pictures.

#include "core/data/scriptable_data.h"
#include "gameplay/career/data/career_type.h"
#include "platform/base/json.h"

namespace NORV::Velkor {

struct GameBookCareerSubTab {
    /// By language code.
    OrderedMap<std::string, std::string> careerSubTabName;
    /// Addresses, in page order.
    std::vector<std::string> images;
};
DECLARE_JSON(GameBookCareerSubTab);

struct GameBookCareerTab {
    OrderedMap<std::string, std::string> careerTabName;
    CareerType careerType = CareerType::None;
    std::vector<GameBookCareerSubTab> subTabs;
};
DECLARE_JSON(GameBookCareerTab);

struct GameBookInfo {
    std::vector<GameBookCareerTab> infoTabs;
};

class GameBookConfig : public BaseScriptableData<GameBookInfo> {
public:
    /// Logs the tabs, for authoring the title data.
    void GetJson() const;
    /// Throws `JsonError`, and then keeps the present tabs.
    void JsonToClass(std::string_view json);
};

}  // namespace NORV::Velkor
