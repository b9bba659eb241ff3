#include "export/validate/CrossFiles.h"

#include <QMap>
#include <QSet>

namespace sigap::validate {
namespace {

QString part(const QString& value, KeyPart::Reading reading) {
    switch (reading) {
    case KeyPart::AsWritten:
        return value;
    case KeyPart::AsNumber: {
        // "04" and "4" are one code; a text that is no number stays as it is.
        qsizetype i = 0;
        while (i + 1 < value.size() && value[i] == u'0')
            ++i;
        return value.mid(i);
    }
    case KeyPart::Year:
        return value.left(4);
    }
    return value;
}

// The key of row r, or an empty text when a part is empty (that emptiness is
// the file's own problem, reported there).
QString keyOf(const FileResult& file, const QList<KeyPart>& key, qsizetype r) {
    QString out;
    for (const KeyPart& p : key) {
        const QString v = file.kept.value(p.tag).value(r);
        if (v.isEmpty()) return {};
        if (!out.isEmpty()) out += QChar(0x1F);
        out += part(v, p.reading);
    }
    return out;
}

// The problem of a key not found, "%1", "%2"... standing for its parts as
// written (a year part as the year).
QString missing(const FileReference& ref, const FileResult& file, qsizetype r) {
    QString text;
    const QString& form = ref.missing;
    for (qsizetype i = 0; i < form.size(); ++i) {
        const qsizetype part =
            i + 1 < form.size() && form[i] == u'%' ? form[i + 1].digitValue() - 1 : -1;
        if (part < 0 || part >= ref.key.size()) {
            text += form[i];
            continue;
        }
        const KeyPart& p = ref.key[part];
        const QString v = file.kept.value(p.tag).value(r);
        text += p.reading == KeyPart::Year ? v.left(4) : v;
        ++i;
    }
    return text;
}

void need(CheckSummary& check, const FileSet& files, const QString& listedName) {
    const FileResult* f = files.value(listedName);
    if (!f)
        check.absent << listedName;
    else if (!f->summary.readable)
        check.unreadable << f->summary.file;
}

CheckSummary reference(const FileReference& ref, const FileSet& files, Listing& listing) {
    CheckSummary check{ref.name, {}, {}, 0};
    need(check, files, ref.from);
    need(check, files, ref.to);
    if (check.skipped()) return check;

    const FileResult& from = *files.value(ref.from);
    const FileResult& to = *files.value(ref.to);
    QSet<QString> known;
    for (qsizetype r = 0; r < to.summary.rows; ++r)
        known.insert(keyOf(to, ref.targetKey, r));
    const QList<qint64> lines = from.keptLines.value(ref.reportedAt);
    for (qsizetype r = 0; r < from.summary.rows; ++r) {
        const QString key = keyOf(from, ref.key, r);
        if (key.isEmpty() || known.contains(key)) continue;
        listing.add({from.summary.file, r + 1, ref.reportedAt, missing(ref, from, r), ref.fix,
                     lines.value(r)});
        ++check.problems;
    }
    return check;
}

// Every file of a remittance names one entity and one reference month: the
// value most files carry is taken as the remittance's, and each file that
// carries another is reported at its first row with it.
CheckSummary oneValue(const QString& name, FieldRole role, const QString& what,
                      const FileSet& files, const Options& options, Listing& listing) {
    CheckSummary check{name, {}, {}, 0};
    // Ranked by the files that carry the value, then by its rows, then by
    // the value itself, so that the outcome never depends on reading order.
    struct Weight {
        int files = 0;
        qint64 rows = 0;
    };
    QMap<QString, Weight> weights;
    for (const FileResult* f : files)
        for (const RoleValue& v : f->roles)
            if (v.role == role) {
                ++weights[v.value].files;
                weights[v.value].rows += v.rows;
            }
    QString common;
    for (auto it = weights.cbegin(); it != weights.cend(); ++it) {
        const Weight& w = it.value();
        const Weight& best = weights.value(common);
        if (common.isEmpty() || w.files > best.files ||
            (w.files == best.files && w.rows > best.rows))
            common = it.key();
    }

    for (const FileResult* f : files)
        for (const RoleValue& v : f->roles) {
            if (v.role != role) continue;
            QString wrong;
            if (v.value != common)
                wrong = QStringLiteral("%1 %2 difere de %3, o da remessa (%4 registro(s))")
                            .arg(what, v.value, common)
                            .arg(v.rows);
            else if (role == FieldRole::MovementDate && options.year > 0 &&
                     v.value.left(4) != QString::number(options.year))
                wrong = QStringLiteral("%1 %2 fora do exercício %3 (%4 registro(s))")
                            .arg(what, v.value)
                            .arg(options.year)
                            .arg(v.rows);
            if (wrong.isEmpty()) continue;
            listing.add({f->summary.file, v.firstRow, v.tag, wrong,
                         QStringLiteral("Gere todos os arquivos da remessa juntos, da mesma "
                                        "entidade e do mesmo mês"),
                         v.firstLine});
            ++check.problems;
        }
    return check;
}

} // namespace

QStringList keptTags(const QString& listedName) {
    QStringList tags;
    const auto add = [&](const QList<KeyPart>& key) {
        for (const KeyPart& p : key)
            if (!tags.contains(p.tag)) tags << p.tag;
    };
    for (const FileReference& ref : references()) {
        if (ref.from == listedName) {
            add(ref.key);
            add({{ref.reportedAt}});
        }
        if (ref.to == listedName) add(ref.targetKey);
    }
    return tags;
}

QList<CheckSummary> crossCheck(const FileSet& files, const Options& options, Listing& listing) {
    QList<CheckSummary> checks;
    for (const FileReference& ref : references())
        checks.append(reference(ref, files, listing));
    checks.append(oneValue(QStringLiteral("Uma entidade em todos os arquivos"),
                           FieldRole::EntityCode, QStringLiteral("código da entidade"), files,
                           options, listing));
    checks.append(oneValue(QStringLiteral("Um mês de referência em todos os arquivos"),
                           FieldRole::MovementDate, QStringLiteral("mês de referência"), files,
                           options, listing));
    return checks;
}

} // namespace sigap::validate
