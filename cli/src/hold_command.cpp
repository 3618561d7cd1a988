/*
 * Runs the hold command and the battle of several attacking territories against one, both answered
 * through solveHold. runHold takes its region from one source only: a region file, a named
 * example, or the short form built from --yours, --theirs and --borders. It lays the line's dice,
 * reinforcements and reinforce list over the region's texts before holdRequestOf builds the
 * request. It then lays the line's battle rules over the request. With --chance it reports the
 * fewest reinforcements instead of a single answer.
 */
#include "hold_command.h"

#include "plan_command.h"
#include "quarn/battle_question.h"
#include "quarn/hold_file.h"
#include "quarn/hold_json.h"
#include "quarn/hold_words.h"
#include "quarn/plan_file.h"

namespace quarn::detail {
namespace {

// Marked noreturn, so code after a refusal is known not to run.
[[noreturn]] void refuse(const std::string& message) {
    throw PlanOptionError(message);
}

// Items are kept even when empty: "" gives {""} and "a," gives {"a", ""}, because the loop still
// runs when start equals the size. Only spaces and tabs are trimmed.
std::vector<std::string> listOf(std::string_view text) {
    std::vector<std::string> list;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string item(text.substr(start, end - start));
        item.erase(0, item.find_first_not_of(" \t"));
        // For an all-blank item the first erase has already cleared it, and npos + 1 wraps to 0,
        // so this removes nothing.
        item.erase(item.find_last_not_of(" \t") + 1);
        list.push_back(item);
        start = end + 1;
    }
    return list;
}

} // namespace

void addHoldOptions(CLI::App& command, HoldOptions& options) {
    command.add_option("file", options.file, "A region file (quarn-odds-plan JSON)")
        ->type_name("FILE");
    command.add_option("--example", options.example, exampleOptionHelp())->type_name("NAME");
    command
        .add_option("--yours", options.yours,
                    "Your territories as NAME=TROOPS, separated by commas (Gate=12,Crown=12)")
        ->type_name("LIST");
    command
        .add_option("--theirs", options.theirs,
                    "Their territories as NAME=TROOPS, separated by commas (Birch=10)")
        ->type_name("LIST");
    command
        .add_option("--borders", options.borders,
                    "Borders as NAME-NAME, separated by commas (Gate-Birch,Crown-Birch)")
        ->type_name("LIST");
    command
        .add_option("--reinforcements", options.reinforcements,
                    "Troops you place before their turn (default: the file's, or 0)")
        ->type_name("R");
    command
        .add_option("--their-reinforcements", options.theirReinforcements,
                    "Troops they place after seeing yours (default: the file's, or 0)")
        ->type_name("E");
    command
        .add_option("--reinforce", options.reinforce,
                    "Your territories that may take yours, separated by commas (default: all)")
        ->type_name("LIST");
    command
        .add_option("--chance", options.chance,
                    "Find the fewest reinforcements that keep the region with this chance (0.9 "
                    "or 90%)")
        ->type_name("P");
}

