#pragma once

#include "quarn/battle_settings.h"
#include "quarn/roll_count.h"
#include "quarn/roll_enumeration.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quarn {

/// The figures derived from one run's tally.
struct OddsSummary {
    RollCount totalRolls = 0; ///< exact; converted to the nearest double where divided
    double attackerShare = 0.0;
    double splitShare = 0.0; ///< two-troop battles only; 0 otherwise
    double defenderShare = 0.0;
    double rollsPer100Defenders = 0.0;
    double attackerTroopsLost = 0.0;
};

/// A text of exactly 400 characters holding the report left-aligned.
class ResultField {
  public:
    static constexpr std::size_t size = 400;

    /// Always exactly 400 characters, trailing blanks included.
    const std::string& text() const noexcept { return text_; }

    friend bool operator==(const ResultField&, const ResultField&) = default;

  private:
    friend ResultField fillResultField(std::string_view text);
    std::string text_ = std::string(size, ' ');
};

/// Works out the summary of a tally, reading only the counters of its troop mode.
/// Throws RunFailure{Overflow} when no roll was counted (0 / 0) and
/// RunFailure{DivisionByZero} when rolls were counted but the attacker never wins.
OddsSummary summarizeOdds(const OddsTally& tally, TroopMode mode);

/// The report text of the mode: five lines for two troops, four for one, CR LF between lines.
std::string composeReport(const OddsTally& tally, const OddsSummary& summary, TroopMode mode);

/// The text left-aligned in 400 characters: padded with blanks, or cut after the 400th.
ResultField fillResultField(std::string_view text);

/// summarizeOdds, composeReport and fillResultField in turn. Throws what summarizeOdds throws.
ResultField writeOddsReport(const OddsTally& tally, TroopMode mode);

} // namespace quarn
