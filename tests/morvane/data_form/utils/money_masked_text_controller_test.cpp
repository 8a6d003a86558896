/*
 * Tests a controller that keeps a text field's value masked as an amount, with '.' between
 * thousands, ',' before the decimals and two decimals. Each edit is given as the full text and
 * selection it leaves. The controller strips that text to digits and an optional sign, re-masks it
 * and moves the selection, and it keeps the selection where re-masking leaves the text unchanged.
 * The whole part is limited in length, and a refused amount keeps the previous value. A line edit
 * bound to the controller is re-masked as keys are typed.
 */
#include "morvane/data_form/utils/money_masked_text_controller.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include "morvane/core/errors.h"
#include "tests/support/case_names.h"

namespace morvane {

// Lets gtest print a value as its text followed by [base,extent] when a comparison fails.
void PrintTo(const MaskedTextValue& v, std::ostream* os) {
    *os << '"' << v.text.toStdString() << "\" [" << v.base << ',' << v.extent << ']';
}

namespace {

// Plain-data form of a text and its selection. base and extent are the two ends of the selection
// and are equal for a bare cursor.
struct Value {
    const char* text;
    int base;
    int extent;
};

MaskedTextValue of(Value v) { return {QString::fromUtf8(v.text), v.base, v.extent}; }

struct EditCase {
    const char* what;
    Value start;  // set first; already masked, so it stays as it is
    Value edit;   // what the user's change leaves in the field
    Value expected;
};

class MoneyMaskEdit : public ::testing::TestWithParam<EditCase> {};

// The start value must already be stable under the mask, so the second setValue is the only change
// under test.
TEST_P(MoneyMaskEdit, RemasksAndPlacesTheCursor) {
    const EditCase& c = GetParam();
    MoneyMaskedTextController ctrl;
    ctrl.setValue(of(c.start));
    ASSERT_EQ(ctrl.value(), of(c.start)) << "start value is not a stable masked text";
    ctrl.setValue(of(c.edit));
    EXPECT_EQ(ctrl.value(), of(c.expected)) << c.what;
    EXPECT_EQ(ctrl.text(), ctrl.value().text) << "controller text out of step";
}

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.what; }

// Worked example: "0,005" holds the digits 0005, which is 5 cents, so it becomes "0,05"; adding 1
// gives 051, shown as "0,51", and adding 2 gives 512, shown as "5,12". A minus at the end makes a
// positive amount negative and is dropped on one already negative. A thirteenth whole digit is
// refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyMaskEdit,
    ::testing::Values(
        EditCase{"type 5 at the end of zero", {"0,00", 4, 4}, {"0,005", 5, 5}, {"0,05", 4, 4}},
        EditCase{"then 1", {"0,05", 4, 4}, {"0,051", 5, 5}, {"0,51", 4, 4}},
        EditCase{"then 2", {"0,51", 4, 4}, {"0,512", 5, 5}, {"5,12", 4, 4}},
        EditCase{"delete the last character", {"5,12", 4, 4}, {"5,1", 3, 3}, {"0,51", 4, 4}},
        EditCase{"select all and delete", {"1.234,56", 0, 8}, {"", 0, 0}, {"0,00", 4, 4}},
        EditCase{"minus after a positive amount",
                 {"1.234,56", 8, 8}, {"1.234,56-", 9, 9}, {"-1.234,56", 9, 9}},
        EditCase{"minus after a negative amount is dropped",
                 {"-1.234,56", 9, 9}, {"-1.234,56-", 10, 10}, {"-1.234,56", 9, 9}},
        EditCase{"delete the leading minus",
                 {"-1.234,56", 1, 1}, {"1.234,56", 0, 0}, {"1.234,56", 0, 0}},
        EditCase{"minus typed on zero keeps a negative zero to type into",
                 {"0,00", 4, 4}, {"0,00-", 5, 5}, {"-0,00", 5, 5}},
        EditCase{"digit typed inside the amount puts the cursor at the end",
                 {"1.234,56", 2, 2}, {"1.9234,56", 3, 3}, {"19.234,56", 9, 9}},
        EditCase{"thirteenth whole digit is refused",
                 {"123.456.789.012,34", 18, 18}, {"123.456.789.012,345", 19, 19},
                 {"123.456.789.012,34", 18, 18}},
        EditCase{"moving the cursor alone changes nothing",
                 {"1.234,56", 8, 8}, {"1.234,56", 3, 3}, {"1.234,56", 3, 3}},
        EditCase{"a range that re-masking keeps stays selected",
                 {"1.234,56", 8, 8}, {"1.234,56", 2, 6}, {"1.234,56", 2, 6}},
        EditCase{"a range is kept when the text is re-masked",
                 {"0,00", 4, 4}, {"12345", 1, 3}, {"123,45", 1, 3}},
        EditCase{"plain digits: the cursor follows the typed prefix",
                 {"", 0, 0}, {"1234", 2, 2}, {"12,34", 2, 2}},
        EditCase{"four characters with two leading zeros",
                 {"", 0, 0}, {"0012", 3, 3}, {"0,12", 3, 3}},
        EditCase{"cursor at the start of a plain number", {"", 0, 0}, {"5", 0, 0}, {"0,05", 1, 1}},
        EditCase{"characters that are no digits are ignored",
                 {"0,00", 4, 4}, {"12a34", 2, 2}, {"12,34", 5, 5}},
        EditCase{"a plain number with a plus sign places the cursor by its digits",
                 {"", 0, 0}, {"+55", 2, 2}, {"0,55", 3, 3}},
        EditCase{"a plus then a minus is no number: the cursor goes to the end",
                 {"", 0, 0}, {"+-55", 2, 2}, {"-0,55", 5, 5}}),
    lumivo::testing::NamedByWhat());

