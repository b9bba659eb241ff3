#pragma once

#include "export/files/Catalogue.h"
#include "export/run/ExportRun.h"

#include <functional>

namespace sigap::test {

// A stand-in generator: writes its catalogue file with `rows` empty rows,
// logging a problem on the first row when asked; `eachRow` runs before every
// row is counted done.
inline Generator fakeGenerator(const QString& listedName, int rows, bool logProblem = false,
                               std::function<void(int)> eachRow = {}) {
    return [=](RunContext& ctx) {
        if (ctx.stopped()) return;
        ctx.Error = false;
        ctx.CRIAR_ARQ(listedName);
        const FileLayout& l = layout(listedName);
        RecordSet set = l.createRecordSet();
        ctx.beginRows(rows);
        for (int i = 0; i < rows; ++i) {
            set.appendRow();
            if (logProblem && i == 0) ctx.Log(listedName, "problema", "MÓDULO CONTAS - teste", 1);
            if (eachRow) eachRow(i);
            if (!ctx.rowDone()) break;
        }
        ctx.writeFile(listedName, l.root, set);
    };
}

} // namespace sigap::test
