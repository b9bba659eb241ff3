#pragma once

#include "export/files/Catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace sigap {

// One step of the run: a generator, its group and the files it produces.
struct RunStep {
    QString generator; // e.g. "EMPENHOS"
    int group;         // 0 negócios, 1 complementares, 2 relacionamento, 3 orçamento
    int fromYear;      // the step runs only from this exercise year on (0: always)
};

// Every generator of the run, in run order.
const QList<RunStep>& runSteps();

// Group captions of the export window.
const QStringList& groupNames();

// The files a run of the ticked groups writes, in catalogue order; `year` 0
// counts every step whatever its first year.
QList<const FileLayout*> filesOfGroups(const std::array<bool, 4>& groups, int year = 0);

// The group of the step that writes the file; -1 for none.
int groupOf(const FileLayout& file);

// The groups of a list such as "negocios,complementares" ("all" for every
// group), as the command line takes them; throws sigap::Error naming an
// unknown group.
std::array<bool, 4> groupsOfList(const QString& list);

} // namespace sigap
