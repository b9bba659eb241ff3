#pragma once

#include "export/files/Catalogue.h"

#include <QString>
#include <QStringView>

namespace sigap::validate {

// What is wrong with a field's text (entities already read) under its layout;
// empty when it is acceptable. An empty text is wrong only in a required field.
QString valueProblem(const Field& field, const FieldRule& rule, QStringView value);

} // namespace sigap::validate
