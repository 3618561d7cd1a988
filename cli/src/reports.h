#pragma once

#include "quarn/battle_dice.h"
#include "quarn/battle_odds.h"
#include "quarn/luck_words.h"
#include "quarn/odds_report.h"
#include "quarn/odds_table_text.h"
#include "quarn/roll_enumeration.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>

namespace quarn::detail {

/// The tally and the summary figures of a roll as one JSON object.
std::string rollJson(const OddsTally& tally, const OddsSummary& summary, TroopMode mode);

std::string battleText(const BattleRequest& request, const BattleResult& result);
/// The battle's figures as one JSON object, with the rules in force ("rules", rulesJson).
std::string battleJson(const BattleRequest& request, const BattleResult& result,
                       const BattleDice& dice);
/// Every end of the attack with a chance above 0 as CSV, the attacker's worst first: a header
/// row, then territories_conquered, attacking_troops_left, defenders_left, chance (17
/// significant digits).
std::string battleCsv(const BattleResult& result);

std::string luckText(const BattleRequest& request, const AttackOutcome& outcome,
                     const BattleLuck& luck);
std::string luckJson(const BattleRequest& request, const AttackOutcome& outcome,
                     const BattleLuck& luck, const BattleDice& dice);

/// The table as JSON, with the rules in force (its text and CSV are the library's:
/// writeOddsTableText, writeOddsTableCsv).
std::string tableJson(const OddsTable& table, const BattleDice& dice);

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
std::string neededJson(const NeededAnswer& answer, const BattleDice& dice);

/// The rules of whole battles in force with `dice`, as the JSON of battle, luck, needed and table
/// names them: {"troops": 1, 2 or 3 (every pair compared), "ties": "attacker" or "defender",
/// "balanced": true or false, and when balanced "balance": {"cutoff", "winPower", "trim",
/// "outcomePower"}}.
nlohmann::ordered_json rulesJson(const BattleDice& dice);

} // namespace quarn::detail
