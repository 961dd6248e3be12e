#pragma once

/// The phone's in-app review: the store's own rating sheet, shown over the game. A desktop has no store, so a sheet
/// of this folder stands in for it. As on a phone, the game never learns whether the player rated.

#include <memory>
#include <optional>

#include "platform/base/enum_names.h"

namespace NORV::InAppReview {

BOOST_DEFINE_ENUM_CLASS(ReviewErrorCode, NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow)

/// Polled once a frame until done.
class Operation {
public:
    bool IsDone() const { return m_State->isDone; }
    ReviewErrorCode Error() const { return m_State->error; }

    struct State {
        bool isDone = false;
        ReviewErrorCode error = ReviewErrorCode::NoError;
    };
    std::shared_ptr<State> m_State = std::make_shared<State>();
};

/// What a requested flow gives, and launching it needs.
struct ReviewInfo {
    int flowId = 0;
};

/// Done at the next frame, with its info.
Operation RequestReviewFlow(std::optional<ReviewInfo>& info);
/// Opens the rating sheet; done once the player has closed it.
Operation LaunchReviewFlow(const ReviewInfo& info);

}  // namespace NORV::InAppReview
