#pragma once

#include <quarn/battle_settings.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace quarn::test {

/// A named change of the calculator's opening content, for tables of variants.
struct Variant {
    const char* name;
    std::function<void(WindowContent&)> change;
};

/// The opening content with the variant's change.
WindowContent contentOf(const Variant& variant);

/// Sets the text of the field named `field` ("attacker-low-1").
void setText(WindowContent& content, const char* field, const char* text);

/// Checks or clears the Use box named `field` ("defender-use-3").
void setUse(WindowContent& content, const char* field, bool inUse);

/// One die of 1..6 on each side, one troop at stake.
void oneDieEach(WindowContent& content);

/// Names each row of a table after its `name`.
struct RowName {
    template <class Row> std::string operator()(const ::testing::TestParamInfo<Row>& row) const {
        return row.param.name;
    }
};

} // namespace quarn::test
