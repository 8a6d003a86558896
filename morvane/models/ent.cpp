/*
 * Carries out the payment-method record. Each new Ent starts with code 1 and a kind-name map
 * backed by one static table, and getAuxField turns the kind letter into a name through that map.
 * The schema registers plain and final fields through separate macros, with "ent" required.
 */
#include "morvane/models/ent.h"

namespace morvane {

namespace {
const Json& kindNames() {
    // The table lives for the whole program, so the pointer each record's TextMap keeps never
    // dangles; it maps seven kind letters to their names.
    static const Json names{{"D", "Dinheiro"}, {"P", "Pix"},        {"C", "Cartão"},
                            {"H", "Cheque"},   {"N", "Convênio"},   {"V", "Vale Troca"},
                            {"O", "Outros"}};
    return names;
}
}  // namespace

Ent::Ent() {
    ent = 1;
    // Each record gets a map of its own, in this order, once it is asked for.
    tipos = TextMap(&kindNames());
}

MemberValue Ent::getAuxField() const {
    // A null letter gives ""; a letter missing from the table, such as "X", gives "" as well.
    if (!tipo) return MemberValue("");
    const std::string* name = tipos.find(*tipo);
    return MemberValue(name ? *name : std::string());
}

const RecordSchema& Ent::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Ent;
        RecordSchema::Builder b(TypeId{"Ent"});
        // Final fields get their own registration macro, separate from plain ones.
        MORVANE_ENT_FIELDS(MORVANE_SCHEMA_FIELD, MORVANE_SCHEMA_FINAL_FIELD)
        b.operations({{Op::fromJson, "Ent"},
                      {Op::copy, "Ent"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getTitle, "String"},
                      {Op::getCodField, "int"},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"}});
        b.required({"ent"}).maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

}  // namespace morvane
