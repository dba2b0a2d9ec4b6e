/*
 * Shows a modal list of the day patterns 0 to 99 and turns the rows the operator selects into
 * comma-separated text. The constructor numbers the rows and fills the grid from the project
 * database, whose object is gone again before the list appears. mfnsGetSelPattern then preselects
 * rows, waits for the dialog to end and returns mResult. Only cmdOK_Click writes mResult, so
 * leaving the list in another way returns its initial "Cancel".
 */
#include "printing/frmSelDayPattern.h"

#include "core/FormKeys.h"
#include "core/ModalWait.h"
#include "core/ScreenFocus.h"
#include "core/ScreenKit.h"
#include "core/mdlSub.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/mdlUsage.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kPatternRows = 100; // row p + 1 for pattern p
}

frmSelDayPattern::frmSelDayPattern(const QString &databasePath, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSelDayPattern"));
    setWindowTitle(QStringLiteral("日課パターン一覧表"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFormSize(this, 4560, 7080);

    sstDayPattern = named(new SpreadGrid(this), "sstDayPattern", Twips::toPixels({120, 120, 4320, 5400}));
    sstDayPattern->setToolTip(QStringLiteral("印刷する日課パターン番号を選択してください。"));
    sstDayPattern->setMaxCols(2);
    sstDayPattern->setMaxRows(kPatternRows);
    sstDayPattern->SetText(1, 0, QStringLiteral("No."));
    sstDayPattern->SetText(2, 0, QStringLiteral("日課パターン名"));
    sstDayPattern->verticalHeader()->setVisible(false);
    sstDayPattern->setColWidth(1, 40);
    sstDayPattern->setColWidth(2, 220);
    fillGridWidth(sstDayPattern, 2);
    sstDayPattern->setOperationMode(SpreadGrid::OpExtendedSelect);
    for (int pattern = 0; pattern < kPatternRows; ++pattern)
        sstDayPattern->SetText(1, pattern + 1, QString::number(pattern));
    {
        Database project;
        gsbOpenDatabase(project, databasePath);
        gsbFillPatternGrid(project, sstDayPattern, true, false);
    }

    lblHint = named(new QLabel(QStringLiteral("※[Ctrl]キーを押しながら日課パターン番号をクリックすると、複数選択することができます。"), this),
                    "lblHint", Twips::toPixels({120, 5580, 4320, 600}));
    lblHint->setWordWrap(true);
    cmdOK = named(new QPushButton(QStringLiteral("OK"), this), "cmdOK", Twips::toPixels({1680, 6360, 1320, 480}));
    cmdCancel = named(new QPushButton(QStringLiteral("ｷｬﾝｾﾙ"), this), "cmdCancel", Twips::toPixels({3120, 6360, 1320, 480}));
    setFormButtons(this, cmdOK, cmdCancel);
    connectGuarded(cmdOK, &QPushButton::clicked, this, &frmSelDayPattern::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &QDialog::reject);
}

QString frmSelDayPattern::mfnsGetSelPattern(const std::array<bool, 100> &fSelPattern)
{
    bool any = false;
    for (int pattern = 0; pattern < kPatternRows; ++pattern) {
        sstDayPattern->setSelModeSelected(pattern + 1, fSelPattern[pattern]);
        any = any || fSelPattern[pattern];
    }
    // The row of pattern 0 is hidden rather than removed, so the offset of one between row and
    // number holds for the rest. It is also deselected, because a flag for pattern 0 may just have
    // selected it.
    sstDayPattern->setRowHiddenAt(1, true);
    sstDayPattern->setSelModeSelected(1, false);
    if (!any)
        sstDayPattern->setSelModeSelected(2, true);
    focusWhenShown(this);
    gsbRunModalWait(*this);
    return mResult;
}

void frmSelDayPattern::cmdOK_Click()
{
    QStringList numbers;
    // Row 1 is pattern 0 and is passed over. Selected rows 2 and 4 give "1,3"; no selected row
    // gives an empty string, which the caller can tell from "Cancel".
    for (int row : sstDayPattern->SelectedRows())
        if (row > 1)
            numbers << QString::number(row - 1);
    mResult = numbers.join(QLatin1Char(','));
    accept();
}
