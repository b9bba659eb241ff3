#pragma once

#include "data/DataModule.h"
#include "export/run/ExportRun.h"

// The December export the benchmarks measure against: entity 01, every group.
namespace sigap::bench {

// Answers Yes to the December question and keeps quiet.
class QuietPort : public ExportPort {
public:
    QString last;
    void message(const QString&, const QString& text, Icon) override { last = text; }
    bool ask(const QString&, const QString&) override { return true; }
};

inline ExportRequest decemberRequest(TDM& dm, QuietPort& port, const QString& out) {
    ExportRequest request;
    for (const EntityItem& e : loadEntities(dm, port).items)
        if (e.code == u"01") request.entityItem = e.item;
    request.monthItem = monthItems().at(11);
    request.groups.fill(true);
    request.orgao = request.unidade = QStringLiteral("1");
    request.outputFolder = out;
    return request;
}

} // namespace sigap::bench
