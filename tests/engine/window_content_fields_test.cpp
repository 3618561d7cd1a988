/*
 * Checks the windowContentFields table, whose rows reach WindowContent members through member
 * pointers of three kinds, each row carrying a plain name and a control name. Writing every field
 * through the table and comparing the result with a fully spelled-out WindowContent proves that
 * each row reaches the member named after its control. The names must be unique across both
 * columns. The lookups must accept either name exactly as written: findWindowContentField gives
 * null when no row matches, and windowContentField throws std::invalid_argument.
 */
#include <quarn/window_content_fields.h>

#include <gtest/gtest.h>

#include <ostream>

#include <set>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quarn {
namespace {

// Every field written through the table: each text its control's name, each check state a
// number of its own, and "2 Troops" selected.
WindowContent contentWithEveryFieldSet() {
    WindowContent content;
    // Check states are numbered from 10 in table order, so the expected 10 to 16 also fixes the
    // order of the check rows.
    std::int16_t state = 10;
    for (const WindowContentField& field : windowContentFields) {
        // The row's kind picks which member pointer it uses.
        switch (field.kind) {
        case FieldKind::CheckState:
            content.*field.checkState = state++;
            break;
        case FieldKind::Text:
            // Writing the control name into the text shows which member the row's pointer reaches.
            content.*field.text = std::string(field.controlName);
            break;
        case FieldKind::Option:
            content.*field.option = true;
            break;
        }
    }
    return content;
}

TEST(WindowContentFields, EachRowHoldsTheMemberNamedAfterItsControl) {
    // Designated initialisers must follow WindowContent's declaration order. A member listed here
    // but missed by the table would keep its default and fail the comparison.
    const WindowContent expected{.chkAttUse1 = 10,
                                 .chkAttUse2 = 11,
                                 .chkAttUse3 = 12,
                                 .chkAttUse4 = 13,
                                 .txtAttLow1 = "txtAttLow1",
                                 .txtAttLow2 = "txtAttLow2",
                                 .txtAttLow3 = "txtAttLow3",
                                 .txtAttLow4 = "txtAttLow4",
                                 .txtAttHigh1 = "txtAttHigh1",
                                 .txtAttHigh2 = "txtAttHigh2",
                                 .txtAttHigh3 = "txtAttHigh3",
                                 .txtAttHigh4 = "txtAttHigh4",
                                 .chkDefUse1 = 14,
                                 .chkDefUse2 = 15,
                                 .chkDefUse3 = 16,
                                 .txtDefLow1 = "txtDefLow1",
                                 .txtDefLow2 = "txtDefLow2",
                                 .txtDefLow3 = "txtDefLow3",
                                 .txtDefHigh1 = "txtDefHigh1",
                                 .txtDefHigh2 = "txtDefHigh2",
                                 .txtDefHigh3 = "txtDefHigh3",
                                 .txtAttAdd1 = "txtAttAdd1",
                                 .txtAttAdd2 = "txtAttAdd2",
                                 .txtDefAdd1 = "txtDefAdd1",
                                 .txtDefAdd2 = "txtDefAdd2",
                                 .optTwo = true};
    EXPECT_EQ(contentWithEveryFieldSet(), expected);
}

TEST(WindowContentFields, NamesAreUnique) {
    std::set<std::string_view> names;
    for (const WindowContentField& field : windowContentFields) {
        // Plain names and control names share one set, so no name may be used twice anywhere in
        // the table; insert's second is false on a repeat.
        EXPECT_TRUE(names.insert(field.name).second) << field.name;
        EXPECT_TRUE(names.insert(field.controlName).second) << field.controlName;
    }
}

struct LookupCase {
    const char* name;
    std::string_view lookedUp;
    std::string_view controlName; // empty when no field has the name
};
void PrintTo(const LookupCase& row, std::ostream* out) {
    *out << row.name;
}

class FindWindowContentField : public ::testing::TestWithParam<LookupCase> {};

TEST_P(FindWindowContentField, FindsByEitherName) {
    const LookupCase& c = GetParam();
    const WindowContentField* field = findWindowContentField(c.lookedUp);
    // An empty expected control name means both lookups must fail: find gives null and
    // windowContentField throws.
    if (c.controlName.empty()) {
        EXPECT_EQ(field, nullptr);
        EXPECT_THROW(windowContentField(c.lookedUp), std::invalid_argument);
    } else {
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->controlName, c.controlName);
        // windowContentField must return, by reference, the same row that find points to.
        EXPECT_EQ(&windowContentField(c.lookedUp), field);
    }
}

// Lookups are case-sensitive (OtherCase), and only names in the table count, so txtResults finds
// nothing.
INSTANTIATE_TEST_SUITE_P(Names, FindWindowContentField,
                         ::testing::Values(LookupCase{"PlainName", "defender-high-2",
                                                      "txtDefHigh2"},
                                           LookupCase{"ControlName", "txtDefHigh2", "txtDefHigh2"},
                                           LookupCase{"UseBox", "attacker-use-4", "chkAttUse4"},
                                           LookupCase{"Amount", "txtAttAdd2", "txtAttAdd2"},
                                           LookupCase{"TroopChoice", "two-troops", "optTwo"},
                                           LookupCase{"OtherCase", "TXTDEFHIGH2", ""},
                                           LookupCase{"NoSuchDie", "attacker-low-5", ""},
                                           LookupCase{"ControlThatIsNoField", "txtResults", ""},
                                           LookupCase{"Empty", "", ""}),
                         [](const auto& row) { return std::string(row.param.name); });

} // namespace
} // namespace quarn
