/*
 * Both calls return at once with an Operation and finish it later through the State it shares with
 * a callback: the request by a posted task, the launch by either button of a sheet.
 */
#include "platform/phone/in_app_review.h"

#include "platform/base/main_thread.h"
#include "platform/base/owner.h"
#include "platform/localization/localization.h"
#include "platform/phone/system_sheet.h"

namespace NORV::InAppReview {

Operation RequestReviewFlow(std::optional<ReviewInfo>& info) {
    static int flows = 0;
    // Incremented before use, so the first flow is 1 and 0 marks an info that no request has
    // filled.
    info = ReviewInfo{++flows};
    Operation request;
    MainThread::Post({ApplicationOwner(), [state = request.m_State] { state->isDone = true; }});
    return request;
}

Operation LaunchReviewFlow(const ReviewInfo& info) {
    Operation launch;
    if (info.flowId == 0) {
        launch.m_State->isDone = true;
        launch.m_State->error = ReviewErrorCode::ErrorLaunchingFlow;
        return launch;
    }
    const auto close = [state = launch.m_State] { state->isDone = true; };
    const Ref<SystemSheet> sheet = SystemSheet::Open("InAppReview", "Review Title");
    sheet->AddMessage(Localized("Review Message"));
    sheet->AddButton("Review Not Now", close);
    sheet->AddButton("Review Submit", close);
    return launch;
}

}  // namespace NORV::InAppReview
