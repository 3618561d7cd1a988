/*
 * Reads the plan command's options into one region and answers it. planTextsOf accepts exactly one
 * source (an example, a plan file, or the short form of --yours, --theirs and --borders). It then
 * lays the line's dice, ties, goal, move-in and reinforcement choices over what that source gave.
 * runPlan builds a request from the texts and applies any balance figures. answerPlan then either
 * solves the plan or searches for the fewest reinforcements that reach --chance. Bad options leave
 * as PlanOptionError, and a planner failure is rethrown as a PlanTextError naming the region's
 * source.
 */
#include "plan_command.h"

#include "quarn/battle_question.h"
#include "quarn/battle_rules_text.h"
#include "quarn/plan_examples.h"
#include "quarn/plan_file.h"
#include "quarn/plan_json.h"
#include "quarn/plan_words.h"

namespace quarn::detail {
namespace {

// Every option refusal passes through here, so each one leaves as a PlanOptionError carrying its
// whole sentence.
[[noreturn]] void refuse(const std::string& message) {
    throw PlanOptionError(message);
}

// Splits a comma list and trims spaces and tabs from each piece; empty pieces are kept. For
// example, "North, Gate" gives North and Gate, "a,,b" gives a, an empty name and b, and "" gives
// one empty name.
std::vector<std::string> names(std::string_view text) {
    std::vector<std::string> list;
    std::size_t start = 0;
    // The <= lets the piece after a trailing comma count too: for "a," the loop runs once more
    // with start 2 and adds an empty name.
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(',', start), text.size());
        std::string name(text.substr(start, end - start));
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        list.push_back(name);
        start = end + 1;
    }
    return list;
}

// A conquest waiting as the line writes it: FROM-TO:DICE.
PlanTexts::Conquest conquestOf(std::string_view text) {
    // The last colon ends the names, and the dash is looked for only before it. In "North-Gate:3"
    // the colon is at 10 and the dash at 5, so the dice text is "3".
    const std::size_t colon = text.rfind(':');
    const std::size_t dash = text.substr(0, std::min(colon, text.size())).find('-');
    const std::string_view dice =
        colon == std::string_view::npos ? std::string_view{} : text.substr(colon + 1);
    // Refused unless there is a colon, exactly one dash before it, and dice of 1, 2 or 3.
    if (colon == std::string_view::npos || dash == std::string_view::npos ||
        text.substr(0, colon).find('-', dash + 1) != std::string_view::npos ||
        (dice != "1" && dice != "2" && dice != "3")) {
        refuse("--conquest: a conquest waiting for its move-in is FROM-TO:DICE, such as "
               "North-Gate:3 (the dice the attacker threw, 1 to 3), not \"" +
               std::string(text) + "\".");
    }
    const auto trimmed = [](std::string_view part) {
        std::string name(part);
        name.erase(0, name.find_first_not_of(" \t"));
        name.erase(name.find_last_not_of(" \t") + 1);
        return name;
    };
    // dice.front() exists here because the check above only lets a single digit from 1 to 3
    // through; "North-Gate:3" yields North, Gate and 3.
    return {trimmed(text.substr(0, dash)), trimmed(text.substr(dash + 1, colon - dash - 1)),
            dice.front() - '0'};
}

