#pragma once
// The version box: program title, edition, version and our copyright and disclaimer.

#include <QDialog>

class QLabel;
class QPushButton;

class frmAbout : public QDialog {
    Q_OBJECT
public:
    explicit frmAbout(QWidget *owner);

    QLabel *lblTitle;
    QLabel *lblMode;
    QLabel *lblVersion;
    QLabel *lblDescription;
    QLabel *lblDisclaimer;
    QPushButton *cmdOK;

    // How many parts of the version the label shows: 2, or 3 after a double click.
    int miVersionParts = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showVersion();
};
