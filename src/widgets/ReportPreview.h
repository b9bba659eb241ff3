#pragma once

#include "report/Report.h"

class QWidget;

namespace sigap {

// A printout in a maximised print preview at 80 %, from which the user prints.
void previewReport(const report::Document& doc, QWidget* parent = nullptr);

} // namespace sigap
