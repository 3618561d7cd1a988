#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace quarn::detail {

/// The JSON text of a value, as compact as nlohmann's dump but with every floating-point
/// number written with 17 significant digits, enough to read back the very same double.
std::string jsonText(const nlohmann::ordered_json& value);

} // namespace quarn::detail
