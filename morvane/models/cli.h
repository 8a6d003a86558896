#pragma once
#include <span>
#include <string_view>

#include "morvane/core/field_traits_ext.h"
#include "morvane/models/cashbackmodel_fields.inc"
#include "morvane/models/cli_fields.inc"
#include "morvane/models/cobrancaadicional_fields.inc"
#include "morvane/models/cobrancacliagr_fields.inc"
#include "morvane/models/condicaodepgto.h"
#include "morvane/models/model.h"

namespace morvane {

// An additional charge line of a client, with its month surcharges and
// commission in percent of `valor`.
class CobrancaAdicional final : public Record<CobrancaAdicional> {
public:
    MORVANE_COBRANCAADICIONAL_FIELDS(MORVANE_DECLARE_FIELD)

    CobrancaAdicional() = default;

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Cobranças"; }
    MemberValue getCodField() const override { return MemberValue(codigo.value_or(0)); }
    MemberValue getDescField() const override { return MemberValue(historico.value_or("")); }
    MemberValue getAuxField() const override { return MemberValue(valor.value_or(0.0)); }

    // valor × (percent ÷ 100 + 1), nulls as 0, not rounded; a negative
    // percentage lowers the value.
    double valornovembro() const { return withSurcharge(adicionalnovembro); }
    double valordezembro() const { return withSurcharge(adicionaldezembro); }
    double valorjaneiro() const { return withSurcharge(adicionaljaneiro); }
    // valor × (comissao ÷ 100).
    double comissaoreais() const { return valor.value_or(0.0) * (comissao.value_or(0.0) / 100); }

private:
    double withSurcharge(const NReal& percent) const {
        return valor.value_or(0.0) * (percent.value_or(0.0) / 100 + 1);
    }
};

// The charge of one client grouped under another.
class CobrancaCliAgr final : public Record<CobrancaCliAgr> {
public:
    MORVANE_COBRANCACLIAGR_FIELDS(MORVANE_DECLARE_FIELD)

    CobrancaCliAgr() = default;

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Clientes Agrupados"; }
    MemberValue getCodField() const override { return MemberValue(codcli.value_or(0)); }
    MemberValue getDescField() const override { return MemberValue(nomefantasia.value_or("")); }
    MemberValue getAuxField() const override { return MemberValue(cpf.value_or("")); }
};

// One cashback entry of a client.
class CashbackModel final : public Record<CashbackModel> {
public:
    MORVANE_CASHBACKMODEL_FIELDS(MORVANE_DECLARE_FIELD)

    CashbackModel() = default;

    static const RecordSchema& recordSchema();

    MemberValue getCodField() const override { return MemberValue(codcli.value_or(0)); }
};

// The client record. Its four lists and `qtdeclientesagrupados` are outside
// its JSON form: a read or a copy leaves them as the constructor made them.
// The billing totals treat every null input as 0 and round nothing; their
// order of operations is part of the result.
class Cli final : public Record<Cli> {
public:
    static constexpr std::string_view kTypeName = "Cli";

    MORVANE_CLI_FIELDS(MORVANE_DECLARE_FIELD)

    Cli() = default;

    static const RecordSchema& recordSchema();

    std::string getTitle() const override { return "Lista de Clientes"; }
    MemberValue getCodField() const override { return MemberValue(codcli.value_or(0)); }
    MemberValue getDescField() const override { return MemberValue(cli.value_or("")); }
    MemberValue getAuxField() const override { return MemberValue(cpf.value_or("")); }
    std::vector<std::string> filterFields() const override { return {"codcli", "cli", "cpf"}; }

    // "Sim" when the JSON form holds exactly the text "S" under `field`.
    std::string getSimouNao(std::string_view field) const;
    MemberValue invoke(Op op, std::span<const MemberValue> args) const override;

    // Per product line (q = qtdeclientesagrupados).
    double valortotalkivra() const { return vm() * q(); }
    double totalboletokivra() const { return vm() * q() + vb(); }
    double addezembrokivra() const { return decemberSurcharge(valormensal); }
    double boletodezembrokivra() const { return totalboletokivra() + addezembrokivra(); }
    double valortotalkivraweb() const { return vw() * q(); }
    double totalboletokivraweb() const { return vw() * q() + vb(); }
    double addezembrokivraweb() const { return decemberSurcharge(valorkivraweb); }
    double boletodezembrokivraweb() const { return totalboletokivraweb() + addezembrokivraweb(); }
    double valortotaltef() const { return vt() * q(); }
    double totalboletotef() const { return vt() * q() + vb(); }
    double addezembrotef() const { return decemberSurcharge(valortef); }
    double boletodezembrotef() const { return totalboletotef() + addezembrotef(); }
    // Across the lines.
    double valorunitariototal() const { return (vm() + vt()) + vw(); }
    double addezembrototal() const {
        return addezembrokivra() + addezembrokivraweb() + addezembrotef();
    }
    double valortotal() const { return vm() * q() + vw() * q() + vt() * q(); }
    // Holds the boleto fee once per line, three times in all.
    double totalboleto() const {
        return totalboletokivra() + totalboletokivraweb() + totalboletotef();
    }
    double boletodezembrototal() const {
        return boletodezembrokivra() + boletodezembrokivraweb() + boletodezembrotef();
    }
    double valortotalcustotef() const { return ct() * q(); }
    double lucrotef() const { return vt() * q() - ct() * q(); }
    // Over `cobrancas`, in list order.
    double taxaBoletoTotal() const;
    double valorMensalTotal() const;
    double valorMensalCTaxaTotal() const { return valorMensalTotal() + taxaBoletoTotal(); }
    double valorNovembroTotal() const;
    double valorNovembroCTaxaTotal() const { return valorNovembroTotal() + taxaBoletoTotal(); }
    double valorDezembroTotal() const;
    double valorDezembroCTaxaTotal() const { return valorDezembroTotal() + taxaBoletoTotal(); }
    double valorJaneiroTotal() const;
    double valorJaneiroCTaxaTotal() const { return valorJaneiroTotal() + taxaBoletoTotal(); }

private:
    double q() const { return static_cast<double>(qtdeclientesagrupados.value_or(0)); }
    double vm() const { return valormensal.value_or(0.0); }
    double vw() const { return valorkivraweb.value_or(0.0); }
    double vt() const { return valortef.value_or(0.0); }
    double vb() const { return valorboleto.value_or(0.0); }
    double ct() const { return custotef.value_or(0.0); }
    // (line × q) × |percent| ÷ 100; 0 while the percentage is null.
    double decemberSurcharge(const NReal& line) const;
    template <class Term>
    double sumOverCobrancas(Term term) const;
};

MORVANE_JSON_FUNCTIONS(CobrancaAdicional)
MORVANE_JSON_FUNCTIONS(CobrancaCliAgr)
MORVANE_JSON_FUNCTIONS(CashbackModel)
// Also the factory constructor "fromJson".
MORVANE_JSON_FUNCTIONS(Cli)

}  // namespace morvane