// The region of the line: a plan file, or the short form; the line's choices over it.
PlanTexts planTextsOf(const PlanOptions& options, const DiceOptions& dice) {
    // Any one of the three short-form options selects the short form. So a lone --borders passes
    // the count below and is then refused for lacking --yours.
    const bool shortForm = options.yours || options.theirs || options.borders;
    const int given = (options.file ? 1 : 0) + (shortForm ? 1 : 0) + (options.example ? 1 : 0);
    if (given > 1) {
        refuse("plan takes one region: a plan file, --example, or --yours, --theirs and "
               "--borders.");
    }
    if (given == 0) {
        refuse("plan needs a region: a plan file, --example NAME, or --yours, --theirs and "
               "--borders.");
    }
    // This is checked before any file or example is read, so the mix is refused without opening
    // anything.
    if (options.conquest && !shortForm) {
        refuse("--conquest goes with --yours, --theirs and --borders; a plan file names its own "
               "conquest waiting.");
    }
    PlanTexts texts;
    if (options.example) {
        texts = exampleRegion(*options.example);
    } else if (options.file) {
        texts = readPlanFile(*options.file);
    } else {
        // Only --yours and --theirs are required; a missing --borders reads as an empty list. When
        // both are missing, the message names --yours.
        if (!options.yours || !options.theirs) {
            refuse(std::string(options.yours ? "--theirs" : "--yours") +
                   " is needed too: the short form takes --yours, --theirs and --borders.");
        }
        texts = readShortPlan(*options.yours, *options.theirs, options.borders.value_or(""),
                              options.conquest ? std::optional(conquestOf(*options.conquest))
                                               : std::nullopt);
    }
    // Each dice option the line gives replaces the region's own, while one left unset keeps the
    // region's value; ties follow the same rule just below.
    DiceOptions& mine = texts.dice;
    mine.attacker = dice.attacker ? dice.attacker : mine.attacker;
    mine.defender = dice.defender ? dice.defender : mine.defender;
    mine.attackerAdd = dice.attackerAdd ? dice.attackerAdd : mine.attackerAdd;
    mine.defenderAdd = dice.defenderAdd ? dice.defenderAdd : mine.defenderAdd;
    mine.troops = dice.troops ? dice.troops : mine.troops;
    texts.ties = options.ties ? options.ties : texts.ties;
    if (options.goal) {
        const auto goal = readPlanGoal(*options.goal);
        if (!goal) {
            refuse("--goal: the goal is all or count, not \"" + *options.goal + "\".");
        }
        texts.goal = *goal;
    }
    if (options.moveIn) {
        const auto rule = readMoveInRule(*options.moveIn);
        if (!rule) {
            refuse("--move-in: the move-in rule is best, all-but-one, one or dice, not \"" +
                   *options.moveIn + "\".");
        }
        texts.moveIn = *rule;
    }
    if (options.reinforcements) {
        texts.reinforcements =
            readPlanCount(*options.reinforcements, reinforcementsOptionName(), 0);
    }
    // The list is split by names, so a piece such as the middle of "North,,Gate" arrives as an
    // empty name.
    if (options.reinforce) {
        texts.reinforce = names(*options.reinforce);
    }
    return texts;
}

// The plan of the request, or the fewest reinforcements for the chance asked.
CommandLineStatus answerPlan(const PlanOptions& options, const PlanRequest& request,
                             std::ostream& out) {
    // With --chance the plan itself is not solved. The answer is the fewest reinforcements whose
    // chance of taking every territory reaches the wanted one, which is why a goal of count is
    // refused. The chance text is read before the goal is checked.
    if (options.chance) {
        const double wanted = readChance(*options.chance);
        if (request.goal == PlanGoal::Count) {
            refuse("--chance asks for the chance of taking every territory, so it goes with "
                   "--goal all.");
        }
        const ReinforcementsNeeded needed = reinforcementsNeeded(request, wanted);
        if (options.json) {
            out << reinforcementsNeededJson(request, wanted, needed);
        } else {
            out << reinforcementsNeededText(request, wanted, needed, ChanceStyle::CommandLine);
        }
        return CommandLineStatus::Success;
    }
    const PlanAnswer answer = solvePlan(request);
    out << (options.json ? planAnswerJson(request, answer)
                         : planAnswerText(request, answer, ChanceStyle::CommandLine));
    return CommandLineStatus::Success;
}

} // namespace

namespace {

// Joins each example's name with ", ", for both the help of --example and the refusal of an
// unknown name.
std::string exampleNames() {
    std::string names;
    for (const PlanExample& one : planExamples()) {
        names += (names.empty() ? "" : ", ") + std::string(one.name);
    }
    return names;
}

} // namespace

