#include "platform/base/password_guesses.h"

#include <algorithm>
#include <cmath>

namespace NORV {

double PasswordGuesses::WaitLeft(const std::string& guesser, double nowSeconds) const {
    // One who has not guessed wrong is no guesser of many accounts' run: each of those spends one try, and then waits.
    const auto found = m_Guessers.find(guesser);
    if (found == m_Guessers.end()) return 0;
    return std::max(0.0, std::max(m_All.waitsUntil, found->second.waitsUntil) - nowSeconds);
}

void PasswordGuesses::Add(Count& count, const WrongTryRule& rule, double nowSeconds) {
    if (count.wrong > 0 && nowSeconds - count.lastWrongAt >= rule.memorySeconds) count = {};
    ++count.wrong;
    count.lastWrongAt = nowSeconds;
    const int beyond = count.wrong - rule.freeTries;
    if (beyond <= 0) return;
    // Past a few dozen doublings every wait is the longest anyway.
    const double wait = rule.firstWaitSeconds * std::exp2(std::min(beyond - 1, 40));
    count.waitsUntil = nowSeconds + std::min(wait, rule.longestWaitSeconds);
}

void PasswordGuesses::CountWrong(const std::string& guesser, double nowSeconds) {
    ForgetOld(nowSeconds);
    Add(m_Guessers[guesser], m_EachGuesser, nowSeconds);
    Add(m_All, m_Everyone, nowSeconds);
}

void PasswordGuesses::ForgetOld(double nowSeconds) {
    std::erase_if(m_Guessers, [&](const auto& entry) {
        const Count& count = entry.second;
        return nowSeconds >= count.waitsUntil && nowSeconds - count.lastWrongAt >= m_EachGuesser.memorySeconds;
    });
}

}  // namespace NORV
