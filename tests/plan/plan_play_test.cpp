/*
 * Drives PlaySession through whole turns and checks each step against the solver and the battle
 * library. A session starts from a request and a placement, which is empty when there are no
 * reinforcements. It lists the rolls open from its current position, takes a chosen roll with a
 * chosen result, and waits for a move-in whenever a territory falls. Its steps can be undone,
 * restarted, written out as replay text (an eight-character header followed by one dot-separated
 * entry per step) and resumed from that text. Answers from solvePlan are recorded against the text
 * of the position they were asked for, and message functions turn rolls, results and figures into
 * words.
 */
#include <quarn/battle_dice.h>
#include <quarn/plan_play.h>
#include <quarn/plan_play_words.h>
#include <quarn/plan_solver.h>
#include <quarn/plan_texts.h>

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

// A turn played roll by roll: the positions it passes through, the results of each roll with the
// battle library's chances, undo and restart, the text that replays it and its refusals, and the
// words a player reads.

namespace quarn {
namespace {

// A territory of a test region: its name, the troops it holds, and whether the player owns it.
struct Land {
    const char* name;
    int troops;
    bool yours;
};

// Builds a request with territories in the order of `lands`, so border pairs index that list; the
// other territory fields keep their defaults.
PlanRequest requestOf(std::vector<Land> lands, std::vector<std::pair<int, int>> borders,
                      int reinforcements = 0) {
    PlanRequest request;
    for (const Land& land : lands) {
        RegionTerritory territory;
        territory.name = land.name;
        territory.yours = land.yours;
        territory.troops = land.troops;
        request.region.territories.push_back(territory);
    }
    request.region.borders = std::move(borders);
    request.reinforcements = reinforcements;
    return request;
}

// North (5) takes Gate (2), then Crown (1) from Gate.
PlanRequest chain() {
    return requestOf({{"North", 5, true}, {"Gate", 2, false}, {"Crown", 1, false}},
                     {{0, 1}, {1, 2}});
}

// The troops of each territory in region order, a compact picture of a position for comparisons.
std::vector<int> troopsOf(const PlayPosition& position) {
    std::vector<int> troops;
    for (const RegionTerritory& territory : position.region.territories) {
        troops.push_back(territory.troops);
    }
    return troops;
}

// The English text of each message, so a whole history can be compared as strings.
std::vector<std::string> english(const std::vector<Message>& messages) {
    std::vector<std::string> lines;
    for (const Message& message : messages) {
        lines.push_back(message.english());
    }
    return lines;
}

TEST(PlaySession, PlaysARegionToItsEndAndReplaysIt) {
    // chain() has no reinforcements, so the placement is empty. The single roll is North against
    // Gate: 3 dice from 5 troops against 2 dice from 2 troops.
    PlaySession session(chain(), {});
    ASSERT_EQ(session.rolls(), (std::vector<PlayRoll>{{0, 1, 3, 2}}));
    EXPECT_EQ(playRollMessage(session.request().region, session.rolls()[0]).english(),
              "North attacks Gate: 3 dice against 2");
    // A result is given as losses of yours, losses of theirs and a chance. Losing both defenders
    // takes Gate, which becomes yours and leaves a conquest waiting with the 3 dice thrown; no
    // roll is offered until the move-in is made.
    session.play(session.roll(0, 1), {0, 2, 0.0});
    ASSERT_TRUE(session.position().conquest);
    EXPECT_EQ(*session.position().conquest, (PendingConquest{0, 1, 3}));
    EXPECT_TRUE(session.position().region.territories[1].yours);
    EXPECT_TRUE(session.rolls().empty());
    EXPECT_FALSE(session.finished());
    // North's 5 troops allow moving in 1 to 4, because one troop always stays behind; 5 is
    // refused.
    EXPECT_EQ(session.moveInChoices(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_THROW(session.moveIn(5), PlayFailure);
    session.moveIn(3);
    // Moving in 3 leaves North at 2, Gate at 3 and Crown at 1, and Gate now rolls 2 dice against
    // Crown's 1.
    EXPECT_EQ(troopsOf(session.position()), (std::vector<int>{2, 3, 1}));
    ASSERT_EQ(session.rolls(), (std::vector<PlayRoll>{{1, 2, 2, 1}}));
    // Crown holds 1 troop and throws 1 die, so a result in which they lose 2 is refused.
    EXPECT_THROW(session.play(session.rolls()[0], {0, 2, 0.0}), PlayFailure);
    session.play(session.rolls()[0], {0, 1, 0.0});
    // Taking Crown makes two territories taken.
    EXPECT_EQ(session.territoriesTaken(), 2);
    EXPECT_FALSE(session.finished()); // the move-in still waits
    session.moveIn(2);
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(troopsOf(session.position()), (std::vector<int>{2, 1, 2}));
    EXPECT_EQ(playOutcomeMessage(session).english(), "Every territory is taken.");
    // Once the last territory falls, the win is certain, 2 territories are taken and mayFail is
    // false.
    EXPECT_EQ(session.figures(), (PlayFigures{1.0, 2.0, false}));
    EXPECT_EQ(english(playHistoryMessages(session)),
              (std::vector<std::string>{
                  "North attacks Gate: they lose 2", "North takes Gate and moves in 3",
                  "Gate attacks Crown: they lose 1", "Gate takes Crown and moves in 2"}));

    // After the header, each step is a dot and a letter: r followed by from, attack and the two
    // losses as digits, or m followed by the troops moved in.
    const std::string text = session.replay();
    EXPECT_EQ(text.substr(8), ".r0-1-02.m3.r1-2-01.m2");
    const PlaySession resumed = PlaySession::resume(chain(), text);
    EXPECT_EQ(resumed.steps(), session.steps());
    // Resuming rebuilds every intermediate position, from k = 0 (the start) to the last, and
    // replay(k) writes only the first k steps.
    for (std::size_t k = 0; k <= session.steps().size(); ++k) {
        EXPECT_EQ(resumed.position(k), session.position(k)) << k;
        EXPECT_EQ(PlaySession::resume(chain(), session.replay(k)).position(), session.position(k));
    }
}

TEST(PlaySession, EndsWhenNoRollIsLeft) {
    // North's 2 troops throw 1 die against Gate's 2; until the turn ends there is no outcome to
    // report.
    PlaySession session(requestOf({{"North", 2, true}, {"Gate", 3, false}}, {{0, 1}}), {});
    ASSERT_EQ(session.rolls(), (std::vector<PlayRoll>{{0, 1, 1, 2}}));
    EXPECT_EQ(english({playRollMessage(session.request().region, session.rolls()[0])}),
              (std::vector<std::string>{"North attacks Gate: 1 die against 2"}));
    EXPECT_EQ(playOutcomeMessage(session).english(), "");
    // Losing one troop leaves North at 1, so no roll is left and the turn ends lost: win 0, none
    // taken, mayFail true.
    session.play(session.rolls()[0], {1, 0, 0.0});
    EXPECT_TRUE(session.finished());
    EXPECT_EQ(playOutcomeMessage(session).english(), "No roll is left: 0 of 1 territory taken.");
    EXPECT_EQ(session.figures(), (PlayFigures{0.0, 0.0, true}));
    EXPECT_FALSE(session.figures(0)); // not solved, not over
}

// The reinforcements are placed as the best plan places them, and the chance from each position
// is the planner's answer to the position's question, kept for the position it was asked for.
TEST(PlaySession, PlacesTheReinforcementsAndKeepsEachPositionsAnswer) {
    // West and East, at 2 troops each, both border Ford at 4, with 3 reinforcements to place.
    const PlanRequest request =
        requestOf({{"West", 2, true}, {"East", 2, true}, {"Ford", 4, false}}, {{0, 2}, {1, 2}}, 3);
    const PlanAnswer first = solvePlan(request);
    // start() places the reinforcements as the answer's best plan does and keeps that answer for
    // the starting position, so the figures and the advised roll come from it.
    PlaySession session = PlaySession::start(request, first);
    const std::vector<int> placed = troopsOf(session.position());
    for (std::size_t t = 0; t < placed.size(); ++t) {
        EXPECT_EQ(placed[t], request.region.territories[t].troops + first.best.placement[t]);
    }
    ASSERT_TRUE(session.figures());
    EXPECT_EQ(session.figures()->winProbability, first.winProbability);
    ASSERT_TRUE(session.advisedRoll());
    EXPECT_EQ(session.advisedRoll()->from, first.nextOptions.front().from);
    EXPECT_EQ(session.advisedRoll()->attack, first.nextOptions.front().attack);
    // Solving the position's own question gives the same figure as the plan.
    EXPECT_NEAR(solvePlan(session.positionRequest()).winProbability, first.winProbability, 1e-12);

    // The attacker's best result until Ford falls.
    const PlayRoll roll = *session.advisedRoll();
    // After a roll, the new position has no answer yet. record() accepts an answer only together
    // with the replay text of the position it was asked for.
    session.play(roll, session.results(roll).back());
    const std::string asked = session.replay();
    const PlanAnswer second = solvePlan(session.positionRequest());
    EXPECT_FALSE(session.figures());
    EXPECT_TRUE(session.record(asked, second));
    EXPECT_EQ(session.figures()->winProbability, second.winProbability);
    // The attacker's best result raises the win chance, so the change is worded as up.
    EXPECT_GT(second.winProbability, first.winProbability);
    EXPECT_EQ(chanceMovedMessage(PlanGoal::All, *session.figures(0), *session.figures())
                  .english()
                  .substr(0, 3),
              "up ");
    // Keeps making the same roll with the best result until Ford falls and a conquest waits.
    while (!session.position().conquest) {
        const PlayRoll again = session.roll(roll.from, roll.attack);
        session.play(again, session.results(again).back());
    }
    ASSERT_TRUE(session.position().conquest);
    const PlanAnswer third = solvePlan(session.positionRequest());
    EXPECT_TRUE(session.record(session.replay(), third));
    // With Ford taken the region is won: the advised move-in is the answer's first option, and the
    // figures show a certain win with one territory taken.
    EXPECT_EQ(session.advisedMoveIn(), third.nextMoveInOptions.front().troops);
    EXPECT_EQ(session.figures(), (PlayFigures{1.0, 1.0, false}));

    // Undone and played differently, the answer asked before no longer fits any position.
    session.undo(session.steps().size());
    // Undoing every step returns to the start, whose recorded answer still applies.
    EXPECT_EQ(session.figures(),
              (PlayFigures{first.winProbability, first.expectedConquered, first.mayFail}));
    session.play(roll, session.results(roll).front());
    // The worst result leads to a different position, so the answer asked for the best-result text
    // is refused and no figures are shown.
    EXPECT_FALSE(session.record(asked, second));
    EXPECT_FALSE(session.figures());

    // The replay text carries the placement, so resuming from it gives the same placement and the
    // same position.
    const PlaySession resumed = PlaySession::resume(request, session.replay());
    EXPECT_EQ(resumed.placement(), first.best.placement);
    EXPECT_EQ(resumed.position(), session.position());
}

TEST(PlaySession, UndoesAnyNumberOfStepsAndRestarts) {
    PlaySession session(chain(), {});
    // First each side loses one (North 4, Gate 1); then Gate loses its last troop and 1 troop
    // moves in, three steps in all.
    const std::vector<std::pair<int, int>> losses = {{1, 1}, {0, 1}};
    for (const auto& [yours, theirs] : losses) {
        session.play(session.roll(0, 1), {yours, theirs, 0.0});
    }
    session.moveIn(1);
    ASSERT_EQ(session.steps().size(), 3u);
    const PlayPosition afterOne = session.position(1);
    // undo(n) removes the last n steps; asking for more steps than there are returns to the start.
    session.undo(2);
    EXPECT_EQ(session.steps().size(), 1u);
    EXPECT_EQ(session.position(), afterOne);
    EXPECT_EQ(troopsOf(session.position()), (std::vector<int>{4, 1, 1}));
    session.undo(5);
    EXPECT_EQ(session.position(), session.position(0));
    EXPECT_EQ(troopsOf(session.position()), (std::vector<int>{5, 2, 1}));
    session.play(session.roll(0, 1), {2, 0, 0.0});
    // restart clears every step and leaves only the header in the replay text.
    session.restart();
    EXPECT_TRUE(session.steps().empty());
    EXPECT_EQ(session.replay().size(), 8u);
}

TEST(PlaySession, RefusesTextsThatDoNotReplay) {
    const PlanRequest request = chain();
    // The header written for this request, reused to build each text below.
    const std::string check = PlaySession(request, {}).replay();
    PlanRequest changed = request;
    changed.region.territories[1].troops = 3;
    PlanRequest reinforced = request;
    reinforced.reinforcements = 2;
    // The header for the reinforced request, taken from a session that placed both reinforcements
    // on North.
    const std::string reinforcedCheck = PlaySession(reinforced, {2, 0, 0}).replay().substr(0, 8);
    struct Case {
        const PlanRequest* request;
        std::string text;
        const char* sentence;
    };
    // Each row pairs a text with its refusal sentence. The unreadable texts are: an empty text, an
    // unknown letter, a roll with one loss digit, and a move-in without a number. Next come a
    // header from another region and then steps that cannot be made: North does not border Crown;
    // the attacker loses 3 after each side lost one; a move-in with no conquest waiting; and a
    // roll while a move-in waits. With reinforcements, the refused texts lack a placement, place
    // only 1, or place troops on Crown, which is theirs.
    const Case cases[] = {
        {&request, "", "The turn played cannot be read: \"\" is not a step of a turn."},
        {&request, check + ".x1",
         "The turn played cannot be read: \"x1\" is not a step of a turn."},
        {&request, check + ".r0-1-2",
         "The turn played cannot be read: \"r0-1-2\" is not a step of a turn."},
        {&request, check + ".m", "The turn played cannot be read: \"m\" is not a step of a turn."},
        {&changed, check,
         "The turn played belongs to another region, or the region has changed since it was "
         "played."},
        {&request, check + ".r0-2-02",
         "The turn played cannot be replayed: step 1 cannot be made from the position it "
         "reaches."},
        {&request, check + ".r0-1-11.r0-1-30",
         "The turn played cannot be replayed: step 2 cannot be made from the position it "
         "reaches."},
        {&request, check + ".m2",
         "The turn played cannot be replayed: step 1 cannot be made from the position it "
         "reaches."},
        {&request, check + ".r0-1-02.r1-2-01",
         "The turn played cannot be replayed: step 2 cannot be made from the position it "
         "reaches."},
        {&reinforced, reinforcedCheck,
         "The turn played cannot be read: it does not say where the reinforcements were "
         "placed."},
        {&reinforced, reinforcedCheck + ".p1-0-0",
         "The troops placed do not add up to the 2 reinforcements on territories of yours that "
         "may take them."},
        {&reinforced, reinforcedCheck + ".p0-0-2",
         "The troops placed do not add up to the 2 reinforcements on territories of yours that "
         "may take them."},
    };
    for (const Case& row : cases) {
        try {
            PlaySession::resume(*row.request, row.text);
            ADD_FAILURE() << row.text << " replayed";
        } catch (const PlayFailure& failure) {
            EXPECT_EQ(failure.sentence().english(), row.sentence) << row.text;
        }
    }
    // A valid placement followed by a roll replays to exactly the same text.
    EXPECT_EQ(PlaySession::resume(reinforced, reinforcedCheck + ".p2-0-0.r0-1-02").replay(),
              reinforcedCheck + ".p2-0-0.r0-1-02");
}

// Each roll's results follow the battle library's chances for the dice thrown, with the dice and
// rules of the territory attacked; their chances add up to 1.
TEST(PlaySession, GivesEachResultWithTheBattleLibrarysChance) {
    struct Case {
        const char* name;
        int attackers;
        int defenders;
        bool twoTroops;
        bool everyPair;
        bool fortified; ///< the territory's own dice: defender dice 1..8
        std::vector<std::pair<int, int>> losses;
        double firstChance; ///< of the attacker's worst result, where known exactly; else -1
    };
    // Results run from the attacker's worst outcome to the best. In every_pair mode all dice pairs
    // are compared, so a 4-against-3 roll can cost up to three troops in one roll.
    const Case cases[] = {
        {"three_against_two", 4, 2, true, false, false, {{2, 0}, {1, 1}, {0, 2}}, 2275.0 / 7776},
        {"two_against_one", 3, 1, true, false, false, {{1, 0}, {0, 1}}, 91.0 / 216},
        {"one_troop_at_stake", 4, 2, false, false, false, {{1, 0}, {0, 1}}, -1.0},
        {"every_pair_compared", 4, 3, true, true, false, {{3, 0}, {2, 1}, {1, 2}, {0, 3}}, -1.0},
        {"fortified", 4, 2, true, false, true, {{2, 0}, {1, 1}, {0, 2}}, -1.0},
    };
    for (const Case& row : cases) {
        PlanRequest request =
            requestOf({{"North", row.attackers, true}, {"Gate", row.defenders, false}}, {{0, 1}});
        // Every case uses the same region dice, with the third defender die's range set
        // explicitly. The fortified case copies those dice and raises every defender high text to
        // "8" for Gate alone.
        request.region.dice.optTwo = row.twoTroops;
        request.region.dice.chkDefUse3 = 1;
        request.region.dice.txtDefLow3 = "1";
        request.region.dice.txtDefHigh3 = "6";
        request.region.rules.everyPair = row.everyPair;
        WindowContent content = request.region.dice;
        if (row.fortified) {
            content.txtDefHigh1 = content.txtDefHigh2 = content.txtDefHigh3 = "8";
            request.region.territories[1].dice = content;
        }
        const PlaySession session(request, {});
        const PlayRoll roll = session.roll(0, 1);
        const std::vector<PlayResult> results = session.results(roll);
        std::vector<std::pair<int, int>> losses;
        double sum = 0.0;
        for (const PlayResult& result : results) {
            losses.emplace_back(result.attackerLoss, result.defenderLoss);
            sum += result.chance;
        }
        // The results must show the expected loss pairs in order, and their chances must sum to 1.
        EXPECT_EQ(losses, row.losses) << row.name;
        EXPECT_NEAR(sum, 1.0, 1e-12) << row.name;
        if (row.firstChance >= 0.0) {
            EXPECT_NEAR(results.front().chance, row.firstChance, 1e-15) << row.name;
        }
        // A separate BattleDice, built from the attacked territory's content and the region's
        // rules, gives the chances the session must match exactly.
        const BattleDice dice(content, request.region.rules);
        const RollChances& chances = dice.chances(roll.attackerDice, roll.defenderDice);
        // Two troops are at stake only when TwoTroops is on and the defender throws more than one
        // die; otherwise one troop is. In every_pair mode, attackerLosesOfThree is indexed by the
        // attacker's losses, so index 3 is the worst result and index 0 the best.
        const bool two = row.twoTroops && roll.defenderDice > 1;
        const double attackerLoses = row.everyPair ? chances.attackerLosesOfThree[3]
                                     : two         ? chances.defenderTakesTwo
                                                   : chances.defenderWins;
        EXPECT_EQ(results.front().chance, attackerLoses) << row.name;
        EXPECT_EQ(results.back().chance, row.everyPair ? chances.attackerLosesOfThree[0]
                                         : two         ? chances.attackerTakesTwo
                                                       : chances.attackerWins)
            << row.name;
    }
}

// "Plan again from here": the texts of the position read back into the position's question.
TEST(PlayWords, WriteThePositionAsTheTextsOfARegion) {
    // Gate's defender text gives it dice of its own. After North takes Gate, the texts written for
    // the position must read back into the same region and the same waiting conquest as
    // positionRequest, both before and after the move-in.
    const auto territory = [](const char* name, int troops) {
        PlanTexts::Territory made;
        made.name = name;
        made.troops = troops;
        return made;
    };
    PlanTexts start;
    start.yours = {territory("North", 5)};
    start.theirs = {territory("Gate", 2), territory("Crown", 1)};
    start.theirs[0].defender = "1..8,1..8";
    start.borders = {{"North", "Gate"}, {"Gate", "Crown"}};
    start.reinforcements = 2;
    const PlanRequest request = planRequestOf(start, typedRegionSource());
    // Both reinforcements go on North, bringing it to 7 troops, so moving in 4 leaves troops
    // behind.
    PlaySession session(request, {2, 0, 0});
    session.play(session.roll(0, 1), {0, 2, 0.0});
    for (const bool movedIn : {false, true}) {
        if (movedIn) {
            session.moveIn(4);
        }
        // The reinforcements are already placed, Gate is now listed among yours, and it keeps no
        // defender dice text.
        const PlanTexts texts = playPositionTexts(start, session);
        EXPECT_EQ(texts.reinforcements, 0);
        ASSERT_EQ(texts.yours.size(), 2u);
        EXPECT_EQ(texts.yours[1].defender, std::nullopt);
        EXPECT_EQ(planRequestOf(texts, typedRegionSource()).region,
                  session.positionRequest().region);
        EXPECT_EQ(planRequestOf(texts, typedRegionSource()).conquest,
                  session.positionRequest().conquest);
    }
}

TEST(PlayWords, SayEachResultAndHowTheChanceMoved) {
    // Each pair of losses has its own words, from one troop at stake up to the three of every_pair
    // mode.
    const std::pair<PlayResult, const char*> results[] = {
        {{2, 0, 0.0}, "You lose 2"},
        {{1, 1, 0.0}, "Each loses 1"},
        {{0, 2, 0.0}, "They lose 2"},
        {{1, 0, 0.0}, "You lose 1"},
        {{0, 1, 0.0}, "They lose 1"},
        {{3, 0, 0.0}, "You lose 3"},
        {{2, 1, 0.0}, "You lose 2 and they lose 1"},
        {{1, 2, 0.0}, "You lose 1 and they lose 2"},
        {{0, 3, 0.0}, "They lose 3"},
    };
    for (const auto& [result, words] : results) {
        EXPECT_EQ(playResultMessage(result).english(), words);
    }
    EXPECT_EQ(render(playResultMessage({0, 2, 0.0}), "de"), "Der Gegner verliert 2");
    // The chance is appended as a percentage with two decimals: 0.3716563786 gives 37.17 %.
    EXPECT_EQ(playChoiceMessage(playResultMessage({0, 2, 0.0}), 0.3716563786, true).english(),
              "They lose 2 (37.17 %)");
    EXPECT_EQ(playMoveInMessage(3).english(), "Move in 3 troops");

    struct Moved {
        PlanGoal goal;
        double before;
        double after;
        const char* words;
    };
    // For All, the change is given in percentage points to one decimal: 0.5 to 0.541 is up 4.1,
    // while 0.5 to 0.5002 moves 0.02 points, below 0.1 and worded so. For Count, the change is in
    // territories to two decimals: 1.5 to 1.08 is down 0.42.
    const Moved moved[] = {
        {PlanGoal::All, 0.5, 0.541, "up 4.1 points"},
        {PlanGoal::All, 0.5, 0.45, "down 5.0 points"},
        {PlanGoal::All, 0.5, 0.5, "unchanged"},
        {PlanGoal::All, 0.5, 0.5002, "up less than 0.1 points"},
        {PlanGoal::Count, 1.5, 1.08, "down 0.42 territories expected"},
    };
    for (const Moved& row : moved) {
        const PlayFigures before{row.before, row.before, true};
        const PlayFigures after{row.after, row.after, true};
        EXPECT_EQ(chanceMovedMessage(row.goal, before, after).english(), row.words);
    }
    // The chance text shows the goal's own figure: a percentage for All, and for Count the
    // expected number taken out of the 3 given.
    EXPECT_EQ(playChanceMessage(PlanGoal::All, {0.4799, 1.2, true}, 3).english(), "47.99 %");
    EXPECT_EQ(playChanceMessage(PlanGoal::Count, {0.4799, 1.2, true}, 3).english(),
              "1.20 of 3 expected");
}

} // namespace
} // namespace quarn
