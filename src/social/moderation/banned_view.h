#pragma once

#include <string>

#include "platform/scene/component.h"

namespace NORV {
class Text;
}

namespace NORV::Velkor {

/// Tells a banned player why, and for how long. It is filled once, when the ban scene creates it.
class BannedView : public Component {
public:
    void OnCopyPlayerId();
    void OnCustomerSupport();

    /// Ends with "title_id=", to which the player's id is appended.
    std::string supportUrl;
    Ref<Text> nameText;
    Ref<Text> idText;
    Ref<Text> reasonText;
    Ref<Text> timeLeftText;

protected:
    void OnCreate() override;

private:
    std::string m_PlayerId;
};

}  // namespace NORV::Velkor
