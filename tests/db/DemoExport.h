#pragma once

#include "data/DataModule.h"
#include "export/ExportRun.h"

#include <QStringList>

#include <array>

namespace sigap::test {

// Keeps every message and answers Yes to the December question, as `--yes` does.
class RecordingPort : public ExportPort {
public:
    struct Shown {
        QString title, text;
    };
    QList<Shown> shown;
    bool started = false;

    void message(const QString& title, const QString& text, Icon) override {
        shown.append({title, text});
    }
    bool ask(const QString&, const QString&) override { return true; }
    void runStarted() override { started = true; }
};

inline std::array<bool, 4> groupsOf(const QString& names) {
    static const QStringList known = {"negocios", "complementares", "relacionamento", "orcamento"};
    std::array<bool, 4> groups{};
    for (const QString& name : names.split(u',')) {
        if (name == u"all")
            groups.fill(true);
        else
            groups[size_t(known.indexOf(name))] = true;
    }
    return groups;
}

// The run of an entity ("01", "02", ...) as the command line starts it: the
// entity item as listed, body and unit 1; `check` runs without writing.
inline ExportResult exportEntity(const QString& ini, const QString& entity, int month,
                                 const QString& groups, bool check, const QString& out,
                                 ExportPort& port) {
    TDM dm(ini);
    dm.connectCurrent();
    RecordingPort listing;
    ExportRequest req;
    for (const EntityItem& e : loadEntities(dm, listing).items)
        if (e.code == entity) req.entityItem = e.item;
    req.monthItem = monthItems().at(month - 1);
    req.groups = groupsOf(groups);
    req.orgao = QStringLiteral("1");
    req.unidade = QStringLiteral("1");
    req.outputFolder = out;
    req.check = check;
    return gerar(dm, port, req);
}

inline ExportResult exportEntity01(const QString& ini, int month, const QString& groups, bool check,
                                   const QString& out, ExportPort& port) {
    return exportEntity(ini, QStringLiteral("01"), month, groups, check, out, port);
}

} // namespace sigap::test
