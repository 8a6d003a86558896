/*
 * Builds the reflection schemas of the client record and its three related record types. It also
 * carries out the client's Sim/Não lookup, its extra operation dispatch and the totals over its
 * charge list. Each schema is made once, on first use, from the type's field list plus its
 * declared operations, computed getters and construction flags. The list totals all go through
 * sumOverCobrancas, which checks each item through chargeLine before adding its term.
 */
#include "morvane/models/cli.h"

#include <cmath>

namespace morvane {
namespace {

// Turns one list item into a charge line and throws TypeError naming the item's kind when the item
// is not a record or holds another record type; this keeps the sums from adding a wrongly typed
// item without notice.
const CobrancaAdicional& chargeLine(const MemberValue& item) {
    const auto* line =
        item.isRecord() ? dynamic_cast<const CobrancaAdicional*>(item.asRecord().get()) : nullptr;
    if (!line) {
        throw TypeError("type '" + std::string(MemberValue::kindName(item.kind())) +
                        "' is not a subtype of type 'CobrancaAdicional' in 'cobrancas'");
    }
    return *line;
}

}  // namespace

const RecordSchema& CobrancaAdicional::recordSchema() {
    // The function-local static is built on the first call only and shared by every later call;
    // C++ makes that first initialisation thread-safe.
    static const RecordSchema schema = [] {
        using RecordT = CobrancaAdicional;
        RecordSchema::Builder b(TypeId{"CobrancaAdicional"});
        MORVANE_COBRANCAADICIONAL_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::fromJson, "CobrancaAdicional"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::copy, "CobrancaAdicional"},
                      {Op::filterFields, "List<String>"},
                      {Op::getAuxField, ""},
                      {Op::getCodField, ""},
                      {Op::getDescField, ""},
                      {Op::getSecField, "String"},
                      {Op::getTitle, "String"}});
        using C = CobrancaAdicional;
        // The computed month values and the commission become read-only getters, so
        // getMember("valornovembro") answers with withSurcharge's result although no field stores
        // it.
        b.getter<&C::valornovembro>("valornovembro", "double")
            .getter<&C::valordezembro>("valordezembro", "double")
            .getter<&C::valorjaneiro>("valorjaneiro", "double")
            .getter<&C::comissaoreais>("comissaoreais", "double");
        // The two dates are marked non-null, and makeEmpty is the schema's maker for blank
        // instances.
        b.nonNull({"datainicial", "datafinal"}).declaredConstructor().maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

const RecordSchema& CobrancaCliAgr::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = CobrancaCliAgr;
        RecordSchema::Builder b(TypeId{"CobrancaCliAgr"});
        MORVANE_COBRANCACLIAGR_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::copy, "CobrancaCliAgr"},
                      {Op::filterFields, "List<String>"},
                      {Op::getAuxField, ""},
                      {Op::getCodField, ""},
                      {Op::getDescField, ""},
                      {Op::getSecField, ""},
                      {Op::getTitle, "String"},
                      {Op::fromJson, "CobrancaCliAgr"},
                      {Op::toJson, "Map<String, dynamic>"}});
        b.declaredConstructor().maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

const RecordSchema& CashbackModel::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = CashbackModel;
        RecordSchema::Builder b(TypeId{"CashbackModel"});
        MORVANE_CASHBACKMODEL_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::copy, "Model"},
                      {Op::filterFields, "List<String>"},
                      {Op::getAuxField, ""},
                      {Op::getCodField, ""},
                      {Op::getDescField, ""},
                      {Op::getSecField, ""},
                      {Op::getTitle, "String"},
                      {Op::fromJson, "CashbackModel"},
                      {Op::toJson, "Map<String, dynamic>"}});
        b.nonNull({"prazo"}).declaredConstructor().maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

