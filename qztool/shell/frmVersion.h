#pragma once
// The adapter tool's version box: program name, version (short form, or long form after a
// double click on it) and a notice line. OK, Enter and Esc close it and unlock the
// notification-area menu.

#include "core/SingleInstance.h"

#include <QDialog>

class QLabel;
class QPushButton;

// The tool's version text: "1.00" for kind 2, "1.00.000" (revision in three digits) for 3.
QString gfnsQzVersionText(int kind);

class frmVersion : public QDialog, public SingleInstance<frmVersion> {
    Q_OBJECT
public:
    frmVersion();

    QLabel *imgIcon;
    QLabel *lblAppName;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QPushButton *cmdOK;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void reject() override;

private slots:
    void cmdOK_Click();

private:
    void showVersion();
    int miVersionKind = 2;
};
