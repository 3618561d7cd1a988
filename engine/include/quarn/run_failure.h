#pragma once

#include <string_view>

namespace quarn {

/// Why a run ended without a report.
enum class FailureKind {
    Overflow,       ///< a value did not fit its 16- or 32-bit place, or a floating-point
                    ///< step was invalid (0 / 0) or overflowed
    DivisionByZero, ///< a nonzero value was divided by zero
};

/// The failure that ends a run. Engine functions throw it; RunCommand returns it as a value.
struct RunFailure {
    FailureKind kind;

    friend bool operator==(const RunFailure&, const RunFailure&) = default;
};

/// The name shown to the user for a failure kind: "Overflow" or "Division by zero".
std::string_view failureKindName(FailureKind kind) noexcept;

} // namespace quarn
