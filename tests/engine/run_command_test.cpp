/*
 * Exercises RunCommand, which reads a WindowContent of texts, check states and the troop option,
 * runs the enumeration and returns a ResultField holding the fixed-width report, a RunFailure, or
 * RunCancelled. Failing contents are pinned to their failure kinds, with Overflow for ranges and
 * DivisionByZero when no die is in use. expectedRollCount and expectedRunWork are checked as
 * estimates that give 0 when the content cannot be read or has no roll. The last test follows
 * RunProgress passing a part's progress on to the whole's observer.
 */
#include <quarn/run_command.h>
#include <quarn/window_content_fields.h>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace quarn {
namespace {

// Failures and cancellations give an empty string, so the text checks fail by comparison instead
// of by std::bad_variant_access.
std::string textOf(const std::variant<ResultField, RunFailure>& result) {
    const auto* field = std::get_if<ResultField>(&result);
    return field != nullptr ? std::string(field->text()) : std::string{};
}

TEST(RunCommand, DefaultsGiveTheTwoTroopReport) {
    const auto result = RunCommand(defaultWindowContent());
    const std::string text = textOf(result);
    // The report is always 400 characters: the text, which ends at 250 here, is padded with
    // spaces.
    ASSERT_EQ(text.size(), 400u);
    EXPECT_EQ(text.substr(0, 34), "There are 7,776 possible rolls. \r\n");
    EXPECT_EQ(text.substr(235, 15), "lose 85 troops.");
    EXPECT_EQ(text.substr(250), std::string(150, ' '));
    // Comparing the whole variant shows that two runs of the same content give equal fields.
    EXPECT_EQ(RunCommand(defaultWindowContent()), result); // the same content, the same field
}

TEST(RunCommand, OneTroopGivesTheOneTroopReport) {
    WindowContent content = defaultWindowContent();
    content.optTwo = false;
    const std::string text = textOf(RunCommand(content));
    ASSERT_EQ(text.size(), 400u);
    // The one-troop text ends earlier, at 207, but is still padded to 400.
    EXPECT_EQ(text.substr(191, 16), "lose 112 troops.");
    EXPECT_EQ(text.substr(207), std::string(193, ' '));
}

TEST(RunCommand, AttackerAgainstNoDefenderSucceeds) {
    WindowContent content = defaultWindowContent();
    // With no defending face, each of the 6^3 = 216 attacking rolls takes two, and the loss count
    // prints as nothing.
    content.chkDefUse1 = content.chkDefUse2 = 0;
    const std::string text = textOf(RunCommand(content));
    EXPECT_NE(text.find("The attacker takes two 216 times (100.%)."), std::string::npos);
    EXPECT_NE(text.find("will lose  troops."), std::string::npos);
}

struct FailingContent {
    const char* name;
    std::function<void(WindowContent&)> change;
    FailureKind kind;
};
void PrintTo(const FailingContent& row, std::ostream* out) {
    *out << row.name;
}

class RunCommandFailure : public ::testing::TestWithParam<FailingContent> {};

TEST_P(RunCommandFailure, ReturnsTheFailureAndNoField) {
    WindowContent content = defaultWindowContent();
    GetParam().change(content);
    // The result must equal the bare RunFailure, so no result field comes with a failure.
    EXPECT_EQ(RunCommand(content),
              (std::variant<ResultField, RunFailure>{RunFailure{GetParam().kind}}));
}

// Every range problem reports Overflow, including Low above High, while having no die in use
// reports DivisionByZero in either troop mode.
INSTANTIATE_TEST_SUITE_P(
    Contents, RunCommandFailure,
    ::testing::Values(
        FailingContent{"DefenderHighBeyondSixteenBits",
                       [](WindowContent& c) { c.txtDefHigh1 = "40000"; }, FailureKind::Overflow},
        FailingContent{"AttackerRangePastSixteenBits",
                       [](WindowContent& c) { c.txtAttHigh2 = "40000"; }, FailureKind::Overflow},
        FailingContent{"ThirdDefenderDieAtTheTop",
                       [](WindowContent& c) {
                           c.chkDefUse3 = 1;
                           // The third defending die at 32767 overflows as its counter passes the
                           // top, as in the duel tests.
                           c.txtDefLow3 = c.txtDefHigh3 = "32767";
                       },
                       FailureKind::Overflow},
        FailingContent{"DefenderSecondAmountTooLarge",
                       [](WindowContent& c) { c.txtDefAdd2 = "40000"; }, FailureKind::Overflow},
        FailingContent{"LowAboveHighGivesNoRoll",
                       [](WindowContent& c) {
                           c.txtAttLow1 = "6";
                           c.txtAttHigh1 = "1";
                       },
                       FailureKind::Overflow},
        FailingContent{"NoAttackerDieTwoTroops",
                       [](WindowContent& c) { c.chkAttUse1 = c.chkAttUse2 = c.chkAttUse3 = 0; },
                       FailureKind::DivisionByZero},
        FailingContent{"EmptyContentHasNoDieInUse", [](WindowContent& c) { c = WindowContent{}; },
                       FailureKind::DivisionByZero},
        FailingContent{"NoAttackerDieOneTroop",
                       [](WindowContent& c) {
                           c.chkAttUse1 = c.chkAttUse2 = c.chkAttUse3 = 0;
                           c.optTwo = false;
                       },
                       FailureKind::DivisionByZero}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(RunCommand, UnusedDefenderDieIsNeverRead) {
    WindowContent content = defaultWindowContent();
    // The third defending die's text is not parsed while its box is clear, so a value past
    // std::int16_t changes nothing.
    content.chkDefUse3 = 0;
    content.txtDefHigh3 = "40000";
    EXPECT_EQ(textOf(RunCommand(content)).substr(0, 34), "There are 7,776 possible rolls. \r\n");
}

TEST(RunCommand, CancelledRunEndsWithoutAField) {
    WindowContent content = defaultWindowContent();
    for (const DieFields& die : attackerDieFields) {
        content.*die.use = 1;
        content.*die.high = "40";
    }
    for (const DieFields& die : defenderDieFields) {
        content.*die.use = 1;
        content.*die.high = "40";
    }
    // Every die spans 40 faces, so the run would cover 40^7 = 163840000000 rolls.
    EXPECT_EQ(expectedRollCount(content), 163840000000.0);
    RunProgress progress;
    // Cancellation is requested before the call, so RunCommand returns RunCancelled rather than a
    // field.
    progress.requestCancel();
    EXPECT_TRUE(std::holds_alternative<RunCancelled>(RunCommand(content, progress)));
}

TEST(ExpectedRollCount, IsZeroWhenTheReadingFails) {
    WindowContent content = defaultWindowContent();
    EXPECT_EQ(expectedRollCount(content), 7776.0);
    content.txtDefHigh1 = "40000";
    // A reading that fails gives 0 instead of a failure.
    EXPECT_EQ(expectedRollCount(content), 0.0);
}

// The counting's work grows with the faces, not with the rolls: the widest dice on all seven
// are a few million steps, milliseconds, though they make about 2^105 rolls.
struct WorkCase {
    const char* name;
    const char* high; // every die's High, all seven in use
    // atLeast is seven dice times the faces of each: 7 × 6 = 42, 7 × 100 = 700, 7 × 32766 =
    // 229362. This asks for at least one step per face per die, while below keeps the work far
    // under the roll count.
    double atLeast;
    double below;
};
void PrintTo(const WorkCase& row, std::ostream* out) {
    *out << row.name;
}

class ExpectedRunWork : public ::testing::TestWithParam<WorkCase> {};

TEST_P(ExpectedRunWork, GrowsWithTheFacesNotTheRolls) {
    WindowContent content = defaultWindowContent();
    // Switches on the fourth attacking die and the third defending die so that all seven are in
    // use.
    content.chkAttUse4 = content.chkDefUse3 = 1;
    for (std::string* high :
         {&content.txtAttHigh1, &content.txtAttHigh2, &content.txtAttHigh3, &content.txtAttHigh4,
          &content.txtDefHigh1, &content.txtDefHigh2, &content.txtDefHigh3}) {
        *high = GetParam().high;
    }
    EXPECT_GE(expectedRunWork(content), GetParam().atLeast);
    EXPECT_LT(expectedRunWork(content), GetParam().below);
}

INSTANTIATE_TEST_SUITE_P(SevenDice, ExpectedRunWork,
                         ::testing::Values(WorkCase{"SixFaces", "6", 42.0, 1e3},
                                           WorkCase{"HundredFaces", "100", 700.0, 1e4},
                                           WorkCase{"ThousandFaces", "1000", 7000.0, 1e5},
                                           WorkCase{"WidestFaces", "32766", 229362.0, 3e6}),
                         [](const auto& row) { return std::string(row.param.name); });

TEST(ExpectedRunWork, IsZeroWithoutARoll) {
    WindowContent content = defaultWindowContent();
    EXPECT_GT(expectedRunWork(content), 0.0);
    // A Low of 7 above a High of 6 empties the first defending die.
    content.txtDefLow1 = "7"; // the defender has no roll, so the run has none
    EXPECT_EQ(expectedRunWork(content), 0.0);
    content = defaultWindowContent();
    content.txtDefHigh1 = "40000"; // the reading fails
    EXPECT_EQ(expectedRunWork(content), 0.0);
}

// A front end without a second thread (a web page's worker) hears of progress as it is set,
// a part's progress reaching the observer of the whole in the whole's terms.
TEST(RunProgress, TellsItsObserverOfEveryShareDone) {
    std::vector<double> seen;
    RunProgress whole;
    whole.setObserver(
        [](void* context, double fraction) noexcept {
            static_cast<std::vector<double>*>(context)->push_back(fraction);
        },
        &seen);
    // The part reports into the whole from 0.5 over a share of 0.25, so its half reaches the
    // observer as 0.5 + 0.5 × 0.25 = 0.625.
    RunProgress part(&whole, 0.5, 0.25);
    part.setFractionDone(0.5);
    whole.setFractionDone(0.75);
    // Once the observer is cleared, the final 1.0 is not heard.
    whole.setObserver(nullptr, nullptr);
    whole.setFractionDone(1.0);
    EXPECT_EQ(seen, (std::vector<double>{0.625, 0.75}));
}

} // namespace
} // namespace quarn
