/*
 * Turns the host suite's path codes into folder paths by reading the host configuration and
 * composing text the way the host does. resolve has two branches. With a server configured,
 * database codes give "server:path" texts in the configured separator, while work folders stay
 * local under the server directory. Without one, every code is a local folder under the database
 * path. Codes that promise a folder create it, but only when the path belongs to this system. The
 * PathResolver methods reread the configuration on each call and hand it to resolve.
 */
#include "data/Paths.h"
#include "data/PathForms.h"

#include "data/Error.h"
#include "data/HostConfig.h"

#include <QDir>

namespace sigap {
namespace {

void createFolder(const QString& folder) {
    // Checked first so that mkpath is never handed a path of the other system; either failure
    // throws with the folder named.
    if (!isFolderOfThisSystem(folder) || !QDir().mkpath(folder))
        throw Error(QStringLiteral("Não é possível criar o diretório: ") + folder);
}

QString created(const QString& folder) {
    createFolder(folder);
    return folder;
}

// root + "TABDEF" + separator, without doubling the separator root ends with.
QString tabdefUnder(const QString& root) {
    const QString sep = localSeparator(root);
    // Example: "C:\SIRCA_8" takes "\" and gives "C:\SIRCA_8\TABDEF\"; "/srv/sirca/" takes "/" and
    // gives "/srv/sirca/TABDEF/".
    return root.endsWith(sep) ? root + QStringLiteral("TABDEF") + sep
                              : root + sep + QStringLiteral("TABDEF") + sep;
}

QString exeFolder(const QString& root) {
    const QString sep = localSeparator(root);
    return root.endsWith(sep) ? root : root + sep;
}

QString resolve(const HostConfig& c, const QString& rawCode) {
    const QString code = rawCode.toUpper();
    const QString& ano = c.ano;
    const QString& bd = c.caminhoBaseDados;
    const QString& ds = c.diretorioServidor;
    const QString arqAno = QStringLiteral("ARQ") + ano;

    const auto is = [&](const char16_t* other) { return code == QStringView(other); };
    // Folder name n years before the exercise year: year 2024 with n = 2 gives "ARQ2022".
    const auto arqMinus = [&](int n) {
        return QStringLiteral("ARQ") + QString::number(c.year() - n);
    };
    // "BA" and "DA": years back written after the two letters, 1 when none.
    const auto suffixYears = [&] {
        const QString rest = code.mid(2);
        return rest.isEmpty() ? 1 : toInteger(rest);
    };
    // "B2A", "B3A", "B4A": 2, 3 or 4 years back; 0 for any other code.
    const int bnaYears = (code.size() >= 3 && code[0] == u'B' && code[2] == u'A' &&
                          code[1] >= u'2' && code[1] <= u'4')
                             ? code[1].unicode() - u'0'
                             : 0;
    // Nests two localSubfolder calls, so base must already end with its separator: "C:\DADOS\"
    // with "BCK" and year 2024 gives "C:\DADOS\ARQ2024\BCK\".
    const auto yearFolder = [&](const QString& base, const QString& name) {
        return localSubfolder(localSubfolder(base, arqAno), name);
    };

    if (!c.servidor.isEmpty()) {
        const QString sep = c.serverSeparator();
        // Server name, a colon, then the configured database path, to which the codes append with
        // no separator of their own.
        const QString server = c.servidor + u':' + bd;

        if (is(u"D")) return localSubfolder(ds, arqAno);
        if (is(u"B")) return server + arqAno + sep;
        // Prefix tests come after the exact "D" and "B" tests; "B2A" does not start with "BA", so
        // it reaches the bnaYears test.
        if (code.startsWith(u"DA")) return localSubfolder(ds, arqMinus(suffixYears()));
        if (code.startsWith(u"BA")) return server + arqMinus(suffixYears()) + sep;
        if (bnaYears > 0) return server + arqMinus(bnaYears) + sep;
        if (is(u"TD")) return tabdefUnder(sircaRoot(ds));
        if (is(u"TB")) {
            const QString& tbd = c.caminhoBaseDadosTabdef;
            const QString head = c.servidorTabdef + u':' + tbd;
            // Only a trailing backslash counts as already separated here, unlike tabdefUnder,
            // which follows the root's own form.
            return tbd.endsWith(u'\\') ? head + QStringLiteral("TABDEF") + sep
                                       : head + sep + QStringLiteral("TABDEF") + sep;
        }
        if (is(u"BK")) return bd + arqAno + sep;
        if (is(u"BKA")) return bd + arqMinus(1) + sep;
        if (is(u"BKT")) return bd + arqAno + sep + QStringLiteral("TEMP") + sep;
        if (is(u"BKAD")) return created(yearFolder(ds, QStringLiteral("BCK")));
        if (is(u"BKAB")) {
            // Creates the same local backup folder as BKAD, but returns the backup folder under
            // the database path, without the server prefix.
            createFolder(yearFolder(ds, QStringLiteral("BCK")));
            return bd + arqAno + sep + QStringLiteral("BCK") + sep;
        }
        if (is(u"AP")) return ds;
        if (is(u"TPD")) return created(yearFolder(ds, QStringLiteral("TEMP")));
        if (is(u"TPB")) {
            createFolder(yearFolder(ds, QStringLiteral("TEMP")));
            return bd + arqAno + sep + QStringLiteral("TEMP") + sep;
        }
        if (is(u"DE")) return created(yearFolder(ds, QStringLiteral("EXPORTA")));
        if (is(u"DI")) return created(yearFolder(ds, QStringLiteral("IMPORTA")));
        if (is(u"RTM")) return created(localSubfolder(ds, QStringLiteral("RTM")));
        if (is(u"EXE")) return exeFolder(sircaRoot(ds));
        // Any other code on a server gives an empty text.
        return {};
    }

    if (is(u"B") || is(u"D") || is(u"BK")) return localSubfolder(bd, arqAno);
    if (code.startsWith(u"BA") || code.startsWith(u"DA"))
        return localSubfolder(bd, arqMinus(suffixYears()));
    if (bnaYears > 0) return localSubfolder(bd, arqMinus(bnaYears));
    if (is(u"AP")) return bd;
    if (is(u"BKAD") || is(u"BKAB")) return created(yearFolder(bd, QStringLiteral("BCK")));
    if (is(u"TPB") || is(u"TPD")) return created(yearFolder(bd, QStringLiteral("TEMP")));
    if (is(u"DE")) return created(yearFolder(bd, QStringLiteral("EXPORTA")));
    if (is(u"DI")) return created(yearFolder(bd, QStringLiteral("IMPORTA")));
    if (is(u"RTM")) return created(localSubfolder(bd, QStringLiteral("RTM")));
    if (is(u"EXE")) return exeFolder(sircaRoot(bd));
    // Every code not matched above, "TD" and "TB" included, falls through to the shared tables
    // folder under the SIRCA_8 root.
    return tabdefUnder(sircaRoot(bd));
}

} // namespace

PathResolver::PathResolver(QString iniPath) : iniPath_(std::move(iniPath)) {}

QString PathResolver::retornaCaminho(const QString& code) const {
    // Each call rereads the ini file, so a change the host writes is seen at the next call.
    return resolve(HostConfig::read(iniPath_), code);
}

QString PathResolver::currentDatabase() const {
    const HostConfig c = HostConfig::read(iniPath_);
    // Example: database path "C:\SIRCA_8\DADOS\" and year "2024" give
    // "C:\SIRCA_8\DADOS\ARQ2024\SIRCA2024.FDB".
    return resolve(c, QStringLiteral("B")) + QStringLiteral("SIRCA") + c.ano +
           QStringLiteral(".FDB");
}

QString PathResolver::previousDatabase() const {
    const HostConfig c = HostConfig::read(iniPath_);
    return resolve(c, QStringLiteral("BA")) + QStringLiteral("SIRCA") +
           QString::number(c.year() - 1) + QStringLiteral(".FDB");
}

QString localSeparator(const QString& base) {
    // Order matters: a leading "/" wins, then any backslash, then any slash. A base with neither,
    // empty included, gets the backslash. "C:\A/B" gives "\", "C:/A/" gives "/".
    if (base.startsWith(u'/')) return QStringLiteral("/");
    if (base.contains(u'\\')) return QStringLiteral("\\");
    return base.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
}

bool isWindowsFolder(const QString& folder) {
    const auto sep = [&](qsizetype i) {
        return i < folder.size() && (folder[i] == u'\\' || folder[i] == u'/');
    };
    if (folder.size() >= 3 && folder[0].isLetter() && folder[0].unicode() < 128 &&
        folder[1] == u':' && sep(2))
        return true;
    // "\\server\share": a server's name, a separator, then the share's name.
    if (!sep(0) || !sep(1) || sep(2)) return false;
    // Scans the server name up to its next separator. "\\srv\share" stops before "share" and
    // passes; "\\srv" and "\\srv\" have no share name and fail.
    qsizetype at = 2;
    while (at < folder.size() && !sep(at))
        ++at;
    return at + 1 < folder.size() && !sep(at + 1);
}

bool isFolderOfThisSystem(const QString& folder) {
#ifdef Q_OS_WIN
    // "/dados" would land on whatever drive is current.
    return isWindowsFolder(folder);
#else
    // A host (Windows) path names nothing here; mkpath would make a stray relative folder.
    return folder.startsWith(u'/');
#endif
}

QString localSubfolder(const QString& base, const QString& name) {
    // No separator goes between base and name: "C:\DADOS\" with "ARQ2024" gives
    // "C:\DADOS\ARQ2024\".
    return base + name + localSeparator(base);
}

QString sircaRoot(const QString& path) {
    const QString name = QStringLiteral("SIRCA_8");
    const qsizetype at = path.indexOf(name, 0, Qt::CaseInsensitive);
    // "c:\sirca_8\dados\" gives "c:\SIRCA_8", with no trailing separator.
    return at < 0 ? path : path.left(at) + name;
}

} // namespace sigap
