#pragma once

/// The widgets and records that the chase screens' headers name, declared once for all of them.

namespace NORV {
class Button;
class Image;
class Text;
}  // namespace NORV

namespace NORV::Velkor::Kit {
class StarRow;
}  // namespace NORV::Velkor::Kit

namespace NORV::Velkor {

using Kit::StarRow;

class BaseProfileModel;
class CareerBadgeUiItem;
struct WantedHealthStatusUpdateArgs;

}  // namespace NORV::Velkor
