/*
 * Gathers the sentences the front ends can show into one list of messages: battle answers, chart
 * labels, dice and luck lines, plan advice, and the refusals thrown by the readers. It then
 * requires the German catalogue read from po/de.po to hold an entry for each of them, nested
 * messages included. Each add helper appends to one shared ShownSentences, and shownSentences
 * calls them one after another. The later tests render chosen messages in German and in French.
 * They also check how figures are converted, and they compare German refusals word for word.
 */
#include "quarn/battle_answer.h"
#include "quarn/battle_answer_text.h"
#include "quarn/battle_failure.h"
#include "quarn/battle_luck.h"
#include "quarn/battle_question.h"
#include "quarn/dice_presets.h"
#include "quarn/dice_text.h"
#include "quarn/luck_words.h"
#include "quarn/odds_table_text.h"
#include "quarn/outcome_chart.h"
#include "quarn/plan_examples.h"
#include "quarn/plan_file.h"
#include "quarn/plan_solver.h"
#include "quarn/plan_words.h"
#include "quarn/po_catalogue.h"
#include "quarn/roll_question.h"
#include "quarn/sentence_language.h"
#include "quarn/setup_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace quarn;

// The sentences a reader of the window or the page sees, made by the libraries for a wide spread
// of questions: answers, labels, titles and the readers' refusals, each a message.
class ShownSentences {
  public:
    // Duplicates are kept; the test collapses them later, because it collects missing messages by
    // their English text in a set.
    void add(const Message& message) { messages_.push_back(message); }

    // The refusal of a reader, when it refuses.
    void addRefusal(const std::function<void()>& read) {
        // Only BattleInputError and PlanTextError are caught here, so any other exception escapes
        // and fails the test. A reader that accepts its text adds nothing, which is why the file
        // refusals catch SetupFileError themselves.
        try {
            read();
        } catch (const BattleInputError& error) {
            add(error.sentence());
        } catch (const PlanTextError& error) {
            add(error.sentence());
        }
    }

    const std::vector<Message>& messages() const { return messages_; }

  private:
    std::vector<Message> messages_;
};

// The default window content is the base of every battle question below and of every altered
// content in the refusals.
WindowContent classicDice() {
    return defaultWindowContent();
}

void addBattleSentences(ShownSentences& shown) {
    // Three defender lists times four attacker counts make twelve questions, and each has the
    // third request field fixed at 1. The lists are one large territory, one single troop and
    // three territories.
    for (const std::vector<int>& defenders :
         {std::vector<int>{10}, std::vector<int>{1}, std::vector<int>{3, 4, 2}}) {
        for (const int attackers : {1, 2, 10, 40}) {
            const BattleQuestion question{classicDice(), {attackers, defenders, 1}};
            const BattleAnswer answer = answerBattleQuestion(question);
            shown.add(conquestCaptionMessage(question.request));
            shown.add(holdMessage(answer.result, ChanceStyle::Window));
            shown.add(battleDiceMessage(question.dice));
            // The header gives more than one message; the German test picks the second one as the
            // line naming the defender list.
            for (const Message& header : troopsNeededHeaderMessages(question.request)) {
                shown.add(header);
            }
            // Each troops-needed row adds two messages, one for the attacker side and one for the
            // defender side.
            for (const TroopsNeeded& row : answer.troopsNeeded) {
                shown.add(armyNeededMessage(row.attackers));
                shown.add(armyNeededMessage(row.defenders));
            }
            const OutcomeChart chart = buildOutcomeChart(question.request, answer.result);
            shown.add(chart.axisTitleMessage);
            shown.add(chart.noteMessage);
            for (const OutcomeBar& bar : chart.bars) {
                shown.add(bar.labelMessage);
                shown.add(bar.axisLabelMessage);
            }
        }
    }
    // Covers the wording used when there is no troop count to show.
    shown.add(armyNeededMessage(std::nullopt));
    for (const DicePreset& preset : dicePresets) {
        shown.add(Message(preset.title));
    }
    // Four values of the first share times four of the second make sixteen luck lines. The third
    // share is what remains of 1, clamped at 0. For example, 0.7 and 1.0 sum past 1, so the third
    // share is 0 instead of -0.7.
    for (const double better : {0.0, 0.004, 0.3, 0.7}) {
        for (const double same : {0.0, 0.001, 0.2, 1.0}) {
            shown.add(luckMessage({better, same, std::max(0.0, 1.0 - better - same), 50.0},
                                  ChanceStyle::Window));
        }
    }
    shown.add(luckMessage({0.0, 1.0, 0.0, 50.0}, ChanceStyle::Window));
}

