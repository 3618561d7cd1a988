/*
 * Checks how plan texts become regions and go back to text. The bundled examples are read into
 * regions and laid out in layers, and move-in advice is turned into the sentence a player follows.
 * Plan files carrying per-roll rules and presets are read, checked and written back. Each spoiled
 * field raises a PlanTextError that names its place. Apart from the move-in words test, every
 * region here comes from readPlan and planRequestOf, never built by hand.
 */
#include <quarn/plan_examples.h>
#include <quarn/plan_file.h>
#include <quarn/plan_words.h>
#include <quarn/region_layout.h>

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace quarn {
namespace {

// The lookup is dereferenced at once, so name must be one of the bundled examples.
Region exampleRegion(const char* name) {
    const PlanExample& example = *findPlanExample(name);
    return planRequestOf(readPlan(example.file, example.name), exampleSource(example.name)).region;
}

// Yours in the first layer, each territory one layer past its nearest neighbour towards yours,
// and no two territories in one place.
TEST(RegionLayout, LayersByBordersFromYoursWithOnePlaceEach) {
    for (const PlanExample& example : planExamples()) {
        // The temporary std::string lives to the end of the full expression, long enough for
        // exampleRegion to read its null-terminated text.
        const Region region = exampleRegion(std::string(example.name).c_str());
        const auto places = layoutRegion(region);
        // Places are indexed like territories, so place t belongs to territory t.
        ASSERT_EQ(places.size(), region.territories.size());
        std::set<std::pair<int, int>> seen;
        for (std::size_t t = 0; t < places.size(); ++t) {
            EXPECT_EQ(places[t].layer == 0, region.territories[t].yours) << example.name;
            // A failed emplace means two territories share one layer and slot.
            EXPECT_TRUE(seen.emplace(places[t].layer, places[t].slot).second) << example.name;
            EXPECT_GE(places[t].across, 0.0);
            EXPECT_LE(places[t].across, 1.0);
            // Starts above any real layer, so only a bordering territory can lower it.
            int nearest = 1 << 20;
            for (const auto& [a, b] : region.borders) {
                // Borders hold territory indices; other is the far end of a border touching t, or
                // -1 when the border does not touch t.
                const auto other = static_cast<std::size_t>(a) == t   ? b
                                   : static_cast<std::size_t>(b) == t ? a
                                                                      : -1;
                if (other >= 0) {
                    nearest = std::min(nearest, places[static_cast<std::size_t>(other)].layer);
                }
            }
            // Only territories that are not yours are checked against their nearest neighbour;
            // yours are pinned to layer 0 above.
            if (!region.territories[t].yours) {
                EXPECT_EQ(places[t].layer, nearest + 1) << example.name << " " << t;
            }
        }
    }
    // The chain example pins exact numbers: its last territory sits in layer 3 with along exactly
    // 1.0.
    const auto chain = layoutRegion(exampleRegion("chain-of-three"));
    EXPECT_EQ(chain.back().layer, 3);
    EXPECT_EQ(chain.back().along, 1.0);
}

// One row of the move-in table: a label for failure output, the rule in force, the advice to word
// and the exact sentence expected.
struct AdviceWords {
    const char* name;
    MoveInRule rule;
    MoveInAdvice advice;
    const char* words;
};

// The move-in advice in the words a player follows, one row per pattern.
// A German reader's examples have German territory names, each its own, and plan the same
// region: the same troops and borders, renamed.
TEST(PlanExamples, NameTheirTerritoriesInTheReadersLanguage) {
    for (const PlanExample& example : planExamples()) {
        const PlanTexts english = readPlan(example.file, example.name);
        // An example's English texts must equal what readPlan gives for its file.
        EXPECT_EQ(planExampleTexts(example, "en"), english) << example.name;
        const PlanTexts german = planExampleTexts(example, "de");
        const Region region =
            planRequestOf(german, exampleSource(example.name)).region; // every name still unique
        const Region englishRegion = exampleRegion(std::string(example.name).c_str());
        ASSERT_EQ(region.territories.size(), englishRegion.territories.size());
        // Borders compare equal across languages because they hold territory indices, not names,
        // so this checks the same index pairs in the same order.
        EXPECT_EQ(region.borders, englishRegion.borders) << example.name;
        for (std::size_t t = 0; t < region.territories.size(); ++t) {
            // Compared index by index, so each German territory must keep the position of its
            // English one.
            EXPECT_NE(region.territories[t].name, englishRegion.territories[t].name)
                << example.name << ": no German name";
            EXPECT_EQ(region.territories[t].troops, englishRegion.territories[t].troops);
        }
    }
}

TEST(PlanWords, SayTheMoveInAsAPlayerFollowsIt) {
    // North is the only territory of yours; all four have 3 troops and leave both trailing
    // optionals unset.
    Region region;
    for (const char* name : {"North", "Gate", "Crown", "Marsh"}) {
        region.territories.push_back(
            {name, std::string(name) == "North", 3, std::nullopt, std::nullopt});
    }
    // Advice for taking Gate (index 1) from North (index 0); when othersLeft, troops are kept for
    // Crown (index 2), which is where "for Crown" in the sentences comes from.
    const auto advice = [](MoveInPattern pattern, int keepLow, int keepHigh, bool othersLeft) {
        MoveInAdvice a;
        a.territory = 1;
        a.from = 0;
        a.pattern = pattern;
        a.keepLow = keepLow;
        a.keepHigh = keepHigh;
        a.moveLow = 1;
        a.othersLeft = othersLeft;
        a.keptFor = othersLeft ? std::vector<int>{2} : std::vector<int>{};
        a.chance = 0.5;
        return a;
    };
    MoveInAdvice varies = advice(MoveInPattern::Varies, 2, 5, true);
    // Each triple is a count kept and the range of t it holds for: {2, 3, 5} reads "2 if t is 3 to
    // 5", and {4, 6, 6}, with a single t, reads "4 if t is 6".
    varies.keeps = {{2, 3, 5}, {4, 6, 6}, {5, 7, 9}};
    MoveInAdvice noChoice = advice(MoveInPattern::NoChoice, 1, 1, true);
    noChoice.allSame = true;
    // Rows that share advice differ by one input: keep and keep_last only by othersLeft ("for
    // Crown" against "there"), move and rule_one only by the rule, where MoveInRule::One replaces
    // the keep-the-rest clause.
    for (const AdviceWords& row : std::vector<AdviceWords>{
             {"alone", MoveInRule::Best, advice(MoveInPattern::AllButOne, 1, 1, false),
              "after taking Gate, move in all but one of the troops in North (nothing else is "
              "left to take from North)"},
             {"keep", MoveInRule::Best, advice(MoveInPattern::Keep, 4, 4, true),
              "after taking Gate with t troops in North, move in t - 4, keeping 4 for Crown"},
             {"keep_last", MoveInRule::Best, advice(MoveInPattern::Keep, 4, 4, false),
              "after taking Gate with t troops in North, move in t - 4, keeping 4 there"},
             {"move", MoveInRule::Best, advice(MoveInPattern::Move, 1, 7, true),
              "after taking Gate, move in 1 troop and keep the rest in North for Crown"},
             {"varies", MoveInRule::Best, varies,
              "after taking Gate with t troops in North, move in all but those kept for Crown: 2 "
              "if t is 3 to 5, 4 if t is 6 and 5 if t is 7 to 9"},
             {"no_choice", MoveInRule::Best, noChoice,
              "after taking Gate, 1 troop moves in from North: the rules allow no other number"},
             {"rule_one", MoveInRule::One, advice(MoveInPattern::Move, 1, 7, true),
              "after taking Gate, move in 1 troop (the move-in rule)"},
         }) {
        EXPECT_EQ(moveInWords(region, row.rule, row.advice), row.words) << row.name;
    }
    MoveInAdvice never = advice(MoveInPattern::AllButOne, 1, 1, false);
    // A chance of zero outweighs the pattern: the sentence only says Gate is never taken.
    never.chance = 0.0;
    EXPECT_EQ(moveInWords(region, MoveInRule::Best, never), "(Gate is never taken with this plan)");
}

// A plan file gives every roll its rules: the region's troops 3 and ties, a territory's own
// troops at stake and ties over them (a fortified territory); they are written back as read, in
// version 2, and a region without them stays version 1.
TEST(PlanFiles, ReadAndWriteTheRulesOfEveryRoll) {
    // Territories come out yours first, then theirs in file order: index 1 is Gate, 2 is Keep and
    // 3 is Ford.
    const PlanTexts texts = readPlan(R"({"format": "quarn-odds-plan", "version": 2,
        "dice": {"troops": 3, "ties": "attacker"},
        "yours": [{"name": "North", "troops": 12}],
        "theirs": [{"name": "Gate", "troops": 3},
                   {"name": "Keep", "troops": 4, "defender": "3d6", "ties": "defender"},
                   {"name": "Ford", "troops": 2, "troops-at-stake": "1"}],
        "borders": [["North", "Gate"], ["Gate", "Keep"], ["North", "Ford"]]})",
                                     "rules.json");
    const Region region = planRequestOf(texts, planFileSource("rules.json")).region;
    // The region's troops 3 turn on every-pair comparison, and its ties key becomes
    // TieRule::Attacker.
    EXPECT_TRUE(region.rules.everyPair);
    EXPECT_EQ(region.rules.ties, TieRule::Attacker);
    EXPECT_EQ(region.dice.optTwo, 1) << "every pair compared, over the calculator's two troops";
    // Gate has no keys of its own, so both of its optionals stay empty.
    EXPECT_EQ(region.territories[1].rules, std::nullopt);
    EXPECT_EQ(region.territories[1].dice, std::nullopt);
    // Keep's own defender and ties give it its own rules, which keep every-pair comparison while
    // ties go to the defender.
    ASSERT_TRUE(region.territories[2].rules.has_value());
    EXPECT_TRUE(region.territories[2].rules->everyPair);
    EXPECT_EQ(region.territories[2].rules->ties, TieRule::Defender);
    EXPECT_EQ(region.territories[2].dice->chkDefUse3, 1);
    // Ford's troops at stake of 1 turn every-pair comparison off and set optTwo to 0, while ties
    // stay with the attacker as the region set them.
    ASSERT_TRUE(region.territories[3].rules.has_value());
    EXPECT_FALSE(region.territories[3].rules->everyPair);
    EXPECT_EQ(region.territories[3].rules->ties, TieRule::Attacker);
    EXPECT_EQ(region.territories[3].dice->optTwo, 0);

    const std::string written = writePlan(texts);
    EXPECT_NE(written.find("\"version\": 2"), std::string::npos) << written;
    // Troops at stake, read as the string "1", are written as the number 1.
    EXPECT_NE(written.find("\"troops-at-stake\": 1"), std::string::npos) << written;
    EXPECT_EQ(readPlan(written, "again.json"), texts);
    // Undoing the version-2 keys (region troops back to 2, no ties, no troops at stake) gives
    // version 1; Keep's defender "3d6" stays, so that key alone does not call for version 2.
    PlanTexts plain = texts;
    plain.dice.troops = "2";
    plain.ties.reset();
    for (PlanTexts::Territory& territory : plain.theirs) {
        territory.troopsAtStake.reset();
        territory.ties.reset();
    }
    EXPECT_NE(writePlan(plain).find("\"version\": 1"), std::string::npos);
}

