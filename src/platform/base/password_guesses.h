#pragma once

// The wrong passwords given for one secret that many players may try, such as a private game's: each guesser waits
// ever longer after its own wrong tries, and every guesser who has given a wrong one waits once the wrong tries of all
// of them together pile up, so that neither one player nor many throwaway accounts can run through a short password.
// A player who has given no wrong one still has his try, so that strangers' guesses never lock out the friends who
// were told the password.
//
//     PasswordGuesses& guesses = m_Guesses[gameId];
//     if (guesses.WaitLeft(playerId, nowSeconds) > 0) return Refuse(TooManyTries);
//     if (!isRight) return guesses.CountWrong(playerId, nowSeconds), Refuse(WrongPassword);
//     guesses.CountRight(playerId);

#include <map>
#include <string>

namespace NORV {

struct WrongTryRule {
    /// Wrong tries in a row that cost nothing.
    int freeTries = 5;
    /// The wait after the first wrong try beyond those; each further one doubles it, up to the longest.
    double firstWaitSeconds = 30;
    double longestWaitSeconds = 15 * 60;
    /// After this long without a wrong try, the count starts again.
    double memorySeconds = 24 * 60 * 60;
};

/// On a clock in seconds that only moves forward. A wait holds every try, right or wrong, and a try that waits is
/// not counted; everyone's wait holds only those with a wrong try of their own on record. Call it from one thread
/// only.
class PasswordGuesses {
public:
    /// As for accounts: five free tries each, then from 30 seconds up to 15 minutes.
    static constexpr WrongTryRule EachGuesser{};
    /// Everyone's wrong tries together: ten free, then the same waits for each guesser who has given a wrong one.
    static constexpr WrongTryRule Everyone{.freeTries = 10};

    explicit PasswordGuesses(WrongTryRule eachGuesser = EachGuesser, WrongTryRule everyone = Everyone)
        : m_EachGuesser(eachGuesser), m_Everyone(everyone) {}

    /// Seconds until that guesser may try again; 0 when it may now.
    double WaitLeft(const std::string& guesser, double nowSeconds) const;
    /// A wrong password: counts it for the guesser and for everyone, and starts the waits that it earns.
    void CountWrong(const std::string& guesser, double nowSeconds);
    /// A right password starts the guesser's own count again, but not everyone's.
    void CountRight(const std::string& guesser) { m_Guessers.erase(guesser); }

    /// Guessers remembered now.
    size_t Size() const { return m_Guessers.size(); }

private:
    struct Count {
        int wrong = 0;
        double lastWrongAt = 0;
        double waitsUntil = 0;
    };

    static void Add(Count& count, const WrongTryRule& rule, double nowSeconds);
    void ForgetOld(double nowSeconds);

    WrongTryRule m_EachGuesser;
    WrongTryRule m_Everyone;
    std::map<std::string, Count> m_Guessers;
    Count m_All;
};

}  // namespace NORV
