/*
 * Steps through the rows of tblOption in Master.dat one at a time and writes the edited item and
 * value back on request. The constructor opens the database and the recordset, which stay open
 * until the destructor. The recordset's current row ties the two text boxes to the table: showRow
 * copies that row into the boxes, and cmdSet_Click copies the boxes into whichever row is current.
 * The move buttons must therefore end on a real row, with the cursor and the boxes in step.
 */
#include "shell/frmMaintenance.h"

#include "core/FormKeys.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/mdlErrorReport.h"
#include "core/mdlSub.h"
#include "platform/Recordset.h"
#include "platform/StdDialogs.h"
#include "platform/SystemBeep.h"

#include <QDir>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
const QString itemField = QStringLiteral("fldOptionItem");
const QString valueField = QStringLiteral("fldOptionValue");

QPushButton *namedButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}
} // namespace

frmMaintenance::frmMaintenance(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmMaintenance"));
    setWindowTitle(QStringLiteral("QVR-X740設定メンテナンス画面"));
    txtItem = named(new QLineEdit(this), "txtItem");
    txtItemValue = named(new QLineEdit(this), "txtItemValue");
    cmdBack = namedButton(this, "cmdBack", QStringLiteral("前の項目へ"));
    cmdNext = namedButton(this, "cmdNext", QStringLiteral("次の項目へ"));
    cmdSet = namedButton(this, "cmdSet", QStringLiteral("登録"));
    cmdReset = namedButton(this, "cmdReset", QStringLiteral("全て初期値にする"));
    cmdReset->setEnabled(false);
    cmdExit = namedButton(this, "cmdExit", QStringLiteral("閉じる"));
    // Enter and Escape both close the window.
    setFormButtons(this, cmdExit, cmdExit);

    auto *layout = new QGridLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("項目："), this), 0, 0);
    layout->addWidget(txtItem, 0, 1, 1, 4);
    layout->addWidget(new QLabel(QStringLiteral("値："), this), 1, 0);
    layout->addWidget(txtItemValue, 1, 1, 1, 4);
    layout->addWidget(cmdBack, 2, 0);
    layout->addWidget(cmdNext, 2, 1);
    layout->addWidget(cmdSet, 2, 2);
    layout->addWidget(cmdReset, 2, 3);
    layout->addWidget(cmdExit, 2, 4);
    setLayoutFormSize(this, 7065, 1560);
    connectGuarded(cmdBack, &QPushButton::clicked, this, &frmMaintenance::cmdBack_Click);
    connectGuarded(cmdNext, &QPushButton::clicked, this, &frmMaintenance::cmdNext_Click);
    connectGuarded(cmdSet, &QPushButton::clicked, this, &frmMaintenance::cmdSet_Click);
    // Closing writes nothing, so text typed but not registered is dropped.
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::accept);

    // The order matters: the recordset is built on the open database, and showRow reads the
    // recordset.
    gsbOpenDatabase(mdbMaster, QDir(gState().gsAppPath).filePath(QStringLiteral("Master.dat")));
    mrsOption = std::make_unique<Recordset>(mdbMaster, QStringLiteral("tblOption"));
    showRow();
}

frmMaintenance::~frmMaintenance()
{
    // The recordset was built on mdbMaster, so it goes before the database closes.
    mrsOption.reset();
    gsbCloseDatabase(mdbMaster);
}

void frmMaintenance::showRow()
{
    // With no current row, as in an empty table, the boxes keep what they hold.
    if (mrsOption->bof() || mrsOption->eof())
        return;
    // A field without a value shows empty.
    txtItem->setText(mrsOption->value(itemField).toString());
    txtItemValue->setText(mrsOption->value(valueField).toString());
}

void frmMaintenance::cmdBack_Click()
{
    if (mrsOption->bof())
        return;
    mrsOption->movePrevious();
    // Stepping back from row 1 of 3 lands before the first row; moveFirst returns to row 1. The
    // boxes are not refilled, so typed text survives the beep.
    if (mrsOption->bof()) {
        mrsOption->moveFirst();
        SystemBeep::beep();
        return;
    }
    showRow();
}

void frmMaintenance::cmdNext_Click()
{
    if (mrsOption->eof())
        return;
    mrsOption->moveNext();
    // The mirror case: from row 3 of 3 the cursor passes the end and moveLast brings it back to
    // row 3.
    if (mrsOption->eof()) {
        mrsOption->moveLast();
        SystemBeep::beep();
        return;
    }
    showRow();
}

void frmMaintenance::cmdSet_Click()
{
    if (mrsOption->bof() || mrsOption->eof())
        return;
    // The second button, No, is the default; any answer but Yes leaves the row untouched.
    if (StdDialogs::messageBox(QStringLiteral("登録を変更すると、正常に動作しなくなることがあります。\r登録しますか？"),
                               mbiCritical, mbbYesNo, mbdSecond) != mbrYes)
        return;
    try {
        mrsOption->edit();
        // Both fields are written even if only one was changed, so editing the item text renames
        // the current row.
        mrsOption->setValue(itemField, txtItem->text());
        mrsOption->setValue(valueField, txtItemValue->text());
        mrsOption->update();
    } catch (const DbError &refused) {
        // The row stays as it was. The storage's refusal is told by its cause and the file; the
        // table's own (an item text another row already has) by its text.
        mrsOption->cancelUpdate();
        // std::current_exception needs the active handler, so this call must stay inside the
        // catch. The boxes keep the refused text for correction.
        if (!tellStorageTrouble(std::current_exception()))
            StdDialogs::messageBox(refused.description(), mbiExclamation, mbbOk);
    }
}
