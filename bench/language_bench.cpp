// The time to read the libraries' words in German, as the window and the page do each time they
// show an answer: a caption, a refusal quoting what was typed, a plan step's move-in advice, a
// sentence without a translation (every pattern tried) and a refusal quoting a long paste.

#include <quarn/sentence_language.h>

#include <benchmark/benchmark.h>

#include <string>

namespace quarn {
namespace {

void inGerman(benchmark::State& state, std::string text) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(inLanguage(text, "de"));
    }
    state.SetItemsProcessed(state.iterations());
}

std::string longPasteRefusal() {
    std::string paste;
    for (int k = 0; k < 2000; ++k) {
        paste += "x must be y, not \"z\". Gate from North, has its Low (1) above its High (2), ";
    }
    return "The region has reinforcements for \"" + paste +
           "\", which is no territory of the region.";
}

BENCHMARK_CAPTURE(inGerman, caption, std::string("Chance of conquest"));
BENCHMARK_CAPTURE(inGerman, refusal,
                  std::string("The attacking troops must be a whole number from 1 to 10000, not "
                              "\"2.5\"."));
BENCHMARK_CAPTURE(inGerman, move_in_advice,
                  std::string("after taking Vale with t troops in East, move in t - 14, keeping "
                              "14 for Hill (with fewer, move in as few as the rule allows); once "
                              "nothing else is left to take from East, move in all but one"));
BENCHMARK_CAPTURE(inGerman, no_translation,
                  std::string("A sentence that no catalogue holds, however long it goes on."));
BENCHMARK_CAPTURE(inGerman, long_paste_refusal, longPasteRefusal())->Unit(benchmark::kMillisecond);

} // namespace
} // namespace quarn

BENCHMARK_MAIN();