// An unknown name is refused with the full list of examples. Otherwise the example's own plan file
// text is read under its name, as if it were a file.
PlanTexts exampleRegion(const std::string& name) {
    const PlanExample* example = findPlanExample(name);
    if (example == nullptr) {
        refuse("--example: there is no example region \"" + name + "\"; the examples are " +
               exampleNames() + ".");
    }
    return readPlan(example->file, example->name);
}

std::string exampleOptionHelp() {
    return "An example region: " + exampleNames();
}

// The file and the region options are only stored here; which of them may go together is settled
// in planTextsOf.
void addPlanOptions(CLI::App& command, PlanOptions& options) {
    command.add_option("file", options.file, "A plan file (quarn-odds-plan JSON)")
        ->type_name("FILE");
    command.add_option("--example", options.example, exampleOptionHelp())->type_name("NAME");
    command
        .add_option("--yours", options.yours,
                    "Your territories as NAME=TROOPS, separated by commas (North=12)")
        ->type_name("LIST");
    command
        .add_option("--theirs", options.theirs,
                    "Their territories as NAME=TROOPS, separated by commas (Gate=3,Marsh=2)")
        ->type_name("LIST");
    command
        .add_option("--borders", options.borders,
                    "Borders as NAME-NAME, separated by commas (North-Gate,Gate-Marsh)")
        ->type_name("LIST");
    command
        .add_option("--goal", options.goal,
                    "all: the best chance of taking every territory (default); count: the "
                    "most territories expected")
        ->type_name("all|count");
    command
        .add_option("--move-in", options.moveIn,
                    "Troops moved in after a conquest: best (default), all-but-one, one, or dice "
                    "(at least the dice thrown)")
        ->type_name("RULE");
    command
        .add_option("--reinforcements", options.reinforcements,
                    "Troops to place on your territories before the attack (default: the file's, "
                    "or 0)")
        ->type_name("R");
    command
        .add_option("--reinforce", options.reinforce,
                    "Your territories that may take them, separated by commas (default: all)")
        ->type_name("LIST");
    command
        .add_option("--chance", options.chance,
                    "Find the fewest reinforcements that take every territory with this chance "
                    "(0.9 or 90%)")
        ->type_name("P");
    command
        .add_option("--conquest", options.conquest,
                    "A conquest waiting for its move-in: FROM-TO:DICE (North-Gate:3), the "
                    "territory taken listed among yours with 0 troops; the answer gives the "
                    "troops to move in")
        ->type_name("FROM-TO:DICE");
}

CommandLineStatus runPlan(const PlanOptions& options, const DiceOptions& dice, std::ostream& out) {
    const PlanTexts texts = planTextsOf(options, dice);
    // The source follows the same precedence as planTextsOf (file, then example, then short form),
    // so messages name the region that was actually read.
    const Message source = options.file      ? planFileSource(*options.file)
                           : options.example ? exampleSource(*options.example)
                                             : shortFormSource();
    PlanRequest request = planRequestOf(texts, source);
    // Balance is laid on after the request is built, so checkPlanRequest sees it and turns the
    // request down.
    if (options.balance) {
        request.region.rules.balance = readBalance(*options.balance);
        checkPlanRequest(request); // refuses balanced battles in one sentence
    }
    // Only the answering is wrapped. A PlanFailure from solving or from the reinforcement search
    // becomes a PlanTextError naming the source, while errors from reading and building the
    // request leave unchanged.
    try {
        return answerPlan(options, request, out);
    } catch (const PlanFailure& failure) {
        // Beyond the limits, say: the file or the region it is, as every other refusal does.
        throw PlanTextError(PlanTextProblem::BadValue,
                            cannotBePlannedMessage(source, planFailureSentence(failure)));
    }
}

} // namespace quarn::detail
