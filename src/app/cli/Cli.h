#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

namespace sigap {
class TDM;
}

namespace sigap::cli {

// Exit statuses of the command line; automation relies on them.
enum Exit { Ok = 0, Problems = 1, Usage = 2, ConfigOrDatabase = 3, Refused = 4, Stopped = 5 };

// A usage mistake: printed with the usage text, exit status 2.
struct UsageError {
    QString message;
};

// The arguments after the subcommand: options ("--name value" or "--flag")
// and positional words, in order.
class Args {
public:
    Args(const QStringList& words, const QStringList& valueOptions, const QStringList& flags);

    QString option(const QString& name, const QString& def = {}) const;
    bool hasOption(const QString& name) const { return options_.contains(name); }
    bool flag(const QString& name) const { return flags_.contains(name); }
    const QStringList& positional() const { return positional_; }
    int intOption(const QString& name, int def, int min, int max) const;
    // --ini FILE, or the sirca.ini beside the executable.
    QString iniPath() const;

private:
    QHash<QString, QString> options_;
    QStringList flags_;
    QStringList positional_;
};

// The data module of the ini, connected to the current year's database; a
// missing ini, client or database is a configuration or database error.
// From here on SIGTERM, SIGINT and SIGHUP stop the work (StopSignals.h).
std::unique_ptr<TDM> connectedDataModule(const QString& iniPath);

void printLine(const QString& text);  // stdout
void printError(const QString& text); // stderr, one line
QString usageText();

int runDemo(const Args& args);
int runPaths(const Args& args);
int runInfo(const Args& args);
int runExport(const Args& args);
int runBalancete(const Args& args);
int runXml(const Args& args);
int runRazao(const Args& args);
int runValidate(const Args& args);
int runLiquidacoes(const Args& args);
int runRestos(const Args& args);
int runTrava(const Args& args);
int runCompare(const Args& args);
int runRevisar(const Args& args);

} // namespace sigap::cli