const RecordSchema& Cli::recordSchema() {
    static const RecordSchema schema = [] {
        using RecordT = Cli;
        RecordSchema::Builder b(TypeId{kTypeName});
        MORVANE_CLI_FIELDS(MORVANE_SCHEMA_FIELD)
        b.operations({{Op::getSimouNao, "String"},
                      {Op::fromJson, "Cli"},
                      {Op::toJson, "Map<String, dynamic>"},
                      {Op::getTitle, "String"},
                      {Op::getCodField, "int"},
                      {Op::getDescField, "String"},
                      {Op::getAuxField, "String"},
                      {Op::getSecField, "String"},
                      {Op::filterFields, "List<String>"},
                      {Op::copy, "Cli"}});
        // Each billing total is exposed as a double getter; the string is the name getMember looks
        // up, so it must match what callers ask for.
        b.getter<&Cli::valortotalkivra>("valortotalkivra", "double")
            .getter<&Cli::totalboletokivra>("totalboletokivra", "double")
            .getter<&Cli::addezembrokivra>("addezembrokivra", "double")
            .getter<&Cli::boletodezembrokivra>("boletodezembrokivra", "double")
            .getter<&Cli::valortotalkivraweb>("valortotalkivraweb", "double")
            .getter<&Cli::totalboletokivraweb>("totalboletokivraweb", "double")
            .getter<&Cli::addezembrokivraweb>("addezembrokivraweb", "double")
            .getter<&Cli::boletodezembrokivraweb>("boletodezembrokivraweb", "double")
            .getter<&Cli::valortotaltef>("valortotaltef", "double")
            .getter<&Cli::totalboletotef>("totalboletotef", "double")
            .getter<&Cli::addezembrotef>("addezembrotef", "double")
            .getter<&Cli::boletodezembrotef>("boletodezembrotef", "double")
            .getter<&Cli::valorunitariototal>("valorunitariototal", "double")
            .getter<&Cli::addezembrototal>("addezembrototal", "double")
            .getter<&Cli::valortotal>("valortotal", "double")
            .getter<&Cli::totalboleto>("totalboleto", "double")
            .getter<&Cli::boletodezembrototal>("boletodezembrototal", "double")
            .getter<&Cli::valortotalcustotef>("valortotalcustotef", "double")
            .getter<&Cli::lucrotef>("lucrotef", "double")
            .getter<&Cli::taxaBoletoTotal>("taxaBoletoTotal", "double")
            .getter<&Cli::valorMensalTotal>("valorMensalTotal", "double")
            .getter<&Cli::valorMensalCTaxaTotal>("valorMensalCTaxaTotal", "double")
            .getter<&Cli::valorNovembroTotal>("valorNovembroTotal", "double")
            .getter<&Cli::valorNovembroCTaxaTotal>("valorNovembroCTaxaTotal", "double")
            .getter<&Cli::valorDezembroTotal>("valorDezembroTotal", "double")
            .getter<&Cli::valorDezembroCTaxaTotal>("valorDezembroCTaxaTotal", "double")
            .getter<&Cli::valorJaneiroTotal>("valorJaneiroTotal", "double")
            .getter<&Cli::valorJaneiroCTaxaTotal>("valorJaneiroCTaxaTotal", "double");
        // Of the four schemas in this file, only Cli's also registers the fromJson factory.
        b.declaredConstructor().fromJsonFactory().maker(&makeEmpty);
        return b.build();
    }();
    return schema;
}

std::string Cli::getSimouNao(std::string_view field) const {
    // Same answer as looking the name up in toJson(), without building it:
    // only members the writer writes, and only while they are set.
    const RecordSchema& s = recordSchema();
    // An unknown name gives a negative index and falls through to "Não".
    const int i = s.fieldIndex(field);
    if (i >= 0) {
        const FieldSpec& f = s.fields()[static_cast<size_t>(i)];
        // A field that is never written out or is null counts as absent; a set field holding "S"
        // gives "Sim", while "s" or "Sim" give "Não".
        if (f.out != Out::Never && !f.isNull(*this)) {
            const MemberValue v = f.get(*this);
            if (v.isText() && v.asText() == "S") return "Sim";
        }
    }
    return "Não";
}

MemberValue Cli::invoke(Op op, std::span<const MemberValue> args) const {
    // getSimouNao is the only operation Cli adds; every other one goes to the base dispatcher,
    // which rejects getSimouNao.
    if (op != Op::getSimouNao) return Model::invoke(op, args);
    // noSuchMember throws, so getSimouNao is reached only with exactly one text argument.
    if (args.size() != 1 || !args[0].isText()) noSuchMember(opName(op), false, args);
    return MemberValue(getSimouNao(args[0].asText()));
}

// A null percentage gives 0 whatever the line value is.
double Cli::decemberSurcharge(const NReal& line) const {
    if (!percadicionaldezembro) return 0.0;
    // Example: valormensal 100, q 3 and percentage -10 give 100 × 3 × 10 ÷ 100 = 30; the absolute
    // value makes a negative percentage add the same amount as a positive one.
    return line.value_or(0.0) * q() * std::fabs(*percadicionaldezembro) / 100;
}

template <class Term>
double Cli::sumOverCobrancas(Term term) const {
    double sum = 0.0;
    // cobrancas is dereferenced with no null check, so the list must exist; an empty list gives 0,
    // and a wrongly typed item throws from chargeLine, discarding the partial sum.
    for (const MemberValue& item : cobrancas->items) sum += term(chargeLine(item));
    return sum;
}

double Cli::taxaBoletoTotal() const {
    // A null boleto fee on a line counts as 0.
    return sumOverCobrancas([](const CobrancaAdicional& c) { return c.taxaboleto.value_or(0.0); });
}

double Cli::valorMensalTotal() const {
    return sumOverCobrancas([](const CobrancaAdicional& c) { return c.valor.value_or(0.0); });
}

double Cli::valorNovembroTotal() const {
    // Example: a line with valor 200 and adicionalnovembro 5 adds 200 × (5 ÷ 100 + 1) = 210.
    return sumOverCobrancas([](const CobrancaAdicional& c) { return c.valornovembro(); });
}

double Cli::valorDezembroTotal() const {
    return sumOverCobrancas([](const CobrancaAdicional& c) { return c.valordezembro(); });
}

double Cli::valorJaneiroTotal() const {
    return sumOverCobrancas([](const CobrancaAdicional& c) { return c.valorjaneiro(); });
}

}  // namespace morvane
