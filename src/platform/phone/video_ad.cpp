/*
 * Opens a sheet with a message and two buttons in place of a video; the button tapped decides
 * whether the callback receives false or true.
 */
#include "platform/phone/video_ad.h"

#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"

namespace NORV::VideoAd {

void ShowRewarded(Action<bool> onClosed) {
    const Ref<SystemSheet> sheet = SystemSheet::Open("VideoAd", "Video Ad Title");
    sheet->AddMessage(Localized("Video Ad Message"));
    sheet->AddButton("Video Ad Skip", [onClosed] { onClosed(false); });
    sheet->AddButton("Video Ad Finish", [onClosed] { onClosed(true); });
}

}  // namespace NORV::VideoAd