// A new controller shows empty text and has no last value. updateValue(1234.5) shows "1.234,50"
// with the cursor at 8, which is the end.
TEST(MoneyMaskedTextController, StartsEmptyAndShowsAnAmountWithTheCursorAtTheEnd) {
    MoneyMaskedTextController ctrl;
    EXPECT_EQ(ctrl.text(), "");
    EXPECT_FALSE(ctrl.lastValue());
    ctrl.updateValue(1234.5);
    EXPECT_EQ(ctrl.value(), of({"1.234,50", 8, 8}));
    EXPECT_EQ(ctrl.lastValue(), 1234.5);
}

// Amounts are rounded to two decimals before grouping, so 999.999 becomes "1.000,00", and the
// minus goes before the digits.
TEST(MoneyMaskedTextController, ApplyMask) {
    const std::pair<double, const char*> cases[] = {
        {0.0, "0,00"},          {0.5, "0,50"},           {123.45, "123,45"},
        {123456.78, "123.456,78"}, {1234567.89, "1.234.567,89"}, {-1234.5, "-1.234,50"},
        {100000.0, "100.000,00"}, {999.999, "1.000,00"},  {-0.5, "-0,50"},
    };
    for (auto [amount, text] : cases)
        EXPECT_EQ(MoneyMaskedTextController::applyMask(amount), QString(text)) << amount;
}

// numberValue parses whatever text remains after masking; empty text, "abc" and a lone "-" all
// read as 0.
TEST(MoneyMaskedTextController, NumberValueReadsTheShownAmount) {
    const std::pair<const char*, double> cases[] = {
        {"0,00", 0.0},         {"-0,05", -0.05}, {"1.234,56", 1234.56}, {"-0,50", -0.5},
        {"1.234.567,89", 1234567.89}, {"", 0.0},       {"abc", 0.0},          {"-", 0.0},
    };
    MoneyMaskedTextController ctrl;
    for (auto [text, amount] : cases) {
        ctrl.setValue({text, 0, 0});  // the mask may rewrite it; numberValue reads what stays
        EXPECT_DOUBLE_EQ(ctrl.numberValue(), amount) << text;
    }
}

