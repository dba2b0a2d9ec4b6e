#pragma once
// A screen's print button pressed as a clerk uses it: in the print dialog it opens, ﾌﾟﾚﾋﾞｭｰ where
// it shows (in debug mode; the next page turned where there is one, then 閉じる), then 印刷 into
// a PDF of the test's printer, its end message answered; a dialog the print leaves open is closed
// by its 戻る.
// Each window is driven once it is the one in front: a box a fault brings first runs its own
// wait before it. Works for either program's print dialog.

#include "platform/MsgBoxCodes.h"
#include "platform/Printers.h"
#include "platform/PromptSeam.h"
#include "printing/frmPrintPreview.h"

#include <QApplication>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

namespace printdetail {
// Runs `drive` once `front` gives the window in front, while `press` runs.
inline void whenInFront(const std::function<QWidget *()> &front, const std::function<void(QWidget *)> &drive,
                        const std::function<void()> &press)
{
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget *window = front();
        if (!window || !window->isVisible() || QApplication::activeModalWidget() != window)
            return;
        poll.stop();
        drive(window);
    });
    poll.start(0);
    press();
    poll.stop();
}
} // namespace printdetail

// The print preview, where the dialog shows its button: its next page turned where there is one,
// then 閉じる.
template <class Dialog>
void previewPages(const QPointer<Dialog> &dialog)
{
    if (!dialog || !dialog->cmdPreview->isVisible())
        return;
    const auto preview = [] { return static_cast<QWidget *>(qobject_cast<frmPrintPreview *>(QApplication::activeModalWidget())); };
    printdetail::whenInFront(preview,
                             [](QWidget *shown) {
                                 QPointer<frmPrintPreview> page = static_cast<frmPrintPreview *>(shown);
                                 if (page->cmdPageNext->isEnabled())
                                     QTest::mouseClick(page->cmdPageNext, Qt::LeftButton);
                                 if (page)
                                     QTest::mouseClick(page->cmdBack, Qt::LeftButton);
                             },
                             [&] { QTest::mouseClick(dialog->cmdPreview, Qt::LeftButton); });
}

template <class Dialog>
void printThroughPreview(QPushButton *button, const QString &pdfFolder)
{
    Printers::replaceForTest({{QStringLiteral("Office"), QString()}}, pdfFolder);
    printdetail::whenInFront([] { return static_cast<QWidget *>(Dialog::loaded()); },
                             [](QWidget *window) {
                                 QPointer<Dialog> dialog = static_cast<Dialog *>(window);
                                 previewPages(dialog);
                                 if (!dialog)
                                     return;
                                 PromptSeam::queueAnswer(mbrOk); // printed
                                 QTest::mouseClick(dialog->cmdPrint, Qt::LeftButton);
                                 if (dialog && dialog->isVisible())
                                     QTest::mouseClick(dialog->cmdBack, Qt::LeftButton);
                             },
                             [button] { QTest::mouseClick(button, Qt::LeftButton); });
    Printers::restorePlatform();
}
