#pragma once

#include "db/demo/Catalog.h"

#include <QList>
#include <QString>

// The suppliers and other creditors (DESFOR) of the sample municipality.
namespace sigap::demo {

class Random;

enum class Role {
    Entity,       // the entities themselves: payroll is committed to them
    Commerce,     // shops and distributors
    Services,     // service companies
    Construction, // contractors of works
    Person,       // natural persons: travellers, aid, self-employed
    Energy,
    Water,
    Lender,
    Inss,
    Rpps
};

struct Creditor {
    int codif = 0;
    QString name;
    QString insmf;  // as stored: usually with separators
    QString digits; // CNPJ (14) or CPF (11)
    bool company = true;
    QString inest, address, city, uf, cep, phone, fax;
    Role role = Role::Commerce;
    int entity = 0; // Role::Entity
};

// A fixed set of well-known creditors and, growing with the scale, further
// companies and persons. Every taxpayer number is distinct and valid.
QList<Creditor> creditorRoster(const Catalog& catalog, Random& random, int scale);

} // namespace sigap::demo
