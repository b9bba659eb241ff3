#pragma once

#include "data/Firebird.h"

#include <QMap>
#include <QString>
#include <optional>

// Whether a resto's prior-year economic category (CATEC_ANT, c.g.mm.ee.dd)
// names an expense account of the audit-court chart that can take postings.
namespace sigap::params::restos {

// The class-3 accounts of CONPLA_TCE with their GRUPO; a blank GRUPO marks an
// account that still needs a sub-element.
class ContasDespesa {
public:
    static ContasDespesa le(db::Transaction& tr);
    void add(const QString& balco, const QString& grupo) { contas_.insert(balco, grupo); }
    // The account's GRUPO, or nothing when the chart lacks it.
    std::optional<QString> grupo(const QString& balco) const;

private:
    QMap<QString, QString> contas_;
};

// The grid's check: the 15-digit code "3" + the category's digits + zeros,
// or its nearest ancestor found by zeroing digits from the right, must have a
// GRUPO. An empty or incomplete category is an error.
bool categoriaComErro(const QString& catecAnt, const ContasDespesa& contas);

// The problem list's check of a category.
enum class CategoriaInvalida {
    Nenhuma,
    InformeSubelemento, // found at the sub-element or element level without GRUPO
    NaoExiste,          // absent, or found only higher up without GRUPO
};
CategoriaInvalida categoriaDoRelatorio(const QString& catecAnt, const ContasDespesa& contas);

// "Corrigir p/ 99": the category with sub-element 99; empty when its digits up
// to the element are not there to complete.
QString comSubelemento99(const QString& catecAnt);

} // namespace sigap::params::restos
