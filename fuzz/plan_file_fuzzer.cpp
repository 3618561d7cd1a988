// Fuzzes the reading of plan files (readPlan) and the planner with arbitrary bytes:
//  * bytes that do not read are refused with a PlanTextError of one of the problems reading has
//    and a message that is one sentence naming the file; nothing else is thrown;
//  * a plan that reads is written back (writePlan) and reads again to the same plan;
//  * a region within a small bound of work is planned: the answer's figures are chances that
//    add up, its placement adds up to the reinforcements, its steps cover every territory of
//    theirs once, each after the territory it is attacked from; a region the planner refuses is
//    refused with a PlanFailure of one sentence.

#include <quarn/battle_failure.h>
#include <quarn/plan_file.h>
#include <quarn/plan_solver.h>
#include <quarn/plan_words.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <string>
#include <string_view>
#include <vector>

namespace {

using quarn::PlanTextProblem;

// Regions whose estimated work passes this bound are not planned, to keep each input quick.
constexpr double maxSteps = 2e5;
constexpr std::string_view fileName = "fuzz.json";

std::string_view input;

[[noreturn]] void fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "plan file: %s\n%s\n  input (%zu bytes): \"%.*s\"\n", what, detail.c_str(),
                 input.size(), static_cast<int>(input.size()), input.data());
    std::abort();
}

void checkSentence(const std::string& message) {
    if (message.empty() || !message.ends_with('.') || message.find('\n') != std::string::npos) {
        fail("a refusal is not one sentence", message);
    }
}

void checkAnswer(const quarn::PlanRequest& request, const quarn::PlanAnswer& answer) {
    const auto& territories = request.region.territories;
    const double sum = std::accumulate(answer.conquered.begin(), answer.conquered.end(), 0.0);
    if (!(std::fabs(sum - 1.0) < 1e-9) ||
        !(std::fabs(answer.conquered.back() - answer.winProbability) < 1e-12)) {
        fail("the chances of each number taken do not add up");
    }
    for (const double chance : answer.takenProbability) {
        if (!(chance >= 0.0 && chance <= 1.0 + 1e-12)) {
            fail("a territory's chance is not a chance");
        }
    }
    if (std::accumulate(answer.best.placement.begin(), answer.best.placement.end(), 0) !=
        request.reinforcements) {
        fail("the placement does not add up to the reinforcements");
    }
    std::vector<bool> taken(territories.size(), false);
    for (const quarn::PlanStep& step : answer.best.steps) {
        const auto at = static_cast<std::size_t>(step.territory);
        const auto from = static_cast<std::size_t>(step.from);
        if (territories[at].yours || taken[at] || (!territories[from].yours && !taken[from])) {
            fail("the steps are not a plan in an order to follow");
        }
        taken[at] = true;
    }
    for (std::size_t t = 0; t < territories.size(); ++t) {
        if (!territories[t].yours && !taken[t]) {
            fail("a territory of theirs has no step");
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    input = std::string_view(reinterpret_cast<const char*>(data), size);
    quarn::PlanTexts texts;
    try {
        texts = quarn::readPlan(input, fileName);
    } catch (const quarn::PlanTextError& error) {
        if (error.problem() == PlanTextProblem::Missing ||
            error.problem() == PlanTextProblem::Unreadable ||
            error.problem() == PlanTextProblem::Unwritable) {
            fail("reading bytes ends in a problem of the file system", error.message());
        }
        if (!error.message().starts_with("The plan file \"fuzz.json\" ")) {
            fail("a refusal does not name the file", error.message());
        }
        checkSentence(error.message());
        return 0;
    }
    try {
        if (quarn::readPlan(quarn::writePlan(texts), fileName) != texts) {
            fail("a plan written and read again is another plan");
        }
    } catch (const quarn::PlanTextError& error) {
        fail("a plan written does not read again", error.message());
    }
    const quarn::PlanRequest request = quarn::planRequestOf(texts, quarn::planFileSource(fileName));
    try {
        const quarn::PlanWork work = quarn::estimatePlanWork(request);
        if (work.tooManyPlans || work.steps > maxSteps) {
            return 0;
        }
        checkAnswer(request, quarn::solvePlan(request));
    } catch (const quarn::PlanFailure& failure) {
        checkSentence(quarn::planFailureSentence(failure).english());
    } catch (const quarn::BattleFailure&) {
        // Dice that overflow or divide by zero when counted: the battle library's failure.
    }
    return 0;
}
