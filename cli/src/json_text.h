#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quarn::detail {

/// The JSON text of a value, as compact as nlohmann's dump but with every floating-point
/// number written with 17 significant digits, enough to read back the very same double, and
/// every value made by wholeNumber written as its digits.
std::string jsonText(const nlohmann::ordered_json& value);

/// A whole number of any size for jsonText (nlohmann holds at most 64 bits): `digits` are
/// written as they are, without quotes.
nlohmann::ordered_json wholeNumber(const std::string& digits);

} // namespace quarn::detail
