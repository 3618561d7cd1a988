/*
 * Checks the English wording of each failure check for plans and for hold questions. Each row
 * builds a failure from one check and its facts and compares the sentence to an exact expected
 * text. Each test also collects the checks it has covered and compares their number with the last
 * enumerator plus one, so a check without a row fails the test. A last test checks the coarser
 * problem group that some failures report.
 */
#include <quarn/hold_words.h>
#include <quarn/plan_words.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

namespace quarn {
namespace {

// Only the estimate and the limit are set, and the size checks word these two numbers. For
// example, 600.5 MiB against 512 MiB reads as "about 601 MiB" and "512 MiB".
CheckFacts estimated(double estimate, double most) {
    CheckFacts facts;
    facts.estimate = estimate;
    facts.most = most;
    return facts;
}

// The name is printed only when a row's sentence differs from the expected text.
struct PlanRow {
    const char* name;
    PlanCheck check;
    CheckFacts facts;
    const char* sentence;
};

// Each check of a plan request is worded from its facts alone, into one sentence of its own.
TEST(FailureWords, WordEveryCheckOfAPlanFromItsFacts) {
    // This check needs both ends of the conquest, so the name comes from of and the source is set
    // on the facts by hand.
    CheckFacts bordering = CheckFacts::of("Gate");
    bordering.from = "North";
    // 7.5e9 steps against a limit of 6e9 are printed as 7.5e+09 and 6.0e+09, and the 12000 plans
    // as "12,000" with a thousands comma.
    CheckFacts steps = estimated(7.5e9, 6e9);
    steps.plans = 12000;
    // 9000000 states against 8e6 are written in full with commas, "9,000,000" and "8,000,000", not
    // in exponent form.
    CheckFacts part = estimated(9000000, 8e6);
    part.name = "North";
    // In these rows the number after the name is the value found, and the next two are the allowed
    // range. For example, of("Gate", 0, 1, 10000) reads "must be from 1 to 10000, not 0".
    const PlanRow rows[] = {
        {"no territory of yours",
         PlanCheck::NoTerritoryOfYours,
         {},
         "The region has no territory of yours to attack from."},
        {"no territory of theirs",
         PlanCheck::NoTerritoryOfTheirs,
         {},
         "The region has no territory of theirs to take."},
        {"too many territories", PlanCheck::TooManyTerritories, CheckFacts::of("", 13, 0, 12),
         "The region has 13 territories; the planner takes at most 12."},
        {"a conquest naming no territory",
         PlanCheck::ConquestNamesNoTerritory,
         {},
         "The conquest waiting names a territory the region does not have."},
        {"troops where a conquest waits", PlanCheck::TakenHoldsTroops, CheckFacts::of("Gate", 3),
         "\"Gate\" has just been taken, so it holds 0 troops until the move-in, not 3."},
        {"troops out of range", PlanCheck::BadTroops, CheckFacts::of("Gate", 0, 1, 10000),
         "The troops of \"Gate\" must be from 1 to 10000, not 0."},
        {"a border naming no territory",
         PlanCheck::BorderNamesNoTerritory,
         {},
         "A border names a territory the region does not have."},
        {"a border to itself", PlanCheck::BorderToItself, CheckFacts::of("Gate"),
         "A border joins \"Gate\" to itself."},
        {"a territory out of reach", PlanCheck::Unreachable, CheckFacts::of("Crown"),
         "No plan can reach \"Crown\": no border leads to it from your territories."},
        {"reinforcements out of range", PlanCheck::BadReinforcements,
         CheckFacts::of("", -1, 0, 10000), "The reinforcements must be from 0 to 10000, not -1."},
        {"reinforcements on theirs", PlanCheck::ReinforceTheirs, CheckFacts::of("Gate"),
         "Reinforcements go on your territories only, not on \"Gate\"."},
        {"reinforcements on no territory",
         PlanCheck::ReinforceNoTerritory,
         {},
         "Reinforcements go on a territory the region does not have."},
        {"a conquest of theirs", PlanCheck::ConquestTakesTheirs, CheckFacts::of("Gate"),
         "The conquest waiting takes \"Gate\", which must be listed among your territories, "
         "with 0 troops."},
        {"a conquest from theirs", PlanCheck::ConquestFromTheirs, CheckFacts::of("North"),
         "The conquest waiting is made from \"North\", which is not a territory of yours."},
        {"a conquest from afar", PlanCheck::ConquestNotBordering, bordering,
         "The conquest waiting takes \"Gate\" from \"North\", which does not border it."},
        {"a conquest from one troop", PlanCheck::ConquestFewTroops, CheckFacts::of("North", 1, 2),
         "The conquest waiting is made from \"North\", which holds 1 troops; a move-in needs 2 "
         "or more, one to move in and one to stay."},
        {"a conquest with four dice", PlanCheck::ConquestBadDice, CheckFacts::of("", 4, 1, 3),
         "The dice of the conquest waiting must be from 1 to 3, not 4."},
        {"reinforcements while a conquest waits", PlanCheck::ConquestReinforcements,
         CheckFacts::of("", 5),
         "A conquest waits for its move-in, so the reinforcements are placed already and must be "
         "0, not 5."},
        {"reinforcements searched while a conquest waits",
         PlanCheck::NoReinforcementsLeft,
         {},
         "A conquest waits for its move-in, so no reinforcements are left to place."},
        {"balanced battles",
         PlanCheck::Balanced,
         {},
         "The planner does not take balanced battles: balancing reshapes the ends of one battle "
         "fought to its end, and a plan's play switches between territories from one roll to "
         "the next."},
        {"no attacker die",
         PlanCheck::NoAttackerDice,
         {},
         "The attacker has no die in use, so no roll can be decided."},
        {"no defender die", PlanCheck::NoDefenderDice, CheckFacts::of("Gate"),
         "The defenders of \"Gate\" have no die in use, so no roll can be decided."},
        {"too many plans", PlanCheck::TooManyPlans, estimated(0, 100000),
         "The region has more than 100,000 plans (ways to choose where each territory is "
         "attacked from); the planner weighs at most 100,000. Fewer borders or territories make "
         "fewer plans."},
        {"a part too big", PlanCheck::PartTooBig, part,
         "Planning the attacks from \"North\" takes 9,000,000 states (its troops times the "
         "defenders, plus one, of each territory attacked from it); the planner takes at most "
         "8,000,000."},
        {"too much memory", PlanCheck::TooMuchMemory,
         estimated(600.5 * 1048576.0, 512.0 * 1048576.0),
         "Planning the region takes about 601 MiB of memory, and the planner takes at most 512 "
         "MiB."},
        {"too many steps", PlanCheck::TooManySteps, steps,
         "The region is too big to plan exactly: about 7.5e+09 steps over 12,000 plans, and the "
         "planner's limit is 6.0e+09 (about a minute). Fewer troops, reinforcements or "
         "territories make it smaller."},
    };
    // The set holds each check once, so a duplicated row cannot make up for a missing one.
    std::set<PlanCheck> worded;
    for (const PlanRow& row : rows) {
        EXPECT_EQ(planFailureSentence(PlanFailure(row.check, row.facts)).english(), row.sentence)
            << row.name;
        worded.insert(row.check);
    }
    // This count assumes the enumerators run from 0 without gaps and that TooManySteps is the
    // last. A check added after it would not be counted.
    EXPECT_EQ(worded.size(), static_cast<std::size_t>(PlanCheck::TooManySteps) + 1)
        << "a row for every check";
}

struct HoldRow {
    const char* name;
    HoldCheck check;
    CheckFacts facts;
    const char* sentence;
};

// Each check of a hold question is worded from its facts alone, into one sentence of its own.
TEST(FailureWords, WordEveryCheckOfAHoldFromItsFacts) {
    // The memory row also words the state count: 9.2e7 is printed as 9.2e+07, and 700 MiB against
    // 512 MiB appears in whole MiB.
    CheckFacts memory = estimated(700.0 * 1048576.0, 512.0 * 1048576.0);
    memory.states = 9.2e7;
    // The hold checks are worded apart from the plan checks. Shared checks such as the borders,
    // the troops and the defender dice have the same sentences, while others name the hold
    // question or their reinforcements instead.
    const HoldRow rows[] = {
        {"no territory of yours",
         HoldCheck::NoTerritoryOfYours,
         {},
         "The region has no territory of yours to hold."},
        {"too many territories", HoldCheck::TooManyTerritories, CheckFacts::of("", 13, 0, 12),
         "The region has 13 territories; the hold question takes at most 12."},
        {"troops out of range", HoldCheck::BadTroops, CheckFacts::of("Gate", 10001, 1, 10000),
         "The troops of \"Gate\" must be from 1 to 10000, not 10001."},
        {"a border naming no territory",
         HoldCheck::BorderNamesNoTerritory,
         {},
         "A border names a territory the region does not have."},
        {"a border to itself", HoldCheck::BorderToItself, CheckFacts::of("Gate"),
         "A border joins \"Gate\" to itself."},
        {"reinforcements out of range", HoldCheck::BadReinforcements,
         CheckFacts::of("", -2, 0, 10000), "The reinforcements must be from 0 to 10000, not -2."},
        {"their reinforcements out of range", HoldCheck::BadTheirReinforcements,
         CheckFacts::of("", 10001, 0, 10000),
         "Their reinforcements must be from 0 to 10000, not 10001."},
        {"reinforcements on theirs", HoldCheck::ReinforceTheirs, CheckFacts::of("Birch"),
         "Reinforcements go on your territories only, not on \"Birch\"."},
        {"reinforcements on no territory",
         HoldCheck::ReinforceNoTerritory,
         {},
         "Reinforcements go on a territory the region does not have."},
        {"a stop out of range", HoldCheck::BadStopAt, CheckFacts::of("", 0, 1, 10000),
         "The troops a territory of theirs keeps must be from 1 to 10000, not 0."},
        {"balanced battles",
         HoldCheck::Balanced,
         {},
         "The hold question takes no balanced battles: their ends are reshaped battle by battle, "
         "and an attack switching between territories is no one battle."},
        {"no attacker die",
         HoldCheck::NoAttackerDice,
         {},
         "Their attacker dice have none in use, so no roll can be decided."},
        {"no defender die", HoldCheck::NoDefenderDice, CheckFacts::of("Gate"),
         "The defenders of \"Gate\" have no die in use, so no roll can be decided."},
        {"too much memory", HoldCheck::TooMuchMemory, memory,
         "The region is too big to answer exactly: its table of 9.2e+07 states (the product of "
         "every territory's most troops) takes about 700 MiB, and the limit is 512 MiB. Fewer "
         "troops, reinforcements or territories make it smaller."},
        {"too many steps", HoldCheck::TooManySteps, estimated(8.04e8, 6e8),
         "The region is too big to answer exactly: about 8.0e+08 steps, and the limit is 6.0e+08 "
         "(some seconds). Fewer troops, reinforcements or territories make it smaller."},
    };
    // The same count as for plans applies, here against HoldCheck::TooManySteps as the last
    // enumerator.
    std::set<HoldCheck> worded;
    for (const HoldRow& row : rows) {
        EXPECT_EQ(holdFailureSentence(HoldFailure(row.check, row.facts)).english(), row.sentence)
            << row.name;
        worded.insert(row.check);
    }
    // This passes only if every hold check from the first to TooManySteps has a row.
    EXPECT_EQ(worded.size(), static_cast<std::size_t>(HoldCheck::TooManySteps) + 1)
        << "a row for every check";
}

// A failure keeps the problem its check belongs to, as the front ends place it by.
TEST(FailureWords, KeepTheProblemOfEachCheck) {
    // Several checks fall into one broader problem. For example, NoReinforcementsLeft is reported
    // as a bad conquest and not as bad reinforcements, and PartTooBig and TooMuchMemory both count
    // as too big.
    EXPECT_EQ(PlanFailure(PlanCheck::NoTerritoryOfTheirs).problem(), PlanProblem::NoTerritory);
    EXPECT_EQ(PlanFailure(PlanCheck::ReinforceTheirs).problem(), PlanProblem::BadReinforcements);
    EXPECT_EQ(PlanFailure(PlanCheck::NoReinforcementsLeft).problem(), PlanProblem::BadConquest);
    EXPECT_EQ(PlanFailure(PlanCheck::PartTooBig).problem(), PlanProblem::TooBig);
    EXPECT_EQ(HoldFailure(HoldCheck::BadTheirReinforcements).problem(),
              HoldProblem::BadReinforcements);
    EXPECT_EQ(HoldFailure(HoldCheck::TooMuchMemory).problem(), HoldProblem::TooBig);
}

} // namespace
} // namespace quarn
