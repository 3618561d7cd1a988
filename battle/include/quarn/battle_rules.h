#pragma once

// The rules of a whole battle beyond the dice: how many pairs of dice a roll compares, who takes
// a compared pair of equal values, and whether the ends of each battle are balanced.

#include <optional>

namespace quarn {

/// Who takes a compared pair whose values (amounts added) are equal.
enum class TieRule { Defender, Attacker };

/// The four figures that reshape a balanced battle's ends (applyBalance): the cutoff (a side
/// whose chance is at most this loses for certain), the win power, the share trimmed from each
/// end of the order of ends, and the outcome power.
struct BalanceRule {
    double cutoff = 0.05;
    double winPower = 1.3;
    double trim = 0.10;
    double outcomePower = 1.8;

    friend bool operator==(const BalanceRule&, const BalanceRule&) = default;
};

/// How the rolls of a battle are decided and its ends shaped.
struct BattleRules {
    /// Every pair compared: a roll compares the attacker's highest with the defender's highest,
    /// second with second and third with third, as many pairs as the fewer dice thrown (up to
    /// three), whatever the content's troop choice says. Off: one pair, or two when the content
    /// says two troops and both sides throw two dice or more.
    bool everyPair = false;
    TieRule ties = TieRule::Defender;
    /// Balanced battles: each battle's ends reshaped by these figures.
    std::optional<BalanceRule> balance;

    /// Whether the rolls are decided as the one-roll calculator decides them (one or two pairs,
    /// ties to the defender), so that its counting serves.
    bool countedAsOneRoll() const noexcept { return !everyPair && ties == TieRule::Defender; }

    friend bool operator==(const BattleRules&, const BattleRules&) = default;
};

/// The most rolls of one side that counting a roll under every pair compared or ties to the
/// attacker enumerates (the product of its dice's faces), and the most pairs of distinct ranked
/// rolls of both sides it compares: beyond either a configuration is refused rather than worked
/// out (about a tenth of a second at the limit).
inline constexpr double maxRuleRollsPerSide = 16'000'000.0;
inline constexpr double maxRuleRollPairs = 100'000'000.0;

/// Throws BattleFailure{InvalidRequest} unless 0 <= cutoff < 0.5, 0 <= trim < 0.5 and both powers
/// are above 0 (and finite).
void checkBalanceRule(const BalanceRule& rule);

} // namespace quarn