void addBattleRefusals(ShownSentences& shown) {
    // Every battle reader gets each text: empty, a word, zero, above 10000, a fraction, a
    // negative, an exponent and a tab. A reader that accepts one of them adds nothing.
    for (const char* text : {"", "x", "0", "10001", "2.5", "-3", "1e3", "\t"}) {
        // The lambdas capture the loop text by reference; this holds because addRefusal runs them
        // at once, while the text is still alive.
        shown.addRefusal([&] { readAttackers(text); });
        shown.addRefusal([&] { readStopAt(text); });
        shown.addRefusal([&] { readDefenders(text); });
        shown.addRefusal([&] { readChance(text); });
        // The outcome reader is tried with all three fields filled for a count of 3, and with only
        // the first field filled for a count of 1.
        shown.addRefusal([&] { readAttackOutcome({text, text, text}, 3); });
        shown.addRefusal([&] { readAttackOutcome({text, std::nullopt, std::nullopt}, 1); });
        shown.addRefusal([&] { readTableArmies(text, BattleField::Attackers); });
    }
    // Text shaped like a list goes only to the two readers that take lists or percentages.
    for (const char* text : {"5, x", "5,,3", "5000, 5000, 1", "1, 0", "150%", "-0.5"}) {
        shown.addRefusal([&] { readDefenders(text); });
        shown.addRefusal([&] { readChance(text); });
    }
    // Only two of the three outcome fields are given while the count is 3.
    shown.addRefusal([] { readAttackOutcome({"3", "2", std::nullopt}, 3); });
    WindowContent none = classicDice();
    // All four attacker dice checkboxes are cleared, so requireDiceForBattle is handed content
    // with no attacker die in use.
    none.chkAttUse1 = none.chkAttUse2 = none.chkAttUse3 = none.chkAttUse4 = 0;
    shown.addRefusal([&] { requireDiceForBattle(none); });
    WindowContent upsideDown = classicDice();
    // The default dice are altered by writing a single '7' into txtDefLow2 before
    // requireRollExists checks them.
    upsideDown.txtDefLow2.assign(1, '7');
    shown.addRefusal([&] { requireRollExists(upsideDown); });
    // Each dice text is tried once on the attacker side and once on the defender side. Between the
    // two calls the options are reset, so the second call sees only the add field.
    for (const char* dice :
         {"7..6", "9d6", "2d0", "0d6", "abc", "1..x", "5x1..6", "", "none", "d6,d6,d6,d6,d6"}) {
        for (const bool attacker : {true, false}) {
            DiceOptions options;
            (attacker ? options.attacker : options.defender) = dice;
            shown.addRefusal([&] { contentFromDiceOptions(options); });
            // Without this reset the bad dice text would also reach the second call, and its
            // refusal could hide the one for the add field.
            options = {};
            (attacker ? options.attackerAdd : options.defenderAdd) = "1,2,3";
            shown.addRefusal([&] { contentFromDiceOptions(options); });
        }
    }
    DiceOptions threeTroops;
    threeTroops.troops = "3";
    shown.addRefusal([&] { contentFromDiceOptions(threeTroops); });
}

void addPlanSentences(ShownSentences& shown) {
    // Each example is solved eight times, once for each of the four move-in rules and two goals.
    // The plan is read afresh each time because the texts are changed before solving.
    for (const PlanExample& example : planExamples()) {
        shown.add(Message(example.title));
        for (const MoveInRule rule :
             {MoveInRule::Best, MoveInRule::AllButOne, MoveInRule::One, MoveInRule::Dice}) {
            for (const PlanGoal goal : {PlanGoal::All, PlanGoal::Count}) {
                PlanTexts texts = readPlan(example.file, example.name);
                texts.moveIn = rule;
                texts.goal = goal;
                // Three reinforcements are forced on every example, so placement sentences are
                // produced even where the file sets none.
                texts.reinforcements = 3;
                const PlanRequest request = planRequestOf(texts, quarn::typedRegionSource());
                const PlanAnswer answer = solvePlan(request);
                shown.add(placementMessage(request.region, answer.best.placement));
                for (const MoveInAdvice& advice : answer.moveIn) {
                    shown.add(moveInMessage(request.region, rule, advice));
                }
                for (const PlanChoice& other : answer.alternatives) {
                    shown.add(alternativeMessage(request, answer, other, ChanceStyle::Window));
                }
            }
        }
    }
}

