/*
 * Declares the type, read rule and write rule of each Lojas member, and checks the table against
 * Lojas::recordSchema(). loja is the only required key, yet it is nullable and, like every member
 * here, written only when set. Absent numbers read as zero and absent texts as empty, with two
 * exceptions: descontomaximo stays null, and tipodocertificadodigital is never read or written.
 * numeroProximanotafiscale and numeroproximanotafiscale differ only in one letter's case and are
 * separate members with separate keys.
 */
#include <gtest/gtest.h>

#include "field_table_check.h"
#include "morvane/models/lojas.h"

namespace morvane {
namespace {

using namespace testing;
using enum Reads;
using enum Writes;

// Member, declared type, what an absent or null key reads as, when it is written.
// clang-format off
constexpr FieldRow kFields[] = {
    {"loja",                            "int?",    Required, IfSet},
    {"lojad",                           "String?", Empty,    IfSet},
    {"cgc",                             "String?", Empty,    IfSet},
    {"precodevendapadrao",              "String?", Empty,    IfSet},
    {"comissaolojaentrega",             "double?", Zero,     IfSet},
    {"percentualsimples",               "double?", Zero,     IfSet},
    {"percentualpis",                   "double?", Zero,     IfSet},
    {"irpj",                            "double?", Zero,     IfSet},
    {"percentualcustooperacional",      "double?", Zero,     IfSet},
    {"comissaogerente",                 "double?", Zero,     IfSet},
    {"csll",                            "double?", Zero,     IfSet},
    {"percentualcofins",                "double?", Zero,     IfSet},
    {"tipodeemissaofiscal",             "String?", Empty,    IfSet},
    {"temrea",                          "String?", Empty,    IfSet},
    {"cnpjautorizadoabaixarxml",        "String?", Empty,    IfSet},
    {"numeroProximanotafiscale",        "int?",    Zero,     IfSet},
    {"nfespecie",                       "String?", Empty,    IfSet},
    {"regimeespecialtributacao",        "int?",    Zero,     IfSet},
    {"numeroproximamdfe",               "int?",    Zero,     IfSet},
    {"irpjexclusaocalcsimplesnacional", "int?",    Zero,     IfSet},
    {"csllexclusaocalcsimplesnacional", "int?",    Zero,     IfSet},
    {"mdfeserie",                       "int?",    Zero,     IfSet},
    {"obsnfce",                         "String?", Empty,    IfSet},
    {"numeroproximanotafiscalce",       "int?",    Zero,     IfSet},
    {"nfseproximonumerohomologacao",    "int?",    Zero,     IfSet},
    {"nfseproximonumero",               "int?",    Zero,     IfSet},
    {"codigodatributacaodomunicipio",   "int?",    Zero,     IfSet},
    {"nfseserie",                       "int?",    Zero,     IfSet},
    {"idcsc",                           "String?", Empty,    IfSet},
    {"codigocsc",                       "String?", Empty,    IfSet},
    {"nfceserie",                       "int?",    Zero,     IfSet},
    {"nfserie",                         "int?",    Zero,     IfSet},
    {"nfeinfintermedid",                "String?", Empty,    IfSet},
    {"nfeinfintermedcnpj",              "String?", Empty,    IfSet},
    {"nfeindintermed",                  "int?",    Zero,     IfSet},
    {"csosnpercentual",                 "double?", Zero,     IfSet},
    {"retencaotributosbaseirrf",        "double?", Zero,     IfSet},
    {"retencaotributoscofins",          "double?", Zero,     IfSet},
    {"retencaotributoscsll",            "double?", Zero,     IfSet},
    {"retencaotributosirrf",            "double?", Zero,     IfSet},
    {"retencaotributosiss",             "double?", Zero,     IfSet},
    {"retencaotributospis",             "double?", Zero,     IfSet},
    {"retencaotributosbaseprevsocial",  "double?", Zero,     IfSet},
    {"retencaotributosprevsocial",      "double?", Zero,     IfSet},
    {"cnae",                            "String?", Empty,    IfSet},
    {"csosn",                           "int?",    Zero,     IfSet},
    {"centrodecusto",                   "int?",    Zero,     IfSet},
    {"nfeindpres",                      "int?",    Zero,     IfSet},
    {"contacorrentepadrao",             "int?",    Zero,     IfSet},
    {"codsistemacontabil",              "String?", Empty,    IfSet},
    {"ponto",                           "double?", Zero,     IfSet},
    {"codprodutosprecostabelas",        "int?",    Zero,     IfSet},
    {"deposito",                        "String?", Empty,    IfSet},
    {"numeroproximanotafiscale",        "int?",    Zero,     IfSet},
    {"numeroproximanfeh",               "int?",    Zero,     IfSet},
    {"raz",                             "String?", Empty,    IfSet},
    {"fone",                            "String?", Empty,    IfSet},
    {"ins",                             "String?", Empty,    IfSet},
    {"ende",                            "String?", Empty,    IfSet},
    {"bai",                             "String?", Empty,    IfSet},
    {"inscricaomunicipal",              "String?", Empty,    IfSet},
    {"cep",                             "String?", Empty,    IfSet},
    {"cid",                             "String?", Empty,    IfSet},
    {"uf",                              "String?", Empty,    IfSet},
    {"ibgecodigodomunicipio",           "int?",    Zero,     IfSet},
    {"regiao",                          "int?",    Zero,     IfSet},
    {"qdedediasparasugestao",           "int?",    Zero,     IfSet},
    {"grupoeconomico",                  "int?",    Zero,     IfSet},
    {"contatonome",                     "String?", Empty,    IfSet},
    {"negativarautomaticamente",        "String?", Empty,    IfSet},
    {"email",                           "String?", Empty,    IfSet},
    {"otnaopermitida",                  "String?", Empty,    IfSet},
    {"descontomaximo",                  "double?", Null,     IfSet},
    {"socios",                          "String?", Empty,    IfSet},
    {"tipodocertificadodigital",        "String?", NotRead,  Never},
};
// clang-format on

TEST(Lojas, EveryFieldHasItsNameTypeReaderAndWriterRule) {
    // The table holds 75 rows. A record read from its loja alone writes back 73 keys, because
    // descontomaximo stays unset and tipodocertificadodigital is never written. lojas_test checks
    // that count, and also checks that the written map starts at loja and ends at socios, matching
    // the first row and the last written row here.
    expectFieldTable(Lojas::recordSchema(), kFields);
}

}  // namespace
}  // namespace morvane
