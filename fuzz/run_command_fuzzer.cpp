// Fuzzes RunCommand with window contents made from arbitrary bytes (format in
// window_content_input.h). For every content whose run visits at most maxRolls rolls:
//  * RunCommand does not throw; it returns a field of exactly 400 printable ASCII, CR or LF
//    characters, or a failure of one of the two kinds;
//  * the same content run again gives the same result;
//  * a field's first line counts the rolls that expectedRollCount announced.
// When the plain loop nest is cheap enough as well, the run is repeated with it in place of
// the fast enumeration (with and without AVX2): all must give the same tally or the same
// failure, and the report of the plain tally must be the field that RunCommand returned.

#include "window_content_input.h"

#include <quarn/engine.h>
#include <quarn/fast_enumeration.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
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

// Larger runs are skipped so that every input takes milliseconds.
constexpr double maxRolls = 50'000.0;
// Steps of the plain loop nest at most for the comparison with the fast enumeration.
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

void checkResult(const RunResult& result, double expectedRolls) {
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
    const std::string firstLine = "There are " +
                                  quarn::formatWithMask(static_cast<std::int64_t>(expectedRolls),
                                                        quarn::DisplayMask::GroupedWhole) +
                                  " possible rolls. \r\n";
    if (text.compare(0, firstLine.size(), firstLine) != 0) {
        fail("the field does not count the rolls that expectedRollCount announced");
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
    const TallyResult fast = tallyOf(settings, [](const BattleSettings& s) {
        return quarn::enumerateRolls(s, quarn::EnumerationOptions{1, nullptr});
    });
    if (fast != plain) {
        fail("enumerateRolls and enumerateRollsPlain disagree");
    }
    const TallyResult narrow = tallyOf(settings, [](const BattleSettings& s) {
        return quarn::enumerateRolls(s, quarn::EnumerationOptions{1, nullptr, false});
    });
    if (narrow != plain) {
        fail("enumerateRolls without AVX2 and enumerateRollsPlain disagree");
    }
    if (const auto* tally = std::get_if<OddsTally>(&plain)) {
        const quarn::RollCount counted = tally->attackerWins + tally->defenderWins +
                                         tally->attackerTakesTwo + tally->splits +
                                         tally->defenderTakesTwo;
        if (quarn::nearestDouble(counted) != quarn::countRolls(settings)) {
            fail("the tally does not add up to countRolls");
        }
    }
    if (reportOf(plain, settings.troopMode) != result) {
        fail("RunCommand differs from the same run with the plain loop nest");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    const WindowContent content = quarn::fuzz::windowContentFromBytes(input);
    const double rolls = quarn::expectedRollCount(content);
    if (!(rolls <= maxRolls)) {
        return -1; // too slow to fuzz; kept out of the corpus
    }
    try {
        const RunResult result = quarn::RunCommand(content);
        checkResult(result, rolls);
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