CommandLineStatus runHold(const HoldOptions& options, const DiceOptions& dice,
                          const BattleRules& rules, std::ostream& out) {
    // Any one of the three short-form options counts as the short form, so --borders beside a
    // region file is refused as two regions.
    const bool shortForm = options.yours || options.theirs || options.borders;
    const int given = (options.file ? 1 : 0) + (shortForm ? 1 : 0) + (options.example ? 1 : 0);
    if (given > 1) {
        refuse("hold takes one region: a region file, --example, or --yours, --theirs and "
               "--borders.");
    }
    if (given == 0) {
        refuse("hold needs a region: a region file, --example NAME, or --yours, --theirs and "
               "--borders.");
    }
    HoldTexts texts;
    if (options.example) {
        texts.region = exampleRegion(*options.example); // their reinforcements: none
    } else if (options.file) {
        texts = readHoldRegionFile(*options.file);
    } else {
        // --borders may be left out and then reads as an empty list, but --yours and --theirs must
        // both be given.
        if (!options.yours || !options.theirs) {
            refuse(std::string(options.yours ? "--theirs" : "--yours") +
                   " is needed too: the short form takes --yours, --theirs and --borders.");
        }
        texts.region =
            readShortRegion(*options.yours, *options.theirs, options.borders.value_or(""));
    }
    // Each dice text given on the line replaces the region's, field by field, and absent ones keep
    // the region's. This must run before holdRequestOf, which reads texts.region.
    DiceOptions& mine = texts.region.dice;
    mine.attacker = dice.attacker ? dice.attacker : mine.attacker;
    mine.defender = dice.defender ? dice.defender : mine.defender;
    mine.attackerAdd = dice.attackerAdd ? dice.attackerAdd : mine.attackerAdd;
    mine.defenderAdd = dice.defenderAdd ? dice.defenderAdd : mine.defenderAdd;
    mine.troops = dice.troops ? dice.troops : mine.troops;
    if (options.reinforcements) {
        texts.region.reinforcements =
            readPlanCount(*options.reinforcements, reinforcementsOptionName(), 0);
    }
    if (options.theirReinforcements) {
        texts.theirReinforcements =
            readPlanCount(*options.theirReinforcements,
                          Message("--their-reinforcements: Their reinforcements"), 0);
    }
    // The listed names replace the region's reinforce list rather than adding to it.
    if (options.reinforce) {
        texts.region.reinforce = listOf(*options.reinforce);
    }
    // Picked in the same order as the region was read: file, then example, then short form.
    const Message source = options.file      ? planFileSource(*options.file)
                           : options.example ? exampleSource(*options.example)
                                             : shortFormSource();
    HoldRequest request = holdRequestOf(texts.region, texts.theirReinforcements, source);
    // The line's rules (or the settings file's, or the preset's) over the file's.
    request.region.rules.everyPair = request.region.rules.everyPair || rules.everyPair;
    if (rules.ties == TieRule::Attacker) {
        request.region.rules.ties = TieRule::Attacker;
    }
    if (rules.balance) {
        request.region.rules.balance = rules.balance;
        checkHoldRequest(request); // refuses balanced battles in one sentence
    }
    // With --chance, solveHold is not run. The text goes through readChance rather than
    // parseChance.
    if (options.chance) {
        const double wanted = readChance(*options.chance);
        const HoldReinforcementsNeeded needed = holdReinforcementsNeeded(request, wanted);
        out << (options.json ? holdReinforcementsNeededJson(request, wanted, needed)
                             : holdReinforcementsNeededText(request, wanted, needed,
                                                            ChanceStyle::CommandLine));
        return CommandLineStatus::Success;
    }
    const HoldAnswer answer = solveHold(request);
    out << (options.json ? holdAnswerJson(request, answer)
                         : holdAnswerText(request, answer, ChanceStyle::CommandLine));
    return CommandLineStatus::Success;
}

// True only when a comma is present: "5" is one territory, while "5,3" and "5," count as several.
bool severalAttackers(const std::optional<std::string>& attackers) {
    return attackers && attackers->find(',') != std::string::npos;
}

CommandLineStatus runSeveralAttackers(const std::string& attackers, const std::string& defenders,
                                      int stopAt, const WindowContent& dice,
                                      const BattleRules& rules, bool json, bool csv,
                                      std::ostream& out) {
    // Refused before any troop text is read, so this message comes ahead of any error in the
    // lists.
    if (csv) {
        refuse("--csv lists the ends of one attacking territory's battle; several attacking "
               "territories are answered as text or --json.");
    }
    std::vector<int> troops;
    for (const std::string& item : listOf(attackers)) {
        troops.push_back(readAttackers(item));
    }
    const std::vector<int> defending = readDefenders(defenders);
    // readDefenders may return a chain, but several attacking territories face exactly one
    // defending count.
    if (defending.size() != 1) {
        refuse("--attackers: several attacking territories fight one territory, so --defenders "
               "takes one number, not a chain.");
    }
    const HoldRequest request =
        severalAttackersRequest(dice, rules, troops, defending.front(), stopAt);
    const HoldAnswer answer = solveHold(request);
    out << (json ? severalAttackersJson(request, answer)
                 : severalAttackersText(request, answer, ChanceStyle::CommandLine));
    return CommandLineStatus::Success;
}

} // namespace quarn::detail
