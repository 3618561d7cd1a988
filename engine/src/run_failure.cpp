/*
 * Display name of each failure kind.
 */
#include "quarn/run_failure.h"

namespace quarn {

std::string_view failureKindName(FailureKind kind) noexcept {
    switch (kind) {
    case FailureKind::Overflow:
        return "Overflow";
    case FailureKind::DivisionByZero:
        return "Division by zero";
    }
    // Values outside the enumerators also read as Overflow.
    return "Overflow";
}

} // namespace quarn
