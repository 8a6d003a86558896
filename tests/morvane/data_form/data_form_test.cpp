/*
 * Tests a form that binds fields to one record by member name. Fields read and write through the
 * form; each accepted write raises the form's version and rebuilds the fields that have read from
 * it. The form keeps the class info it found at creation while its record can be swapped, and it
 * keeps viewing the last record when the model is cleared. Text written to numeric members is
 * parsed strictly, and reals read back as plain decimal text. DataTextField shows a member in a
 * base text field and uses a money mask for real members.
 */
#include "morvane/data_form/data_form.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVBoxLayout>
#include <cmath>

#include "morvane/core/errors.h"
#include "morvane/data_form/base/base_text_field.h"
#include "morvane/data_form/data_text_field.h"
#include "morvane/data_form/utils/money_masked_text_controller.h"
#include "morvane/models/lojas.h"
#include "morvane/models/prod.h"
#include "registry/record_registry.h"

namespace morvane {
namespace {

class DataFormTest : public ::testing::Test {
protected:
    void SetUp() override { initRecordRegistry(); }
    // Reads a Prod with cod 1 and the given produto.
    std::shared_ptr<Prod> prod(const char* name) { return Prod::read({{"cod", 1}, {"produto", name}}); }
};

// A field of whatever member, for reads and writes through the form.
class ProbeField : public DataFormField {
public:
    using DataFormField::DataFormField;
    // Counts the calls to buildField, which are the form's rebuilds of this field.
    int builds = 0;

protected:
    void buildField() override { ++builds; }
};

// With no model, a field has no type and reads null, and a write has nothing to write into yet
// still takes the version to 1. Once a model is set, reads and writes reach it, but the field
// keeps the type it found at creation, which is none.
TEST_F(DataFormTest, FormWithoutModelGainsOneLaterButNoTypes) {
    DataForm form(nullptr);
    auto* field = new ProbeField("produto", &form);
    EXPECT_FALSE(field->type());
    EXPECT_TRUE(field->getValue().isNull());
    field->setValue(MemberValue("x"));  // nothing to write, still a change
    EXPECT_EQ(form.version(), 1);

    auto p = prod("Arroz");
    form.setModel(p);
    EXPECT_EQ(field->getValueText(), "Arroz");
    EXPECT_FALSE(field->type()) << "class info stays what creation found";
    field->setValue(MemberValue("Feijão"));
    EXPECT_EQ(p->produto, "Feijão");
}

// Prod has no lojad member, so that field has no type. After the model becomes a Lojas record, the
// field reads lojad by name from it, yet its type stays empty while produto keeps String.
TEST_F(DataFormTest, ClassInfoStaysWithTheFirstRecordType) {
    DataForm form(prod("Arroz"));
    auto* field = new ProbeField("lojad", &form);
    EXPECT_FALSE(field->type()) << "Prod declares no lojad";
    auto* produto = new ProbeField("produto", &form);
    EXPECT_EQ(produto->type()->name, "String");
    auto store = Lojas::read({{"loja", 1}, {"lojad", "Centro"}});
    form.setModel(store);
    EXPECT_EQ(field->getValueText(), "Centro");
    EXPECT_FALSE(field->type());
}

// The viewed record is tracked by identity, so an equal copy still counts as a new record to view.
// Setting the model to null keeps b in view, so later writes go to b and a keeps "Arroz".
TEST_F(DataFormTest, InstanceViewFollowsIdentityAndStaysWhenModelGoes) {
    auto a = prod("Arroz");
    DataForm form(a);
    form.setModel(a);
    EXPECT_EQ(form.viewedRecord(), a.get());
    auto b = a->copyRecord();  // equal, another object
    form.setModel(b);
    EXPECT_EQ(form.viewedRecord(), b.get());
    form.setModel(nullptr);
    EXPECT_EQ(form.viewedRecord(), b.get());
    form.setValue("produto", MemberValue("Sal"));
    EXPECT_EQ(b->produto, "Sal");
    EXPECT_EQ(a->produto, "Arroz");
}

TEST_F(DataFormTest, WritesRaiseTheVersionAndRebuildDependents) {
    auto p = prod("Arroz");
    DataForm form(p);
    auto* field = new ProbeField("produto", &form);
    field->getValue();  // depends on the form from its first read
    const int before = field->builds;
    form.setValue("produto", MemberValue("A"));
    form.setValue("produto", MemberValue("B"));
    // Two accepted writes starting from version 0 give version 2 and two rebuilds, one per write.
    EXPECT_EQ(form.version(), 2);
    EXPECT_EQ(field->builds, before + 2);
    EXPECT_EQ(field->getValueText(), "B");

    form.setModel(prod("Outro"));  // a new model alone tells nobody
    EXPECT_EQ(field->builds, before + 2);
}

// Writing an int64 to the String member throws MemberTypeError; the member keeps "Arroz" and
// versionChanged is not emitted. Reading a member that does not exist throws Error.
TEST_F(DataFormTest, RefusedWriteKeepsTheValueAndRebuildsNothing) {
    auto p = prod("Arroz");
    DataForm form(p);
    auto* field = new ProbeField("produto", &form);
    field->getValue();
    QSignalSpy spy(&form, &DataForm::versionChanged);
    EXPECT_THROW(form.setValue("produto", MemberValue(int64_t(5))), MemberTypeError);
    EXPECT_EQ(form.version(), 1);
    EXPECT_EQ(spy.count(), 0);
    EXPECT_EQ(p->produto, "Arroz");
    EXPECT_THROW(form.getValue("naoexiste"), Error);
}

TEST_F(DataFormTest, ConversionFollowsTheLastReadType) {
    auto p = Prod::read({{"cod", 1}, {"pvend", 2.0}});
    DataForm form(p);
    auto* cod = new ProbeField("cod", &form);
    auto* pvend = new ProbeField("pvend", &form);
    EXPECT_EQ(cod->getValueText(), "1");
    EXPECT_EQ(pvend->getValueText(), "2.0");
    // Each case follows one that stored something else, so a text that is
    // no number shows as 0, not as the value left behind.
    const std::pair<const char*, int64_t> ints[] = {
        {"12a", 0}, {"", 0}, {"-7", -7}, {"+3", 3},   {"+-5", 0},
        {"-7", -7}, {"-+5", 0}, {"+3", 3}, {"--5", 0}, {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", 0}};
    // Integer text allows at most one leading sign followed by digits only, so "+-5", "--5" and
    // "12a" store 0. One past INT64_MAX also stores 0 rather than the maximum.
    for (auto [text, stored] : ints) {
        cod->setValue(MemberValue(text));
        EXPECT_EQ(p->cod, stored) << text;
    }
    // A double written to the int member throws TypeError and is not truncated.
    EXPECT_THROW(cod->setValue(MemberValue(1.5)), TypeError);
    const std::pair<const char*, double> reals[] = {
        {"3,5", 0.0},   {"3.5", 3.5}, {"-1e2", -100.0}, {"nan", 0.0}, {"3.5", 3.5},
        {"inf", 0.0},   {"3.5", 3.5}, {"+-2.5", 0.0},   {"3.5", 3.5}, {"-Infinity", 0.0},
        {"+2.5", 2.5}, {"1e400", 0.0}};
    // Real text uses a point as the decimal mark, so "3,5" stores 0. NaN, the infinities and
    // "1e400", which overflows, also store 0, while "-1e2" and "+2.5" parse.
    for (auto [text, stored] : reals) {
        pvend->setValue(MemberValue(text));
        EXPECT_EQ(p->pvend, stored) << text;
    }
    pvend->setValue(MemberValue(12.5));
    EXPECT_EQ(pvend->getValueText(), "12.5");
}

// Real text is fixed-point with at least one decimal and the shortest digits that read back
// exactly: 2e7 shows "20000000.0", 1e-7 shows "0.0000001", and 0.1+0.2 shows
// "0.30000000000000004".
TEST_F(DataFormTest, RealTextHasAPointNoExponentAndReadsBack) {
    auto p = Prod::read({{"cod", 1}});
    DataForm form(p);
    auto* pvend = new ProbeField("pvend", &form);
    const std::pair<double, const char*> cases[] = {
        {1000000.0, "1000000.0"},  {0.0001, "0.0001"},         {2e7, "20000000.0"},
        {3.0, "3.0"},              {-0.5, "-0.5"},             {1e-7, "0.0000001"},
        {0.1 + 0.2, "0.30000000000000004"}, {1e21, "1000000000000000000000.0"},
    };
    for (auto [value, text] : cases) {
        p->pvend = value;
        EXPECT_EQ(pvend->getValueText(), text) << value;
        // The member is set to 99 before each read-back, so a pass cannot come from the value
        // already stored.
        p->pvend = 99.0;
        pvend->setValue(MemberValue(text));
        EXPECT_EQ(p->pvend, value) << text << " does not read back";
    }
}

// A field whose parent is not a DataForm is enabled, has no type, reads null and drops writes
// without throwing.
TEST_F(DataFormTest, FieldWithoutFormIsEnabledAndDropsWrites) {
    QWidget parent;
    auto* field = new ProbeField("produto", &parent);
    EXPECT_TRUE(field->enabled());
    EXPECT_FALSE(field->type());
    EXPECT_TRUE(field->getValue().isNull());
    EXPECT_NO_THROW(field->setValue(MemberValue("x")));
}

// A DataTextField shows the member's text read-only with the cursor after the last character:
// "Café" is 4 characters and "Chá preto" is 9. Member produto gets the label "Produto", and a text
// member gets no input formatters. A null member shows empty text with the cursor at 0.
TEST_F(DataFormTest, TextFieldShowsTheMemberReadOnlyWithTheCursorAtTheEnd) {
    auto p = prod("Café");
    DataForm form(p);
    auto* field = new DataTextField("produto", &form);
    EXPECT_EQ(field->field()->text(), "Café");
    EXPECT_TRUE(field->field()->lineEdit()->isReadOnly());
    EXPECT_EQ(field->field()->lineEdit()->cursorPosition(), 4);
    EXPECT_EQ(field->field()->options().label, "Produto");
    EXPECT_TRUE(field->field()->options().inputFormatters.empty());

    field->didChange("Chá preto");
    EXPECT_EQ(p->produto, "Chá preto");
    EXPECT_EQ(field->field()->text(), "Chá preto");
    EXPECT_EQ(field->field()->lineEdit()->cursorPosition(), 9);

    auto empty = Prod::read({{"cod", 2}, {"produto", nullptr}});
    DataForm other(empty);
    auto* none = new DataTextField("produto", &other);
    EXPECT_EQ(none->field()->text(), "");
    EXPECT_EQ(none->field()->lineEdit()->cursorPosition(), 0);
}

// A real member gets a MoneyMaskedTextController, and 12.5 shows as "12,50". didChange ignores its
// argument here and stores the controller's number, 123.45.
TEST_F(DataFormTest, RealMemberGetsTheMoneyMask) {
    auto p = Prod::read({{"cod", 1}, {"pvend", 12.5}});
    DataForm form(p);
    auto* field = new DataTextField("pvend", &form);
    auto* money = dynamic_cast<MoneyMaskedTextController*>(field->controller());
    ASSERT_TRUE(money);
    EXPECT_EQ(field->field()->text(), "12,50");
    money->setText("12,345");  // what the user's typing leaves: re-masked to 123,45
    field->didChange("whatever the field says");
    EXPECT_EQ(p->pvend, 123.45);
    EXPECT_EQ(field->controller(), money) << "one controller for the field's life";
    EXPECT_EQ(field->field()->text(), "123,45");

    auto none = Prod::read({{"cod", 1}, {"pvend", nullptr}});
    none->pvend.reset();
    DataForm other(none);
    auto* empty = new DataTextField("pvend", &other);
    EXPECT_EQ(empty->field()->text(), "");

    // An amount that is not a number shows no amount: the field keeps what
    // it shows, the empty text at its first build.
    for (double notFinite : {std::nan(""), HUGE_VAL, -HUGE_VAL}) {
        auto odd = Prod::read({{"cod", 1}});
        odd->pvend = notFinite;
        DataForm oddForm(odd);
        auto* oddField = new DataTextField("pvend", &oddForm);
        EXPECT_EQ(oddField->field()->text(), "") << notFinite;
    }
    // The field keeps showing "123,45" because NaN is no amount to show.
    form.setValue("pvend", MemberValue(std::nan("")));  // rebuilds the field
    EXPECT_EQ(field->field()->text(), "123,45");
}

}  // namespace
}  // namespace morvane