// The whole part may hold twelve characters with the sign counted, so twelve nines pass but
// -999999999999 does not. Rounding comes first, so 999999999999.5 rounds to thirteen digits and is
// refused. A refused amount keeps the previous 12.5 and its text.
TEST(MoneyMaskedTextController, LengthLimitOfTheWholePart) {
    struct Case {
        double amount;
        bool accepted;
    } cases[] = {
        {999999999999.49, true},   // rounds to twelve nines
        {999999999999.5, false},   // rounds to thirteen digits
        {-99999999999.0, true},    // eleven digits and the sign
        {-999999999999.0, false},
        {1e300 * 1e300, false},    // infinity is no amount
    };
    for (const Case& c : cases) {
        MoneyMaskedTextController ctrl;
        ctrl.updateValue(12.5);
        ctrl.updateValue(c.amount);
        if (c.accepted) {
            EXPECT_EQ(ctrl.lastValue(), c.amount);
            EXPECT_EQ(ctrl.text(), MoneyMaskedTextController::applyMask(c.amount));
        } else {
            EXPECT_EQ(ctrl.lastValue(), 12.5) << c.amount;
            EXPECT_EQ(ctrl.text(), "12,50") << c.amount;
        }
    }
}

// nullopt changes nothing and emits nothing. A too-long amount with no earlier accepted value
// shows "0,00" and still leaves lastValue empty.
TEST(MoneyMaskedTextController, NoAmountChangesNothingAndTooLongWithoutHistoryShowsZero) {
    MoneyMaskedTextController ctrl;
    QSignalSpy spy(&ctrl, &MoneyMaskedTextController::valueChanged);
    ctrl.updateValue(std::nullopt);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(ctrl.text(), "");
    ctrl.updateValue(1e15);
    EXPECT_EQ(ctrl.text(), "0,00");
    EXPECT_FALSE(ctrl.lastValue());
}

// Setting an amount whose masked text equals the text already shown emits no textChanged.
TEST(MoneyMaskedTextController, SameMaskedTextNotifiesNobody) {
    MoneyMaskedTextController ctrl;
    ctrl.updateValue(5.0);
    QSignalSpy spy(&ctrl, &TextEditingController::textChanged);
    ctrl.updateValue(5.0);
    EXPECT_EQ(spy.count(), 0);
}

// Building the controller with a right symbol that contains a digit or a minus throws
// ArgumentError. Letters and spaces, as in " reais", are accepted.
TEST(MoneyMaskedTextController, RightSymbolWithDigitsIsRefused) {
    for (const char* symbol : {"1", "-", "R$ 2"}) {
        try {
            MoneyMaskedTextController ctrl{QString(symbol)};
            ADD_FAILURE() << symbol;
        } catch (const ArgumentError& e) {
            EXPECT_STREQ(e.what(), "rightSymbol must not have numbers.");
        }
    }
    EXPECT_NO_THROW(MoneyMaskedTextController{QStringLiteral(" reais")});
}

// Keys typed into the bound edit are re-masked at once. "512" typed after "0,00" gives "5,12" with
// the cursor at 4, a minus makes the amount negative, and deleting everything leaves "0,00".
TEST(MoneyMaskedTextController, LineEditBindingMasksWhatIsTyped) {
    QLineEdit edit;
    MoneyMaskedTextController ctrl;
    ctrl.bindTo(&edit);
    ctrl.updateValue(0.0);
    EXPECT_EQ(edit.text(), "0,00");
    edit.setCursorPosition(4);
    QTest::keyClicks(&edit, "512");
    EXPECT_EQ(edit.text(), "5,12");
    EXPECT_EQ(edit.cursorPosition(), 4);
    QTest::keyClick(&edit, Qt::Key_Minus);
    EXPECT_EQ(edit.text(), "-5,12");
    edit.selectAll();
    QTest::keyClick(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.text(), "0,00");
    EXPECT_DOUBLE_EQ(ctrl.numberValue(), 0.0);
    ctrl.updateValue(1234.5);
    EXPECT_EQ(edit.text(), "1.234,50");
}

}  // namespace
}  // namespace morvane
