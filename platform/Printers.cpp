/*
 * Lists printers and opens them for printing, either from Qt or from a replacement set held in one
 * optional. While that set is present every query is answered from it and opened printers write
 * PDF files; resetting it brings Qt's printers back. Opening a replaced printer records its output
 * file, which later serves to tell which printer an object belongs to.
 */
#include "platform/Printers.h"

#include <QDir>
#include <QHash>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

namespace Printers {
namespace {
struct Replaced {
    QList<Info> printers;
    QString folder;
    QStringList written;
    QHash<QString, QString> printerOf; // written file → the printer that wrote it
};
std::optional<Replaced> replaced;
}

QList<Info> installed()
{
    if (replaced)
        return replaced->printers;
    QList<Info> printers;
    for (const QPrinterInfo &info : QPrinterInfo::availablePrinters())
        printers.push_back({info.printerName(), info.location().isEmpty() ? info.makeAndModel() : info.location()});
    return printers;
}

QString currentName()
{
    if (replaced)
        return replaced->printers.isEmpty() ? QString() : replaced->printers.front().name;
    QString name = QPrinterInfo::defaultPrinterName();
    // Without a default printer the first available one stands in, so the name is empty only when
    // there is none.
    if (name.isEmpty() && !QPrinterInfo::availablePrinterNames().isEmpty())
        name = QPrinterInfo::availablePrinterNames().front();
    return name;
}

std::unique_ptr<QPrinter> open(const QString &name)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (replaced) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        QString file = QDir(replaced->folder).filePath(name + QStringLiteral(".pdf"));
        // Only names handed out since the set was replaced count, not files already in the folder:
        // a printer "A" gets A.pdf, then A_2.pdf, then A_3.pdf.
        for (int n = 2; replaced->written.contains(file); ++n)
            file = QDir(replaced->folder).filePath(QStringLiteral("%1_%2.pdf").arg(name).arg(n));
        // Recorded on opening, so two printers opened before either has printed still get
        // different files.
        replaced->written.push_back(file);
        replaced->printerOf.insert(file, name);
        printer->setOutputFileName(file);
    } else {
        printer->setPrinterName(name);
    }
    return printer;
}

QString deviceName(const QPrinter &printer)
{
    // A PDF printer is known by its output file; one that open() did not set up gives an empty
    // name.
    if (replaced)
        return replaced->printerOf.value(printer.outputFileName());
    return printer.printerName();
}

void replaceForTest(const QList<Info> &printers, const QString &pdfFolder)
{
    replaced = Replaced{printers, pdfFolder, {}, {}};
}

void restorePlatform() { replaced.reset(); }

QStringList writtenForTest() { return replaced ? replaced->written : QStringList(); }

} // namespace Printers
