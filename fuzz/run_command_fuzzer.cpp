// Fuzzes RunCommand with window contents made from arbitrary bytes (format in
// window_content_input.h). For every content whose counting work is at most maxWork steps:
//  * RunCommand does not throw; it returns a field of exactly 400 printable ASCII, CR or LF
//    characters, or a failure of one of the two kinds;
//  * the same content run again gives the same result;
//  * a field's first line counts every roll of the exact tally, which adds up to the rolls
//    that countRolls announces.
// When the plain loop nest is cheap enough as well, the run is repeated with it in place of the
// counting: both must give the same tally or the same failure, and the report of the plain
// tally must be the field that RunCommand returned.

#include "window_content_input.h"

#include <quarn/engine.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace {

using quarn::BattleSettings;
using quarn::OddsTally;
using quarn::ResultField;
using quarn::RunFailure;
using quarn::WindowContent;

using RunResult = std::variant<ResultField, RunFailure>;
using TallyResult = std::variant<OddsTally, RunFailure>;

// Contents with more counting work (expectedRunWork) are skipped so that every input takes
// about a millisecond under the sanitizers; this admits seven dice of up to about 1..400,
// whose counts pass 2^53.
constexpr double maxWork = 30'000.0;
// Steps of the plain loop nest at most for the comparison with the counting.
constexpr double maxPlainSteps = 20'000.0;

std::string_view input; // the bytes under test, for the failure message

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "RunCommand: %s\n  input (%zu bytes): \"%.*s\"\n", what, input.size(),
                 static_cast<int>(input.size()), input.data());
    std::abort();
}

double passesOf(double low, double high) {
    return low <= high ? std::floor(high - low) + 1.0 : 0.0;
}

// Roughly how many steps the plain loop nest takes: it spins through the attacker's rolls and
// the defender's third die even when the other defender dice have no face.
double plainSteps(const BattleSettings& s) {
    double attacker = 1.0;
    for (const quarn::DieRange& die : s.attackerDice) {
        attacker *= passesOf(die.low, die.high);
    }
    const double thirdLow = s.defenderDice[2].low;
    double third = 1.0; // a start outside 16 bits fails at once
    if (thirdLow >= -32768.5 && thirdLow < 32767.5) {
        third = std::max(1.0, passesOf(std::nearbyint(thirdLow), s.defenderDice[2].high));
    }
    const double firstTwo = passesOf(s.defenderDice[0].low, s.defenderDice[0].high) *
                            passesOf(s.defenderDice[1].low, s.defenderDice[1].high);
    return attacker * third * std::max(1.0, firstTwo);
}

template <typename Enumerate> TallyResult tallyOf(const BattleSettings& settings, Enumerate run) {
    try {
        return run(settings);
    } catch (const RunFailure& failure) {
        return failure;
    }
}

RunResult reportOf(const TallyResult& tally, quarn::TroopMode mode) {
    if (const auto* failure = std::get_if<RunFailure>(&tally)) {
        return *failure;
    }
    try {
        return quarn::writeOddsReport(std::get<OddsTally>(tally), mode);
    } catch (const RunFailure& failure) {
        return failure;
    }
}

// The exact number of rolls of the content's run, when its settings can be read and counted.
std::optional<quarn::RollCount> exactRollCount(const WindowContent& content) {
    try {
        const BattleSettings settings = quarn::readBattleSettings(content);
        const OddsTally tally = quarn::countOutcomes(settings);
        const quarn::RollCount rolls = tally.attackerWins + tally.defenderWins +
                                       tally.attackerTakesTwo + tally.splits +
                                       tally.defenderTakesTwo;
        if (quarn::nearestDouble(rolls) != quarn::countRolls(settings)) {
            fail("the tally does not add up to countRolls");
        }
        return rolls;
    } catch (const RunFailure&) {
        return std::nullopt;
    }
}

void checkResult(const RunResult& result, const WindowContent& content) {
    if (const auto* failure = std::get_if<RunFailure>(&result)) {
        if (failure->kind != quarn::FailureKind::Overflow &&
            failure->kind != quarn::FailureKind::DivisionByZero) {
            fail("a failure of no known kind");
        }
        return;
    }
    const std::string& text = std::get<ResultField>(result).text();
    if (text.size() != ResultField::size) {
        fail("the field is not 400 characters long");
    }
    for (const char c : text) {
        if (!((c >= ' ' && c <= '~') || c == '\r' || c == '\n')) {
            fail("the field holds a character other than printable ASCII, CR or LF");
        }
    }
    const std::optional<quarn::RollCount> rolls = exactRollCount(content);
    if (!rolls) {
        fail("a field for a run whose counting fails");
    }
    const std::string firstLine = "There are " +
                                  quarn::formatWithMask(*rolls, quarn::DisplayMask::GroupedWhole) +
                                  " possible rolls. \r\n";
    if (text.compare(0, firstLine.size(), firstLine) != 0) {
        fail("the field does not count every roll of the tally");
    }
}

void compareWithPlainLoops(const WindowContent& content, const RunResult& result) {
    BattleSettings settings;
    try {
        settings = quarn::readBattleSettings(content);
    } catch (const RunFailure& failure) {
        if (result != RunResult{failure}) {
            fail("RunCommand does not end with the failure of the reading");
        }
        return;
    }
    if (plainSteps(settings) > maxPlainSteps) {
        return;
    }
    const TallyResult plain = tallyOf(settings, quarn::enumerateRollsPlain);
    const TallyResult counted =
        tallyOf(settings, [](const BattleSettings& s) { return quarn::tallyRolls(s); });
    if (counted != plain) {
        fail("tallyRolls and enumerateRollsPlain disagree");
    }
    if (reportOf(plain, settings.troopMode) != result) {
        fail("RunCommand differs from the same run with the plain loop nest");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    const WindowContent content = quarn::fuzz::windowContentFromBytes(input);
    if (!(quarn::expectedRunWork(content) <= maxWork)) {
        return -1; // too slow to fuzz; kept out of the corpus
    }
    try {
        const RunResult result = quarn::RunCommand(content);
        checkResult(result, content);
        if (quarn::RunCommand(content) != result) {
            fail("the same content gives another result");
        }
        compareWithPlainLoops(content, result);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "exception: %s\n", e.what());
        fail("an exception escaped");
    } catch (...) {
        fail("an exception escaped");
    }
    return 0;
}