void addPlanRefusals(ShownSentences& shown) {
    // region builds a reader that runs later, from the three short texts. It captures them by
    // value, so the returned lambda outlives the call to region.
    const auto region = [](std::string yours, std::string theirs, std::string borders) {
        return [=] {
            planRequestOf(readShortPlan(yours, theirs, borders), quarn::typedRegionSource());
        };
    };
    shown.addRefusal(region("", "B=2", ""));
    shown.addRefusal(region("A=5", "", ""));
    shown.addRefusal(region("A=5", "B=2", ""));
    shown.addRefusal(region("A=5", "B=2", "A-C"));
    shown.addRefusal(region("A=5", "A=2", "A-A"));
    shown.addRefusal(region("A=x", "B=2", "A-B"));
    shown.addRefusal(region("A=0", "B=0", "A-B"));
    shown.addRefusal(region("=5", "B=2", "A-B"));
    // Seven territories of yours and six of theirs make 13, one more than the 12 the planner
    // takes, as the failure wording test shows.
    shown.addRefusal(region("A=5,C=1,D=1,E=1,F=1,G=1,H=1", "B=1,I=1,J=1,K=1,L=1,M=1", "A-B"));
    // The first example is the base for three refusals in turn. Each step undoes or overwrites the
    // change made before it, so only one fault is present at a time.
    PlanTexts texts = readPlan(planExamples()[0].file, planExamples()[0].name);
    texts.reinforce = {"Nowhere"};
    shown.addRefusal([&] { planRequestOf(texts, quarn::typedRegionSource()); });
    // The reinforce list is cleared so that only the defender dice are wrong in the next two
    // calls.
    texts.reinforce = {};
    texts.theirs[0].defender = "9d6";
    shown.addRefusal([&] { planRequestOf(texts, quarn::typedRegionSource()); });
    texts.theirs[0].defender = "7..6";
    shown.addRefusal([&] { planRequestOf(texts, quarn::typedRegionSource()); });
    // The counts are empty, a word, a negative and a number far past the range; the last argument
    // is 0.
    for (const char* count : {"", "x", "-1", "99999999"}) {
        shown.addRefusal([&] { readPlanCount(count, reinforcementsCountName(), 0); });
    }
    // The names are empty, blank, and ones holding the signs the short plan format uses as
    // separators, plus a control character.
    for (const char* name : {"", "  ", "a=b", "a,b", "a-b", "\x01"}) {
        shown.addRefusal([&] { readTerritoryName(name, typedRegionSource()); });
    }
}

