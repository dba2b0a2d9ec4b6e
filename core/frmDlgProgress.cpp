#include "core/frmDlgProgress.h"

#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/mdlWindow.h"

#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {
QLabel *counterLabel(const QString &name, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    QFont font(QStringLiteral("ＭＳ ゴシック"));
    font.setPointSize(9);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}
} // namespace

frmDlgProgress::frmDlgProgress()
    : QDialog(mainWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmDlgProgress"));
    setWindowTitle(QStringLiteral("処理中です"));
    setAttribute(Qt::WA_DeleteOnClose, false);

    lblWorking = named(new QLabel(this), "lblWorking");
    QFont bold(QStringLiteral("ＭＳ Ｐゴシック"));
    bold.setPointSizeF(11.25);
    bold.setBold(true);
    lblWorking->setFont(bold);
    lblWorking->setAlignment(Qt::AlignCenter);

    pgbWorking = named(new QProgressBar(this), "pgbWorking");
    pgbWorking->setTextVisible(false);
    pgbWorking->setRange(0, 100);
    pgbWorking->setValue(0);

    cmdCancel = named(new QPushButton(QStringLiteral("中止"), this), "cmdCancel");
    connect(cmdCancel, &QPushButton::clicked, this, &frmDlgProgress::cmdCancel_Click);

    lblSeq = counterLabel(QStringLiteral("lblSeq"), this);
    lblValue = counterLabel(QStringLiteral("lblValue"), this);
    lblMax = counterLabel(QStringLiteral("lblMax"), this);

    auto *grid = new QGridLayout(this);
    grid->addWidget(lblWorking, 0, 0, 1, 3);
    grid->addWidget(pgbWorking, 1, 0, 1, 3);
    grid->addWidget(lblSeq, 2, 0);
    grid->addWidget(lblValue, 2, 1);
    grid->addWidget(lblMax, 2, 2);
    grid->addWidget(cmdCancel, 3, 1);
    // A fixed size, so the dialog stays centred whatever text the steps show.
    setFixedSize(360, sizeHint().height());
    centreInMainWindow(this);
    // Hidden, the dialog would leave its screen locked with no 中止 to press.
    gfnlSystemMenuItem(this, SystemMenuItem::Close, false);
}

// A close request would hide the dialog; here only 中止 stops the work.
void frmDlgProgress::reject() {}

void frmDlgProgress::cmdCancel_Click() { mfCancel = true; }

bool frmDlgProgress::mfnfWorking(int iWorkingRate, const QString &sWorkingMsg)
{
    const bool shown = loaded();
    // A screen unloaded by the events takes no further step of its work, whatever its dialog.
    yieldToEvents();
    frmDlgProgress *dialog = loaded();
    if (!dialog)
        return shown;
    if (!sWorkingMsg.isEmpty())
        dialog->lblWorking->setText(sWorkingMsg);
    dialog->pgbWorking->setValue(iWorkingRate);
    yieldToEvents();
    return loaded() ? loaded()->mfCancel : true;
}
