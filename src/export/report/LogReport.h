#pragma once

#include "data/RecordSet.h"

#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QString>
#include <memory>

class QCoreApplication;
class QPagedPaintDevice;

namespace sigap {

class TDM;

// The report of an export log (`RelLog`): the log record set of a run, or one
// loaded from "ERROLOG.XML", grouped by file and by line. Needs Qt Gui only, so
// that the command line can write it as a PDF without widgets.

// The entity block printed at the top of every page.
struct LogReportHeader {
    QString entidade; // CADCLI.CLNT1
    QString endereco; // CADCLI.ENDERE
    QString cnpj;     // CADCLI.CGC
    QImage logo;      // table LOGO; null when the host has none
};

// Reads CADCLI and the report logo from the current year's database. A missing
// or unreadable logo leaves `logo` null; database errors throw.
LogReportHeader loadLogReportHeader(TDM& dm);

// A4 portrait with 6.35 mm margins on every side.
QPageLayout logReportPageLayout();

// Paints the report on the device, page after page, and returns the number of
// pages. Sets the device's page layout first. The log is read in its own order:
// a group starts wherever ARQUIVO (or LINHA) changes, as a report group would.
// Throws sigap::Error when the log lacks one of its fields or the device cannot
// be painted on. Needs a QGuiApplication (fonts).
int renderLogReport(QPagedPaintDevice& device, const RecordSet& log, const LogReportHeader& header,
                    const QDateTime& printedAt);

// Writes the report as a PDF file and returns the page count. The file is
// replaced whole: any failure throws sigap::Error and leaves an earlier file at
// that path as it was.
int saveLogReportPdf(const QString& path, const RecordSet& log, const LogReportHeader& header,
                     const QDateTime& printedAt = QDateTime::currentDateTime());

// For programs without a display (the command line): a QGuiApplication on the
// "offscreen" platform, which the PDF's fonts need. Create it instead of a
// QCoreApplication, before anything else of Qt; argc must outlive it.
std::unique_ptr<QCoreApplication> createOffscreenGuiApplication(int& argc, char** argv);

} // namespace sigap