// A territory's preset gives a roll against it every die and rule of the preset, whatever the
// region's; a key beside it changes what the preset set, and the file is written with the keys
// it stands for, which read back the same.
TEST(PlanFiles, TakeAPresetPerTerritory) {
    // Wraps the given entries of theirs in a plan whose region dice give the attacker eight-sided
    // dice and whose borders join North to Wall and Gate.
    const auto read = [](const std::string& theirs) {
        return readPlan(R"({"format": "quarn-odds-plan", "version": 2,
            "dice": {"attacker": "1..8,1..8,1..8"}, "yours": [{"name": "North", "troops": 12}],
            "theirs": [)" + theirs +
                            R"(], "borders": [["North", "Wall"], ["North", "Gate"]]})",
                        "presets.json");
    };
    const PlanTexts texts = read(R"({"name": "Wall", "troops": 4, "preset": "fortified"},
        {"name": "Gate", "troops": 3, "preset": "attacker-two-dice", "ties": "attacker"})");
    const Region region = planRequestOf(texts, planFileSource("presets.json")).region;
    const RegionTerritory& wall = region.territories[1];
    // Both optionals must be set before they are dereferenced below.
    ASSERT_TRUE(wall.dice && wall.rules);
    EXPECT_EQ(wall.dice->chkDefUse3, 1);
    EXPECT_EQ(wall.dice->txtAttHigh1, "6") << "the preset's dice, not the region's eight sides";
    EXPECT_TRUE(wall.rules->everyPair);
    const RegionTerritory& gate = region.territories[2];
    ASSERT_TRUE(gate.dice && gate.rules);
    EXPECT_EQ(gate.dice->chkAttUse3, 0) << "an attacker limited to two dice";
    EXPECT_EQ(gate.dice->chkAttUse2, 1);
    EXPECT_FALSE(gate.rules->everyPair);
    EXPECT_EQ(gate.rules->ties, TieRule::Attacker) << "the key beside the preset";

    // Writing keeps version 2, and reading the result gives back equal texts.
    const std::string written = writePlan(texts);
    EXPECT_NE(written.find("\"version\": 2"), std::string::npos) << written;
    EXPECT_EQ(readPlan(written, "again.json"), texts);

    // Only a PlanTextError is caught: another exception leaves the test and fails it, and no
    // exception at all is reported by ADD_FAILURE.
    try {
        (void)read(R"({"name": "Wall", "troops": 4, "preset": "castle"})");
        ADD_FAILURE() << "an unknown preset was read";
    } catch (const PlanTextError& error) {
        EXPECT_EQ(error.problem(), PlanTextProblem::BadValue);
        // The message quotes the unknown value and also names fortified.
        EXPECT_NE(error.message().find("\"castle\""), std::string::npos) << error.message();
        EXPECT_NE(error.message().find("fortified"), std::string::npos) << error.message();
    }
}