// The refusals of a settings file and of a plan file, as the window and the page show them when
// a file is opened.
void addFileRefusals(ShownSentences& shown) {
    // The literal {DICE} placeholder is not valid JSON; it is always replaced before either file
    // is read.
    const std::string setup = R"({"format": "quarn-odds-settings", "version": 1, "dice": {DICE},
        "battle": {"attackers": "10", "defenders": "10", "stop-at": "1"}})";
    const std::string plan = R"({"format": "quarn-odds-plan", "version": 1, "dice": {DICE},
        "yours": [{"name": "North", "troops": 12}], "theirs": [{"name": "Gate", "troops": 3}],
        "borders": [["North", "Gate"]], "reinforcements": 0, "move-in": "best", "goal": "all"})";
    // Only the first occurrence is replaced. Callers use it only when from is present, since find
    // returning npos would make replace throw.
    const auto with = [](std::string file, const std::string& from, const std::string& to) {
        file.replace(file.find(from), from.size(), to);
        return file;
    };
    // Each change is applied to both files where its text occurs. A file without that text gets
    // only the default dice, so it may read without a refusal.
    const std::vector<std::pair<std::string, std::string>> changes{
        {"{DICE}", R"({"attacker": "7..6"})"},
        {"{DICE}", R"({"troops": 3})"},
        {"{DICE}", R"({"attacker": 5})"},
        {"{DICE}", R"([1])"},
        {"\"version\": 1", "\"version\": 9"},
        {"\"version\": 1", "\"version\": \"1\""},
        {"quarn-odds-", "other-"},
        {"\"10\"", "\"0\""},
        {"\"12\"", "\"x\""},
        {"12", "\"12\""},
        {"\"best\"", "\"most\""},
        {"\"all\"", "\"some\""},
        {"[[\"North\", \"Gate\"]]", "[\"North-Gate\"]"},
        {"[[\"North\", \"Gate\"]]", "7"},
        {"\"reinforcements\": 0", "\"reinforcements\": -1"},
        {"\"reinforcements\": 0", "\"reinforce\": [\"Gate\"], \"reinforcements\": 1"},
        {"\"North\", \"troops\": 12", "\"\", \"troops\": 12"},
        {"{DICE}", R"({"attacker": "abc"})"},
        {"{DICE}", R"({"defender-add": "1,2,3"})"},
        {"\"troops\": 3}", "\"troops\": 3, \"preset\": \"castle\"}"},
        {"\"troops\": 3}", "\"troops\": 3, \"attacker\": \"1..6,9..1\"}"},
        {"\"version\": 1", "\"version\": 0"},
        {"\"theirs\": [", "\"theirs\": [7, "},
        {"\"theirs\": [{\"name\": \"Gate\", \"troops\": 3}]", "\"theirs\": 7"},
        {"\"reinforcements\": 0", "\"reinforce\": 7, \"reinforcements\": 0"},
        {"\"troops\": 3}", "\"troops\": 3, \"defender\": 4}"},
        {"\"troops\": 12}", "\"troops\": true}"},
    };
    const auto tryBoth = [&](const std::string& setupBytes, const std::string& planBytes) {
        try {
            readSetup(setupBytes, "my-setup.json");
        } catch (const SetupFileError& error) {
            shown.add(error.sentence());
        }
        shown.addRefusal([&] {
            planRequestOf(readPlan(planBytes, "region.json"), planFileSource("region.json"));
        });
    };
    // Both readers get four whole-file cases: empty, a cut-off object, an array and 70000 spaces.
    for (const std::string& bytes :
         {std::string(), std::string("{"), std::string("[]"), std::string(70000, ' ')}) {
        tryBoth(bytes, bytes);
    }
    for (const auto& [from, to] : changes) {
        const std::string dice = R"({"attacker": "3d6"})";
        // For example, the change "\"10\"" to "\"0\"" turns only the first match in the settings,
        // the attackers, into "0". The plan has no "\"10\"", so it keeps just the default 3d6
        // dice.
        const auto change = [&](const std::string& file) {
            // When the change targets {DICE}, its text takes the placeholder's place; otherwise
            // the placeholder becomes the default attacker dice.
            const std::string filled = with(file, "{DICE}", from == "{DICE}" ? to : dice);
            return from == "{DICE}" || filled.find(from) == std::string::npos
                       ? filled
                       : with(filled, from, to);
        };
        tryBoth(change(setup), change(plan));
    }
    // A missing folder gives the refusal for a file that cannot be opened, once for a plan and
    // once for a settings file.
    shown.addRefusal([] { readPlanFile("no-such-folder/region.json"); });
    try {
        readSetupFile("no-such-folder/my-setup.json");
    } catch (const SetupFileError& error) {
        shown.add(error.sentence());
    }
}

// Whether the catalogue has an entry for the message and for every message inside it.
bool translatedIn(const PoCatalogue& catalogue, const Message& message) {
    // A message with an empty key is not looked up; only its arguments are checked.
    if (!message.key().empty() && catalogue.find(message.context(), message.key()) == nullptr) {
        return false;
    }
    // Nested messages are checked recursively, because a translated outer sentence with an
    // untranslated argument would still show English.
    for (const MessageArgument& argument : message.arguments()) {
        if (argument.kind == MessageArgument::Kind::Message && argument.message &&
            !translatedIn(catalogue, *argument.message)) {
            return false;
        }
    }
    return true;
}

