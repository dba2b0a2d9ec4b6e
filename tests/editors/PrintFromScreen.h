#pragma once
// A screen's print button driven to the end: the print dialog it opens prints into a PDF (or is
// closed, when the print is called off) and the end message is answered, recording what the
// screen and the palette did meanwhile.

#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "printing/frmSetPrinter.h"
#include "schedule/frmInputPattern.h"
#include "tests/support/PdfFile.h"
#include "tests/support/ProgramFolderTest.h"

#include <QPushButton>
#include <gtest/gtest.h>
#include <QTest>
#include <QTimer>

struct PrintRun {
    QString caption;
    int mode = 0;
    bool screenEnabled = true;   // while the dialog was open
    bool paletteVisible = false; // while the dialog was open
    int pages = 0;
};

inline PrintRun printFrom(QWidget *screen, QPushButton *button, const QString &pdfFolder)
{
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, pdfFolder);
    PrintRun run;
    // Waits for the dialog: a box the press meets first (the main window's close, say) runs
    // its own wait before the dialog opens.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        frmSetPrinter *dialog = frmSetPrinter::loaded();
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        run.caption = dialog->windowTitle();
        run.mode = dialog->job.giPrintMode;
        run.screenEnabled = screen->isEnabled();
        run.paletteVisible = frmInputPattern::loaded() && frmInputPattern::loaded()->isVisible();
        PromptSeam::queueAnswer(mbrOk);
        QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
        // A print the clerk called off leaves the dialog open: closed as the clerk closes it.
        if (frmSetPrinter::loaded() == dialog && dialog->isVisible())
            QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
    });
    poll.start(0);
    QTest::mouseClick(button, Qt::LeftButton);
    poll.stop();
    const QStringList written = Printers::writtenForTest();
    Printers::restorePlatform();
    if (!written.isEmpty())
        run.pages = pdfPageCount(readWholeFile(written.back()));
    return run;
}

// The dialog of the job opened with the screen disabled and the palette hidden; afterwards the
// screen enabled and the palette shown again.
inline void expectPrintedBehindPalette(const PrintRun &run, const QWidget *screen, const QString &stem, int mode, int pages)
{
    EXPECT_EQ(run.caption, QStringLiteral("印刷 - ") + stem);
    EXPECT_EQ(run.mode, mode);
    EXPECT_FALSE(run.screenEnabled);
    EXPECT_FALSE(run.paletteVisible);
    EXPECT_EQ(run.pages, pages);
    EXPECT_TRUE(screen->isEnabled());
    EXPECT_TRUE(frmInputPattern::loaded()->isVisible());
}
