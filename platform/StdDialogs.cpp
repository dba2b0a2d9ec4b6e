#include "platform/StdDialogs.h"

#include "platform/PromptSeam.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <optional>

namespace StdDialogs {
namespace {
QMessageBox::Icon boxIcon(int iMsgIcon)
{
    switch (iMsgIcon) {
    case mbiCritical: return QMessageBox::Critical;
    case mbiQuestion: return QMessageBox::Question;
    case mbiExclamation: return QMessageBox::Warning;
    case mbiInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton standardButton(int result)
{
    switch (result) {
    case mbrOk: return QMessageBox::Ok;
    case mbrCancel: return QMessageBox::Cancel;
    case mbrAbort: return QMessageBox::Abort;
    case mbrRetry: return QMessageBox::Retry;
    case mbrIgnore: return QMessageBox::Ignore;
    case mbrYes: return QMessageBox::Yes;
    default: return QMessageBox::No;
    }
}

DialogRunner runner;

// The standard box with the desktop's rule for Esc and the close request: a set without a
// cancel button (Yes/No, Abort/Retry/Ignore) keeps the box open, where Qt's box would take its
// No or Abort for one. The program's own close goes through.
class StandardBox : public QMessageBox {
public:
    StandardBox(int iMsgIcon, const QString &title, const QString &text, int cancel)
        : QMessageBox(boxIcon(iMsgIcon), title, text, QMessageBox::NoButton, QApplication::activeWindow()), m_cancel(cancel)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (!m_cancel && event->matches(QKeySequence::Cancel))
            return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent *event) override
    {
        if (!m_cancel && event->spontaneous()) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }

private:
    int m_cancel;
};

// Asks the seam. A scripted answer comes back as the text; outside scripted mode, or where the
// test drives the real dialog (`drive` is then set), nothing.
std::optional<QString> scriptedPath(const QString &kind, const QString &title, const QString &proposed,
                                    const QString &filter, PromptSeam::Interaction &drive)
{
    PromptSeam::Prompt prompt{kind, title};
    prompt.proposed = proposed;
    prompt.filter = filter;
    PromptSeam::Reply reply = PromptSeam::reply(prompt, QString());
    if (!reply.scripted || reply.interaction) {
        drive = std::move(reply.interaction);
        return std::nullopt;
    }
    return reply.value.toString();
}

// The window a file or folder dialog stands over: the widget that asked when it is on screen
// (or the nearest of its parents that is), else the window in front. A screen that asks while
// it loads is not on screen yet, and a dialog centred on it would open in the desktop's corner.
QWidget *ownerOf(QWidget *asking)
{
    for (QWidget *widget = asking; widget; widget = widget->parentWidget())
        if (widget->isVisible())
            return widget;
    return QApplication::activeWindow();
}

// The path the operator chose in the dialog; empty when cancelled.
QString chosenPath(QFileDialog &dialog, const PromptSeam::Interaction &drive)
{
    if (runDialog(dialog, drive) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}
} // namespace

int messageBoxWindow(const QString &text, int iMsgIcon, int iButtons, int iDefButton, const QString &title,
                     const PromptSeam::Interaction &drive)
{
    const std::vector<int> set = msgButtonSet(iButtons);
    const int focus = msgFocusButton(iButtons, iDefButton);
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    StandardBox box(iMsgIcon, title.isEmpty() ? QGuiApplication::applicationDisplayName() : title, shown,
                    msgCancelButton(iButtons));
    for (int result : set)
        box.addButton(standardButton(result))->setObjectName(QStringLiteral("cmdResult_%1").arg(result));
    box.setDefaultButton(standardButton(focus));
    if (const int cancel = msgCancelButton(iButtons))
        box.setEscapeButton(standardButton(cancel));
    runDialog(box, drive);
    const QAbstractButton *pressed = box.clickedButton();
    for (int result : set)
        if (pressed && pressed == box.button(standardButton(result)))
            return result;
    return mbrNone;
}

QString openFile(QWidget *parent, const QString &title, const QString &folder, const QString &filter)
{
    PromptSeam::Interaction drive;
    if (const auto scripted = scriptedPath(QStringLiteral("openfile"), title, folder, filter, drive))
        return *scripted;
    QFileDialog dialog(ownerOf(parent), title, folder, filter);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Qt's own dialog matches the entries' patterns in any letter case, as the files' names
    // were matched where the unit's and the project's files come from.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    return chosenPath(dialog, drive);
}

QString saveFile(QWidget *parent, const QString &title, const QString &fileName, const QString &filter)
{
    PromptSeam::Interaction drive;
    if (const auto scripted = scriptedPath(QStringLiteral("savefile"), title, fileName, filter, drive))
        return *scripted;
    QFileDialog dialog(ownerOf(parent), title, fileName, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    return chosenPath(dialog, drive);
}

QString pickFolder(QWidget *parent, const QString &title, const QString &initial, bool allowNewFolder)
{
    PromptSeam::Interaction drive;
    if (const auto scripted = scriptedPath(QStringLiteral("folder"), title, initial, {}, drive))
        return *scripted;
    QFileDialog dialog(ownerOf(parent), title, initial);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Without the new-folder button the picker only chooses among folders that exist.
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolder);
    return chosenPath(dialog, drive);
}

bool printerSetup(QWidget *parent, QPrinter *printer, const QString &name)
{
    const QVariant scripted = PromptSeam::answer({QStringLiteral("printer"), name}, false);
    if (PromptSeam::isScripted())
        return scripted.toBool();
    QPageSetupDialog dialog(printer, parent);
    return runDialog(dialog) == QDialog::Accepted;
}

int runDialog(QDialog &dialog, const PromptSeam::Interaction &drive, const char *where)
{
    if (drive) {
        QPointer<QDialog> self(&dialog);
        QTimer::singleShot(0, &dialog, [self, drive] {
            drive(self);
            if (self && self->isVisible())
                self->done(QDialog::Rejected);
        });
    }
    return runner ? runner(dialog, where) : dialog.exec();
}

void setDialogRunner(DialogRunner run) { runner = std::move(run); }

} // namespace StdDialogs
