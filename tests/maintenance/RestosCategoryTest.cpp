#include "maintenance/RestosCategory.h"
#include "maintenance/QtPrinting.h"

#include <gtest/gtest.h>

using namespace sigap::params::restos;

namespace {

// A piece of the expense chart: element 39 takes postings itself (GRUPO set),
// element 36 wants its sub-elements (blank GRUPO), and the levels above the
// elements are titles.
ContasDespesa contas() {
    ContasDespesa c;
    c.add("300000000000000", " ");
    c.add("330000000000000", " ");
    c.add("333000000000000", " ");
    c.add("333900000000000", " ");
    c.add("333903900000000", "F");
    c.add("333903901000000", "F");
    c.add("333903600000000", "");
    c.add("333903606000000", "F");
    return c;
}

TEST(RestosCategory, GridCheck) {
    const ContasDespesa c = contas();
    const struct {
        const char* catec;
        bool erro;
    } cases[] = {
        {"3.3.90.39.01", false}, // the account itself
        {"3.3.90.36.06", false},
        {"3.3.90.39.77", false}, // absent, but its element takes postings
        {"3.3.90.36.99", true},  // absent, and its element wants a sub-element
        {"3.3.90.88.01", true},  // the element is not in the chart at all
        {"3.3.90.39", true},     // without its sub-element
        {"3.3.90.39.", true},
        {"3.3.90.39.  ", true}, // the mask's blanks
        {"", true},
        {"9.9.99.99.99", true}, // not an expense of the chart
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.catec);
        EXPECT_EQ(categoriaComErro(QString::fromLatin1(k.catec), c), k.erro);
    }
}

TEST(RestosCategory, ProblemListCheck) {
    const ContasDespesa c = contas();
    using C = CategoriaInvalida;
    const struct {
        const char* catec;
        C result;
    } cases[] = {
        {"3.3.90.39.01", C::Nenhuma},
        {"3.3.90.39.77", C::Nenhuma},            // its element takes postings
        {"3.3.90.36.99", C::InformeSubelemento}, // found once the sub-element is zeroed
        {"3.3.90.36.00", C::InformeSubelemento}, // the element itself, without GRUPO
        {"3.3.90.88.01", C::NaoExiste},          // found only at the modality
        {"9.9.99.99.99", C::NaoExiste},          // found nowhere
        {"3.3.90.36", C::NaoExiste},             // incomplete
        {"", C::NaoExiste},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.catec);
        EXPECT_EQ(categoriaDoRelatorio(QString::fromLatin1(k.catec), c), k.result);
    }
}

TEST(RestosCategory, SubElement99) {
    const struct {
        const char* catec;
        const char* corrigida;
    } cases[] = {
        {"3.3.90.39", "3.3.90.39.99"},
        {"3.3.90.39.", "3.3.90.39.99"},
        {"3.3.90.39.  ", "3.3.90.39.99"},
        {"3.3.90.36.77", "3.3.90.36.99"},
        {"", ""},
        {"3.3", ""},
        {"33903901", ""},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.catec);
        EXPECT_EQ(comSubelemento99(QString::fromLatin1(k.catec)), QString::fromLatin1(k.corrigida));
    }
}

} // namespace
