#pragma once
// The installed printers. The program asks here which printers exist, which one is the
// system's current printer, and gets a printer object for the one it prints on. Tests replace
// the installed set with printers that write PDF files into a folder, so every print path runs
// on a machine without a printer.

#include <QList>
#include <QString>
#include <memory>

class QPrinter;

namespace Printers {

struct Info {
    QString name; // device name
    QString port; // where it prints (its location, or its device URI)
};

// The installed printers in the platform's order.
QList<Info> installed();
// The device name of the system's current printer; empty when no printer is installed.
QString currentName();
// A printer object for the named printer, set to high resolution.
std::unique_ptr<QPrinter> open(const QString &name);
// The name of the printer that a printer object from open() prints on.
QString deviceName(const QPrinter &printer);

// Replaces the installed set: `printers` with the first as the current printer, each printing
// into "<name>.pdf" (then "<name>_2.pdf" …) in `pdfFolder`. An empty list means no printer.
void replaceForTest(const QList<Info> &printers, const QString &pdfFolder);
// Back to the platform's printers.
void restorePlatform();
// The files the replaced printers wrote, in order.
QStringList writtenForTest();

} // namespace Printers
