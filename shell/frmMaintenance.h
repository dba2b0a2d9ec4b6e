#pragma once
// The service person's raw options editor: steps through the rows of tblOption in "Master.dat"
// and overwrites a row's item and value texts after a warning. It checks nothing itself.

#include "platform/Database.h"

#include <QDialog>
#include <memory>

class QLineEdit;
class QPushButton;
class Recordset;

class frmMaintenance : public QDialog {
    Q_OBJECT
public:
    explicit frmMaintenance(QWidget *owner);
    ~frmMaintenance() override;

    QLineEdit *txtItem;
    QLineEdit *txtItemValue;
    QPushButton *cmdBack;
    QPushButton *cmdNext;
    QPushButton *cmdSet;
    QPushButton *cmdReset;
    QPushButton *cmdExit;

private slots:
    void cmdBack_Click();
    void cmdNext_Click();
    void cmdSet_Click();

private:
    void showRow();

    Database mdbMaster;
    std::unique_ptr<Recordset> mrsOption;
};
