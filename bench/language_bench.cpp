// The time to render the libraries' messages in German, as the window and the page do each time
// they show an answer: a caption, a refusal quoting what was typed, a plan step's move-in advice
// with a list inside, and a refusal quoting a long paste.

#include <quarn/message.h>

#include <benchmark/benchmark.h>

#include <string>

namespace quarn {
namespace {

void inGerman(benchmark::State& state, const Message& message) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(render(message, "de"));
    }
    state.SetItemsProcessed(state.iterations());
}

Message refusal() {
    return Message("The {what} must be {expected}, not \"{typed}\".")
        .message("what", Message("attacking troops"))
        .message(
            "expected",
            Message("a whole number from {low} to {high}").count("low", 1).count("high", 10000))
        .text("typed", "2.5");
}

Message moveInAdvice() {
    return Message("{advice}; once nothing else is left to take from {from}, move in all but one")
        .message("advice",
                 Message("after taking {taken} with t troops in {from}, move in t - {keep}, "
                         "keeping {keep} for {for} (with fewer, move in as few as the rule "
                         "allows)")
                     .text("taken", "Vale")
                     .text("from", "East")
                     .count("keep", 14)
                     .message("for", Message("{list} and {item}")
                                         .message("list", Message("{name}").text("name", "Hill"))
                                         .message("item", Message("{name}").text("name", "Moor"))))
        .text("from", "East");
}

Message longPasteRefusal() {
    std::string paste;
    for (int k = 0; k < 2000; ++k) {
        paste += "x must be y, not \"z\". Gate from North, has its Low (1) above its High (2), ";
    }
    return Message("{source} has reinforcements for \"{name}\", which is no territory of the "
                   "region.")
        .message("source", Message("The region"))
        .text("name", paste);
}

BENCHMARK_CAPTURE(inGerman, caption, Message("Chance of conquest"));
BENCHMARK_CAPTURE(inGerman, refusal, refusal());
BENCHMARK_CAPTURE(inGerman, move_in_advice, moveInAdvice());
BENCHMARK_CAPTURE(inGerman, long_paste_refusal, longPasteRefusal());

} // namespace
} // namespace quarn

BENCHMARK_MAIN();
