/*
 * Performs the frame's startup against the databases. connectDatabases checks the configuration
 * and the client, connects the current year, reads CADCLI and then tries the previous year.
 * display later rereads CADCLI, prepares the councillor file and applies the chart corrections;
 * each of these steps catches its own error.
 */
#include "app/shell/Startup.h"

#include "data/DataModule.h"
#include "data/DbErrors.h"

namespace sigap::startup {
namespace {

using Icon = UserPort::Icon;

const QString kErro = QStringLiteral("Erro");

// N1..N10: the first 1, 2, 3, 4, 5, 7, 9, 11, 13 and 15 digits, zero-filled to 15.
QString ancestorRebuild() {
    const int lengths[] = {1, 2, 3, 4, 5, 7, 9, 11, 13};
    QStringList sets;
    for (int i = 0; i < 9; ++i)
        sets << QStringLiteral("N%1 = SUBSTRING(BALCO FROM 1 FOR %2) || '%3'")
                    .arg(i + 1)
                    .arg(lengths[i])
                    .arg(QString(15 - lengths[i], u'0'));
    sets << QStringLiteral("N10 = SUBSTRING(BALCO FROM 1 FOR 15)");
    return QStringLiteral("UPDATE CONPLA_TCE SET ") + sets.join(QStringLiteral(", "));
}

// Each statement gets its own transaction; if the statement throws, commit is never reached.
void execute(TDM& dm, const QString& sql) {
    db::Transaction tr = dm.startTransaction();
    db::Query(tr, sql).execute();
    tr.commit();
}

} // namespace

Installation readInstallation(TDM& dm) {
    db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
    db::Query q(tr, QStringLiteral("select * from cadcli"));
    q.open();
    Installation out;
    // An empty CADCLI leaves every field empty and previousConnected false.
    if (q.next()) {
        out.cnpjCli = q.value(QStringLiteral("CGC")).toString();
        out.exercicio = q.value(QStringLiteral("MEXER")).toString();
        out.clientName = q.value(QStringLiteral("CLNT1")).toString();
    }
    return out;
}

bool connectDatabases(TDM& dm, UserPort& port, Installation& installation) {
    // The host's message, then the cause and the file it concerns.
    const auto failed = [&](const Error& e) {
        port.message(kErro, kConnectionFailed + QStringLiteral("\r\r") + e.message(), Icon::Error);
        return false;
    };
    try {
        checkHostConfig(dm.iniPath());
    } catch (const Error& e) {
        return failed(e);
    }
    // The host's message, then where the client was looked for and what to install.
    if (QString detail; !dm.clientAvailable(&detail)) {
        port.message(kMissingClientTitle, kMissingClientMessage + QStringLiteral("\r\r") + detail,
                     Icon::Error);
        return false;
    }
    try {
        dm.connectCurrent();
        installation = readInstallation(dm);
    } catch (const Error& e) {
        return failed(e);
    }
    int year = 0;
    try {
        // A year that does not parse is reported, but the current connection is still usable. The
        // function therefore returns true and never tries the previous year.
        year = toInteger(installation.exercicio.trimmed());
    } catch (const Error& e) {
        port.message(kErro, e.message(), Icon::Error);
        return true;
    }
    if (year > 2007) {
        try {
            // Closes any earlier previous-year connection before connecting again.
            dm.Conexao_Ant.close();
            dm.connectPrevious();
            installation.previousConnected = true;
        } catch (const Error&) {
            // The failure is only reported: previousConnected stays false and startup continues.
            port.message(kErro, kPreviousYearFailed, Icon::Error);
        }
    }
    return true;
}

ChartCorrection correctChart(TDM& dm) {
    QString est, name;
    {
        // The read-only transaction and query are scoped to this block, so they are destroyed
        // before the updates below open their own transactions.
        db::Transaction tr(dm.Conexao, db::Transaction::Mode::ReadOnly);
        db::Query q(tr, QStringLiteral("select * from cadcli"));
        q.open();
        if (q.next()) {
            est = q.value(QStringLiteral("EST")).toString();
            name = q.value(QStringLiteral("CLNT1")).toString();
        }
    }
    ChartCorrection done;
    // Any other state, or an empty CADCLI, changes nothing and returns both flags false.
    if (est != u"RO") return done;
    execute(dm, ancestorRebuild());
    done.ancestorsRebuilt = true;
    // The name is compared in upper case, so "Rerud" anywhere in it also counts.
    if (upperAscii(name.trimmed()).contains(u"RERUD")) {
        execute(dm, QStringLiteral("update conpla_tce set n6 = '112299901000000' where balco = "
                                   "'112299901000000' "));
        done.rerudCorrected = true;
    }
    return done;
}

councillors::Prepared prepareCouncillors(TDM& dm, const std::function<void(bool)>& converting) {
    return councillors::prepare(dm.paths().retornaCaminho(QStringLiteral("D")), converting);
}

Display display(TDM& dm, UserPort& port, const std::function<void(bool)>& converting) {
    Display out;
    // A failing step shows its message and leaves its part of out at its default, and the next
    // step still runs.
    const auto step = [&](const std::function<void()>& run) {
        try {
            run();
        } catch (const Error& e) {
            port.message(kErro, e.message(), Icon::Error);
        }
    };
    step([&] { out.installation = readInstallation(dm); });
    step([&] { out.councillors = prepareCouncillors(dm, converting); });
    step([&] { out.chart = correctChart(dm); });
    return out;
}

} // namespace sigap::startup
