#pragma once
// The warning list "エラー一覧" of the data check: one line per finding with its kind, "警告"
// (the operator can only go back) or "注意" (the operator may go on with 次へ).

#include "devicedata/ListViewSort.h"
#include "devicedata/mdlDataCheck.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;

class frmShowError : public QDialog {
    Q_OBJECT
public:
    explicit frmShowError(QWidget *owner);

    // Empties the list and fills it with the findings; 次へ is disabled when one is a "警告".
    // 戻る's tooltip names the screen it returns to.
    void msbSetList(const DataCheckResult &check, const QString &callerCaption);

    // Shows the list modally over its owner; true when the operator went back (戻る, Esc, or
    // the list closed unanswered), false for 次へ.
    bool mfnfGoBack();

    QLabel *lblHint;
    QTreeWidget *lvwError;
    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdPrint;
    QPushButton *cmdHelp;

protected:
    void reject() override;

private slots:
    void cmdBack_Click();
    void cmdNext_Click();
    void lvwError_ColumnClick(int column);

private:
    bool mfGoBack = true;
    ListViewSort mSort;
};
