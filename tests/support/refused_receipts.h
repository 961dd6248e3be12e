#pragma once

// Receipts that a function redeeming the phone store's purchases must refuse, tried as a table.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "backend/data/function_records.h"
#include "platform/base/date_time.h"

namespace NORV::Testing {

/// When the store says the purchase was made, the key that signed its receipt, and the words of the refusal.
struct RefusedReceipt {
    DateTime bought;
    std::string key;
    std::string refusal;
};

/// Sends each receipt through `send(bought, key)`, each a transaction of its own, and expects it refused as a wrong
/// argument with its own words.
template <typename Send>
void ExpectRefused(std::initializer_list<RefusedReceipt> receipts, Send send) {
    for (const auto& [bought, signingKey, refusal] : receipts) {
        const auto answer = send(bought, signingKey);
        EXPECT_EQ(answer.errorCode, Velkor::NorvFunctionErrorCode::NotValidArgumentParameter) << refusal;
        EXPECT_EQ(answer.errorMessage, refusal);
    }
}

}  // namespace NORV::Testing
