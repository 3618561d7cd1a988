#pragma once

#include "quarn/battle_odds.h"
#include "quarn/luck_words.h"
#include "quarn/odds_report.h"
#include "quarn/odds_table_text.h"
#include "quarn/roll_enumeration.h"

#include <optional>
#include <string>

namespace quarn::detail {

/// The tally and the summary figures of a roll as one JSON object.
std::string rollJson(const OddsTally& tally, const OddsSummary& summary, TroopMode mode);

std::string battleText(const BattleRequest& request, const BattleResult& result);
std::string battleJson(const BattleRequest& request, const BattleResult& result);
/// Every end of the attack with a chance above 0 as CSV, the attacker's worst first: a header
/// row, then territories_conquered, attacking_troops_left, defenders_left, chance (17
/// significant digits).
std::string battleCsv(const BattleResult& result);

std::string luckText(const BattleRequest& request, const AttackOutcome& outcome,
                     const BattleLuck& luck);
std::string luckJson(const BattleRequest& request, const AttackOutcome& outcome,
                     const BattleLuck& luck);

/// The table as JSON (its text and CSV are the library's: writeOddsTableText, writeOddsTableCsv).
std::string tableJson(const OddsTable& table);

/// What a troops-needed request asked and found. `winProbability` is the chance of conquest
/// with the answer, when there is one.
struct NeededAnswer {
    bool defendersView = false; ///< the defenders needed against `attackers`
    int attackers = 0;
    std::vector<int> defenders;
    int stopAt = 1;
    double chance = 0.0;
    std::optional<int> needed;
    double winProbability = 0.0;
    double holdProbability = 0.0;
};

std::string neededText(const NeededAnswer& answer);
std::string neededJson(const NeededAnswer& answer);

} // namespace quarn::detail
