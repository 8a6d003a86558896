/*
 * Builds the Prod schema and the arithmetic behind its computed members. Markups and margins
 * compare a sale price with the cost pcif. markupminimo reads precominimo back as a markup, and
 * setMarkupminimo writes it from one. The schema exposes these members by name, and markupminimo
 * can also be written that way.
 */
#include "morvane/models/prod.h"

#include "morvane/core/number_text.h"

namespace morvane {
namespace {

// A zero cost divides by 1 rather than by zero. With pcif 0 and pvend 10, the markup is (10 - 0) *
// 100 / 1 = 1000.
double divisorOf(double cost) { return cost == 0.0 ? 1.0 : cost; }

// The static_cast relies on this setter being registered only in Prod's schema. refuseMemberValue
// is called for a value that is not real.
void writeMarkupminimo(Model& m, const MemberValue& v) {
    if (!v.isReal()) refuseMemberValue("markupminimo", "double", false, v);
    static_cast<Prod&>(m).setMarkupminimo(v.asReal());
}

}  // namespace

const RecordSchema& Prod::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Prod;
        RecordSchema::Builder b(TypeId{"Prod"});
        MORVANE_PROD_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "Prod"},
                      {Op::getTitle, "String"},
                      {Op::getCodField, "int?"},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "Prod"},
                      {Op::toJson, "Map<String, dynamic>"}});
        // Each getter becomes a computed member readable through getMember. markupminimo also gets
        // a setter, so setMember("markupminimo", 25.0) rewrites precominimo.
        b.getter<&Prod::resultadomarkup>("resultadomarkup", "double")
            .getter<&Prod::resultadomargem>("resultadomargem", "double")
            .getter<&Prod::resultadomarkup2>("resultadomarkup2", "double")
            .getter<&Prod::resultadomargem2>("resultadomargem2", "double")
            .getter<&Prod::resultadomarkup3>("resultadomarkup3", "double")
            .getter<&Prod::resultadomargem3>("resultadomargem3", "double")
            .getter<&Prod::resultadomarkup4>("resultadomarkup4", "double")
            .getter<&Prod::resultadomargem4>("resultadomargem4", "double")
            .setter("markupminimo", "double", &writeMarkupminimo)
            .getter<&Prod::markupminimo>("markupminimo", "double")
            .getter<&Prod::pfob3>("pfob3", "double");
        b.required({"cod"}).maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

MemberValue Prod::getAuxField() const {
    if (!pvend) throw NullValueError("Null check operator used on a null value (pvend)");
    return MemberValue(currencyPtBr(*pvend));
}

double Prod::markupOf(const NReal& price) const {
    if (!price || !pcif) return 0.0;
    // With pcif 8 and price 10: (10 - 8) * 100 / 8 = 25.0.
    return round2((*price - *pcif) * 100 / divisorOf(*pcif));
}

double Prod::marginOf(const NReal& price) const {
    if (!precominimo || !pcif || !price) return 0.0;
    // With pcif 8 and price 10: 100 - 800 / 10 = 20.0.
    return round2(100 - (*pcif * 100 / *price));
}

double Prod::markupminimo() const {
    if (!precominimo || !pcif) return 0.0;
    return (*precominimo - *pcif) * 100 / divisorOf(*pcif);
}

void Prod::setMarkupminimo(double markup) {
    // A null cost counts as 0, so precominimo becomes 0 whatever the markup. With cost 8 and
    // markup 25: 8 + 2 = 10, and markupminimo() then gives 25 back.
    const double cost = pcif.value_or(0.0);
    precominimo = cost + (cost * markup / 100);
}

}  // namespace morvane
