// Fuzzes the reading of settings files (readSetup) with arbitrary bytes:
//  * bytes that do not read are refused with a SetupFileError of one of the problems reading
//    has (TooLarge, Malformed, WrongKind, NewerVersion, BadValue) and a message that is one
//    sentence naming the file; nothing else is thrown;
//  * a setup that reads is written back (writeSetup), and that file reads again to the same
//    setup and writes again to the same bytes;
//  * its dice (setupDice) read, and the setup written from them (setupFromContent) reads again to
//    dice that give the same report for one roll, when that is cheap to count.

#include <quarn/battle_question.h>
#include <quarn/run_command.h>
#include <quarn/setup_file.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

namespace {

using quarn::SetupFileProblem;

// The one-roll comparison is skipped for dice whose counting work passes this bound.
constexpr double maxRunWork = 30'000.0;
constexpr std::string_view fileName = "fuzz.json";

std::string_view input; // the bytes under test, for the failure message

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "settings file: %s\n%s\n  input (%zu bytes): \"%.*s\"\n", what,
                 detail.c_str(), input.size(), static_cast<int>(input.size()), input.data());
    std::abort();
}

void checkRefusal(const quarn::SetupFileError& error) {
    switch (error.problem()) {
    case SetupFileProblem::TooLarge:
    case SetupFileProblem::Malformed:
    case SetupFileProblem::WrongKind:
    case SetupFileProblem::NewerVersion:
    case SetupFileProblem::BadValue:
        break;
    default:
        fail("reading bytes ends in a problem of the file system", error.message());
    }
    const std::string& message = error.message();
    if (!message.starts_with("The settings file \"fuzz.json\" ") || !message.ends_with('.') ||
        message.find('\n') != std::string::npos) {
        fail("a refusal is not one sentence naming the file", message);
    }
}

void checkRoundTrip(const quarn::SetupTexts& setup) {
    const std::string written = quarn::writeSetup(setup);
    quarn::SetupTexts again;
    try {
        again = quarn::readSetup(written, fileName);
    } catch (const quarn::SetupFileError& error) {
        fail("a setup that read does not read again once written",
             error.message() + "\n" + written);
    }
    if (!(again == setup)) {
        fail("a setup written and read again is another setup", written);
    }
    if (quarn::writeSetup(again) != written) {
        fail("a setup read again writes other bytes", written);
    }
}

// The setup written from the dice it reads as gives the same dice again.
void checkDiceRoundTrip(const quarn::SetupTexts& setup) {
    quarn::WindowContent dice;
    try {
        dice = quarn::setupDice(setup);
    } catch (const quarn::BattleInputError& error) {
        fail("the dice of a setup that read do not read", error.message());
    }
    const quarn::SetupTexts fromDice =
        quarn::setupFromContent(dice, setup.attackers, setup.defenders, setup.stopAt);
    quarn::WindowContent again;
    try {
        again = quarn::setupDice(quarn::readSetup(quarn::writeSetup(fromDice), fileName));
    } catch (const std::exception& e) {
        fail("the setup of a setup's dice does not read", e.what());
    }
    if (quarn::expectedRunWork(dice) <= maxRunWork &&
        quarn::RunCommand(dice) != quarn::RunCommand(again)) {
        fail("the setup of a setup's dice gives another roll", quarn::writeSetup(fromDice));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    try {
        quarn::SetupTexts setup;
        try {
            setup = quarn::readSetup(input, fileName);
        } catch (const quarn::SetupFileError& error) {
            checkRefusal(error);
            return 0;
        }
        checkRoundTrip(setup);
        checkDiceRoundTrip(setup);
    } catch (const std::exception& e) {
        fail("an exception escaped", e.what());
    } catch (...) {
        fail("an exception escaped");
    }
    return 0;
}