ShownSentences shownSentences() {
    ShownSentences shown;
    addBattleSentences(shown);
    addBattleRefusals(shown);
    addPlanSentences(shown);
    addPlanRefusals(shown);
    addFileRefusals(shown);
    return shown;
}

TEST(SentenceLanguage, GermanHasEverySentenceTheFrontEndsShow) {
    const ShownSentences shown = shownSentences();
    // Missing messages are kept as their English text in a set, so each appears once and in sorted
    // order in the failure list.
    std::set<std::string> missing;
    // A message with no German entry, or a nested one without, comes out as its English.
    ASSERT_FALSE(shown.messages().empty());
    // QUARN_SOURCE_DIR must be defined by the build; the catalogue is read whole into one string
    // before parsing.
    std::ifstream in(std::filesystem::path(QUARN_SOURCE_DIR) / "po" / "de.po");
    std::stringstream po;
    po << in.rdbuf();
    const PoCatalogue german = PoCatalogue::read(po.str());
    for (const Message& message : shown.messages()) {
        if (!translatedIn(german, message)) {
            missing.insert(message.english());
        }
    }
    std::string list;
    for (const std::string& part : missing) {
        list += part;
        list += '\n';
    }
    EXPECT_TRUE(missing.empty()) << "No German for:\n" << list;
}

// What a German reader sees for some sentences of each kind: the figures written the German
// way, the names and what the user typed kept as they are, lists item by item.
TEST(SentenceLanguage, GermanReadsAsGerman) {
    // even yields 52,01 % with a decimal comma. hopeless has the attacker at 1.9e-6, so the hold
    // share is shown as above 99,99 % and the conquest share keeps exponent notation.
    BattleResult even;
    even.winProbability = 0.4799;
    even.holdProbability = 0.5201;
    BattleResult hopeless;
    hopeless.winProbability = 1.9e-6;
    hopeless.holdProbability = 1.0 - 1.9e-6;
    hopeless.winPossible = hopeless.holdPossible = true;
    // Turning off optTwo and the second defender die gives one defender die and one troop per
    // roll, as the expected sentence states.
    WindowContent oneTroop = classicDice();
    oneTroop.optTwo = false;
    oneTroop.chkDefUse2 = 0;
    const std::pair<Message, const char*> messages[] = {
        {holdMessage(even, ChanceStyle::Window), "Der Verteidiger hält: 52,01 %"},
        {holdMessage(hopeless, ChanceStyle::Window),
         "Der Verteidiger hält: > 99,99 % (der Angreifer erobert: 1,9e-6)"},
        {troopsNeededHeaderMessages({10, {3, 4, 2}, 1})[1], "Angreifer gegen 3, 4, 2 Verteidiger"},
        {luckMessage({0.1, 0.11, 0.79, 84.5}, ChanceStyle::Window),
         "Der Angreifer hatte mehr Glück als bei 79 % der Angriffe."},
        {battleDiceMessage(oneTroop),
         "Würfel: 3 Angreiferwürfel gegen 1 Verteidigerwürfel, eine Truppe je Wurf."},
        {Message("{taken}, {troops}").count("taken", 3).count("troops", 10), "3; 10"},
    };
    for (const auto& [message, german] : messages) {
        // A region tag such as de-DE still selects German. French has no catalogue here, so it
        // must come out as the English text.
        EXPECT_EQ(render(message, "de-DE"), german) << message.english();
        // The last message expects the comma between items to become a semicolon in German,
        // because in German the comma is the decimal mark.
        EXPECT_EQ(render(message, "fr"), message.english());
    }
    // The seventh preset's title is checked on its own, with the bare "de" tag.
    EXPECT_EQ(render(Message(dicePresets[6].title), "de"), "Eine Truppe je Wurf");
}

