/*
 * Turns a roll tally into shares and per-100-defender figures, then into a report fitted to a
 * fixed-size result field. summarizeOdds must run before composeReport, which only formats the
 * figures it is given. Every division and scaling goes through checked or checkedDivide, so a zero
 * total or a non-finite figure stops the run with a RunFailure instead of reaching the text.
 * writeOddsReport chains summarizing, composing and fitting in that order.
 */
#include "quarn/odds_report.h"

#include "quarn/display_masks.h"
#include "quarn/run_failure.h"

#include <algorithm>
#include <cmath>

namespace quarn {
namespace {

// An overflowed or invalid result, however it arose, is an overflow failure.
double checked(double result) {
    if (!std::isfinite(result)) {
        throw RunFailure{FailureKind::Overflow};
    }
    return result;
}

// The report's divisions fail as IEEE 754 flags them: 0 / 0 is an invalid operation, which is
// an overflow failure; any other value over 0 is a division by zero.
double checkedDivide(double numerator, double denominator) {
    if (denominator == 0.0) {
        throw RunFailure{numerator == 0.0 || std::isnan(numerator) ? FailureKind::Overflow
                                                                   : FailureKind::DivisionByZero};
    }
    return checked(numerator / denominator);
}

// A count enters the figures as the nearest double: exact up to 2^53, which only runs of more
// than nine thousand million million rolls pass.
double asDouble(RollCount count) noexcept {
    return nearestDouble(count);
}

std::string grouped(RollCount count) {
    return formatWithMask(count, DisplayMask::GroupedWhole);
}
std::string percent(double share) {
    return formatWithMask(share, DisplayMask::Percent);
}
std::string bare(double value) {
    return formatWithMask(value, DisplayMask::BareWhole);
}

constexpr const char* lineBreak = "\r\n";

} // namespace

OddsSummary summarizeOdds(const OddsTally& tally, TroopMode mode) {
    OddsSummary summary;
    // Each attacker-takes-two roll removes two defenders and each split removes one. For example,
    // 2 takes-two, 1 split and 1 defender-takes-two give a total of 4 and shares 0.5, 0.25 and
    // 0.25. Then p = 400 and s = 1 + 4 = 5, so 80 rolls per 100 defenders. Attacker losses are 80
    // × (0.5 + 0.25) = 60.
    if (mode == TroopMode::TwoTroops) {
        summary.totalRolls = (tally.attackerTakesTwo + tally.splits) + tally.defenderTakesTwo;
        const double total = asDouble(summary.totalRolls);
        // A total of 0 makes this 0 / 0 and fails as an overflow before any later division.
        summary.attackerShare = checkedDivide(asDouble(tally.attackerTakesTwo), total);
        summary.defenderShare = checkedDivide(asDouble(tally.defenderTakesTwo), total);
        summary.splitShare = checkedDivide(asDouble(tally.splits), total);
        const double p = checked(total * 100.0);
        const double q =
            checked(asDouble(tally.attackerTakesTwo) + asDouble(tally.attackerTakesTwo));
        const double s = asDouble(tally.splits) + q;
        // If the attacker never takes a troop, s is 0 while p is not, so this fails as a division
        // by zero.
        summary.rollsPer100Defenders = checkedDivide(p, s);
        const double u = 2.0 * summary.defenderShare;
        const double v = u + summary.splitShare;
        summary.attackerTroopsLost = summary.rollsPer100Defenders * v;
    } else {
        // Each attacker win removes one defender and each defender win one attacker. For example,
        // 1 win and 3 losses give 400 / 1 = 400 rolls and 400 × 0.75 = 300 troops lost.
        summary.totalRolls = tally.attackerWins + tally.defenderWins;
        const double total = asDouble(summary.totalRolls);
        summary.attackerShare = checkedDivide(asDouble(tally.attackerWins), total);
        summary.defenderShare = checkedDivide(asDouble(tally.defenderWins), total);
        const double p = checked(total * 100.0);
        // No attacker wins with a nonzero total fails here as a division by zero.
        summary.rollsPer100Defenders = checkedDivide(p, asDouble(tally.attackerWins));
        summary.attackerTroopsLost = summary.rollsPer100Defenders * summary.defenderShare;
    }
    return summary;
}

std::string composeReport(const OddsTally& tally, const OddsSummary& summary, TroopMode mode) {
    std::string text;
    // Each tally line ends in CRLF, and the closing sentence has no break after it.
    text += "There are " + grouped(summary.totalRolls) + " possible rolls. " + lineBreak;
    if (mode == TroopMode::TwoTroops) {
        text += "The attacker takes two " + grouped(tally.attackerTakesTwo) + " times (" +
                percent(summary.attackerShare) + ")." + lineBreak;
        text += "There are " + grouped(tally.splits) + " splits (" + percent(summary.splitShare) +
                "). " + lineBreak;
        text += "The defender takes two " + grouped(tally.defenderTakesTwo) + " times (" +
                percent(summary.defenderShare) + ")." + lineBreak;
    } else {
        text += "The attacker wins " + grouped(tally.attackerWins) + " times (" +
                percent(summary.attackerShare) + ")." + lineBreak;
        text += "The defender wins " + grouped(tally.defenderWins) + " times (" +
                percent(summary.defenderShare) + ")." + lineBreak;
    }
    text += "If there are 100 defenders, ";
    text += "there will be " + bare(summary.rollsPer100Defenders) +
            " rolls and the attackers will lose " + bare(summary.attackerTroopsLost) + " troops.";
    return text;
}

ResultField fillResultField(std::string_view text) {
    ResultField field;
    // A report longer than the field keeps only its first ResultField::size characters, and the
    // rest is dropped.
    const std::size_t kept = std::min(text.size(), ResultField::size);
    field.text_.replace(0, kept, text.substr(0, kept));
    return field;
}

ResultField writeOddsReport(const OddsTally& tally, TroopMode mode) {
    const OddsSummary summary = summarizeOdds(tally, mode);
    return fillResultField(composeReport(tally, summary, mode));
}

} // namespace quarn