// A front end shows each sentence by its field: every problem of a region says where it lies.
TEST(PlanTexts, PlaceEachProblemByItsField) {
    using Field = PlanTextPlace::Field;
    // two-ways-in is the base text; each case spoils one field of a copy and expects the error at
    // a given place.
    const PlanExample& example = *findPlanExample("two-ways-in");
    const PlanTexts good = readPlan(example.file, example.name);
    struct Case {
        const char* name;
        void (*spoil)(PlanTexts&);
        // The place is the field, whether the entry is in yours, its index in its list (-1 for a
        // region-wide key) and, for dice keys, the key's name, as in "ties" and "defender" below.
        PlanTextPlace place;
    };
    // A leading blank in a name is refused here, while readTerritoryName below trims blanks.
    for (const Case& row : std::initializer_list<Case>{
             {"unnamed", [](PlanTexts& t) { t.theirs[1].name = ""; }, {Field::Name, false, 1, {}}},
             {"blanks",
              [](PlanTexts& t) { t.yours[1].name = " East"; },
              {Field::Name, true, 1, {}}},
             {"twice",
              [](PlanTexts& t) { t.theirs[2].name = "West"; },
              {Field::Name, false, 2, {}}},
             {"troops",
              [](PlanTexts& t) { t.theirs[3].troops = 0; },
              {Field::Troops, false, 3, {}}},
             {"own_dice",
              [](PlanTexts& t) { t.theirs[2].defender = "6..1"; },
              {Field::Defender, false, 2, {}}},
             {"own_troops_at_stake",
              [](PlanTexts& t) { t.theirs[1].troopsAtStake = "4"; },
              {Field::Defender, false, 1, {}}},
             {"own_ties",
              [](PlanTexts& t) { t.theirs[0].ties = "nobody"; },
              {Field::Defender, false, 0, {}}},
             {"ties", [](PlanTexts& t) { t.ties = "Attacker"; }, {Field::Dice, false, -1, "ties"}},
             {"border",
              [](PlanTexts& t) { t.borders[4].second = "Moor"; },
              {Field::Border, false, 4, {}}},
             {"reinforce",
              [](PlanTexts& t) {
                  t.reinforce = {"West", "Fort"};
              },
              {Field::Reinforce, false, -1, {}}},
             {"reinforce_unknown",
              [](PlanTexts& t) {
                  // Here the second name is unknown, so the place points at position 1 of the
                  // pair, while the case above is placed at -1.
                  t.reinforce = {"West", "Moor"};
              },
              {Field::Reinforce, false, 1, {}}},
             {"reinforcements",
              [](PlanTexts& t) { t.reinforcements = -1; },
              {Field::Reinforcements, false, -1, {}}},
             {"dice",
              [](PlanTexts& t) { t.dice.defender = "x"; },
              {Field::Dice, false, -1, "defender"}},
             {"unreachable",
              [](PlanTexts& t) { t.borders.erase(t.borders.begin() + 5, t.borders.end()); },
              {Field::None, false, -1, {}}},
         }) {
        // Each case spoils a fresh copy, so one spoiled field never masks another.
        PlanTexts texts = good;
        row.spoil(texts);
        try {
            (void)planRequestOf(texts, quarn::typedRegionSource());
            ADD_FAILURE() << row.name << " was read";
        } catch (const PlanTextError& error) {
            EXPECT_EQ(error.place(), row.place) << row.name << ": " << error.message();
            // Every message opens with "The region ", whatever field is at fault.
            EXPECT_TRUE(error.message().starts_with("The region ")) << error.message();
        }
    }
    EXPECT_EQ(readTerritoryName("  Old Gate ", typedRegionSource()), "Old Gate");
    EXPECT_EQ(readPlanCount(" 12 ", troopsCountName("Gate"), 1), 12);
    // The last argument is the lowest count allowed: "0" fails with 1 but passes with 0 below;
    // signs, fractions, trailing letters, empty text and 10001 are all refused.
    for (const char* bad : {"0", "-3", "1.5", "", "12a", "10001"}) {
        EXPECT_THROW((void)readPlanCount(bad, troopsCountName("Gate"), 1), PlanTextError) << bad;
    }
    EXPECT_EQ(readPlanCount("0", reinforcementsCountName(), 0), 0);
}

} // namespace
} // namespace quarn