TEST(SentenceLanguage, FiguresAreWrittenTheLanguagesWayAndNothingElseIs) {
    // German swaps the decimal point and the thousands comma. The exponent, the spaces, the signs
    // and the percent sign stay as they are.
    const std::pair<const char*, const char*> figures[] = {
        {"47.99 %", "47,99 %"},
        {"< 0.01 %", "< 0,01 %"},
        {"> 99.999%", "> 99,999%"},
        {"10,000", "10.000"},
        {"2,147,483,647", "2.147.483.647"},
        {"3.1e-15", "3,1e-15"},
        {"-6.52", "-6,52"},
        {"12", "12"},
    };
    for (const auto& [english, german] : figures) {
        EXPECT_TRUE(isFigure(english)) << english;
        EXPECT_EQ(figureInLanguage(english, "de"), german);
        EXPECT_EQ(figureInLanguage(english, "en"), english);
    }
    // Each of these texts must be rejected as a figure and left unchanged: ranges, lists, half
    // numbers, text, a lone sign, misgrouped digits such as 1,0000, and two points.
    for (const char* text :
         {"", "1..6", "1,00", "1.", ".5", "5, 3", "a1", "1e", "%", "1,0000", "Gate 3", "1.2.3"}) {
        EXPECT_FALSE(isFigure(text)) << text;
        EXPECT_EQ(figureInLanguage(text, "de"), text);
    }
}

// Refusals as a German reader sees them: every part German, what was typed kept as typed (a
// long paste full of English words included), the figures and counts the German way.
TEST(SentenceLanguage, RefusalsReadAsGerman) {
    // A case that throws nothing renders as "no refusal", so the comparison fails with readable
    // text instead of crashing.
    const auto refusalOf = [](const std::function<void()>& read) {
        try {
            read();
        } catch (const BattleInputError& error) {
            return render(error.sentence(), "de");
        } catch (const PlanTextError& error) {
            return render(error.sentence(), "de");
        } catch (const SetupFileError& error) {
            return render(error.sentence(), "de");
        } catch (const BattleFailure& failure) {
            return render(battleFailureSentence(failure), "de");
        }
        return std::string("no refusal");
    };
    std::string paste;
    // The pasted text is 200 copies of an English sentence with quotes, and it must appear
    // unchanged inside the German sentence.
    for (int k = 0; k < 200; ++k) {
        paste += "x must be y, not \"z\". Gate from North, after taking A, move in ";
    }
    PlanTexts texts = readShortPlan("North=5", "Gate=3", "North-Gate");
    texts.reinforce = {paste};
    const std::pair<std::function<void()>, std::string> cases[] = {
        {[] { readAttackers("2.5"); },
         "Die angreifenden Truppen müssen eine ganze Zahl von 1 bis 10000 sein, nicht „2.5“."},
        {[] { readTableArmies("30..1", BattleField::Attackers); },
         "Der Bereich 30..1 der angreifenden Truppen läuft rückwärts; schreiben Sie die kleinere "
         "Zahl zuerst."},
        {[] {
             readAttackOutcome({"1", "2", "x"}, 3);
         },
         "Die eroberten Gebiete müssen eine ganze Zahl von 0 bis 10000 sein, nicht „x“."},
        {[&] { planRequestOf(texts, typedRegionSource()); },
         "Die Region hat Verstärkungen für „" + paste + "“, das kein Gebiet der Region ist."},
        {[] { readPlanCount("x", reinforcementsCountName(), 0); },
         "Die Verstärkungen müssen eine ganze Zahl von 0 bis 10000 sein, nicht „x“."},
        {[] {
             // An attacker of 10 cannot have 50 left, and the refusal states both numbers.
             checkAttackOutcome({10, {5}, 1}, {0, 50, 3});
         },
         "Der Angreifer hatte nur 10 Truppen, also können nicht 50 übrig sein."},
        {[] {
             // The second territory had 4 troops but 5 are given as left over, so the refusal
             // counts territories from 1.
             checkAttackOutcome({10, {5, 4}, 1}, {1, 4, 5});
         },
         "Gebiet 2 hatte nur 4 Truppen, also können nicht 5 übrig sein."},
        // A sentence inside another after a colon keeps its German capital, loses its stop.
        {[] {
             readSetup(R"({"format": "quarn-odds-settings", "version": 1,
                           "battle": {"attackers": "0"}})",
                       "a.json");
         },
         "Die Einstellungsdatei „a.json“ ist bei „battle.attackers“ falsch: Die angreifenden "
         "Truppen müssen zwischen 1 und 10000 liegen, nicht 0."},
    };
    for (const auto& [read, german] : cases) {
        EXPECT_EQ(refusalOf(read), german);
    }
}

} // namespace
