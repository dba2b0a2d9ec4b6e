/*
 * Builds a modal list of data-check findings and turns the operator's answer into a bool. The
 * caller fills the list with msbSetList and then calls mfnfGoBack, which runs the dialog until it
 * ends. The answer travels in mfGoBack, not in the dialog's result code: both button handlers set
 * the flag first and then call done.
 */
#include "devicedata/frmShowError.h"

#include "core/FormKeys.h"
#include "core/ModalPrompt.h"
#include "core/ScreenKit.h"
#include "platform/ListControls.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr int kTextColumnWidth = 352;
constexpr int kKindColumnWidth = 50;

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    b->setToolTip(tip);
    return b;
}

} // namespace

// CustomizeWindowHint drops the default window hints and only the title is asked back, so the
// title bar has no close box and the ways out are the buttons and Esc.
frmShowError::frmShowError(QWidget *owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("frmShowError"));
    setWindowTitle(QStringLiteral("エラー一覧"));

    lblHint = named(new QLabel(QStringLiteral("以下のエラーが見つかりました。\r\n"
                                        "エラーの種類に警告がある場合は警告エラーを解決するまで装置用データは作成できません。"),
                         this), "lblHint");

    lvwError = named(new ListView(this), "lvwError");
    lvwError->setRootIsDecorated(false);
    lvwError->setHeaderLabels({QStringLiteral("エラー情報"), QStringLiteral("種類")});
    lvwError->setColumnWidth(0, kTextColumnWidth);
    lvwError->setColumnWidth(1, kKindColumnWidth);
    // A header emits sectionClicked only while its sections are clickable, and the sorting hangs
    // on that signal.
    lvwError->header()->setSectionsClickable(true);
    // 352 + 50 + 24 = 426 pixels, so both columns fit with some room beside them.
    lvwError->setMinimumWidth(kTextColumnWidth + kKindColumnWidth + 24);

    // Made in the order they stand, so Tab reaches 次へ before 戻る.
    cmdNext = button(this, "cmdNext", QStringLiteral("次へ"), QStringLiteral("装置用データの作成を続けます。"));
    cmdBack = button(this, "cmdBack", QStringLiteral("戻る"), QStringLiteral("メニュー画面に戻ります。"));
    setFormButtons(this, cmdNext, cmdBack);
    cmdPrint = button(this, "cmdPrint", QStringLiteral("印刷"), QStringLiteral("エラー一覧を印刷します。"));
    cmdHelp = button(this, "cmdHelp", QStringLiteral("ヘルプ"), QString());
    cmdPrint->hide();
    cmdHelp->hide();

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdHelp);
    buttons->addStretch();
    buttons->addWidget(cmdNext);
    buttons->addWidget(cmdBack);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblHint);
    layout->addWidget(lvwError);
    layout->addLayout(buttons);
    setLayoutFormSize(this, 7890, 4320);

    connect(cmdBack, &QPushButton::clicked, this, &frmShowError::cmdBack_Click);
    connect(cmdNext, &QPushButton::clicked, this, &frmShowError::cmdNext_Click);
    connect(lvwError->header(), &QHeaderView::sectionClicked, this, &frmShowError::lvwError_ColumnClick);
}

void frmShowError::msbSetList(const DataCheckResult &check, const QString &callerCaption)
{
    lvwError->clear();
    cmdBack->setToolTip(callerCaption + QStringLiteral("画面に戻ります。"));
    const QIcon warningIcon = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    const QIcon cautionIcon = style()->standardIcon(QStyle::SP_MessageBoxInformation);
    for (const DataCheckLine &line : check.lines) {
        // Naming the list as parent appends the row and gives the list ownership, so the clear
        // above also frees the rows of an earlier call.
        auto *item = new QTreeWidgetItem(lvwError, {line.text, gfnsDataCheckKindText(line.warning)});
        item->setIcon(0, line.warning ? warningIcon : cautionIcon);
    }
    cmdNext->setEnabled(!check.hasWarning());
}

bool frmShowError::mfnfGoBack()
{
    // Set again on each showing: an earlier 次へ leaves the flag false, and a prompt that ends
    // without a handler must count as going back.
    mfGoBack = true;
    gsbRunModalPrompt(*this, QStringLiteral("errorlist"));
    return mfGoBack;
}

void frmShowError::cmdBack_Click()
{
    mfGoBack = true;
    done(QDialog::Rejected);
}

void frmShowError::cmdNext_Click()
{
    mfGoBack = false;
    done(QDialog::Accepted);
}

// Esc arrives here. cmdBack_Click ends with done, not reject, so the two do not call each other in
// a loop.
void frmShowError::reject() { cmdBack_Click(); }

void frmShowError::lvwError_ColumnClick(int column) { mSort.columnClick(*lvwError, column); }
