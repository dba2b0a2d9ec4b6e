#pragma once
// The day-pattern selection list: the print dialog's "参照" shows it to pick the patterns whose
// content pages are printed. A fresh list each time, modal over the dialog.

#include <QDialog>
#include <QString>
#include <array>

class QLabel;
class QPushButton;
class SpreadGrid;

class frmSelDayPattern : public QDialog {
    Q_OBJECT
public:
    // Lists the day patterns of the project database at `databasePath`.
    explicit frmSelDayPattern(const QString &databasePath, QWidget *parent = nullptr);

    // Shows the list with the flagged patterns selected (pattern 1 when none is flagged) and
    // returns the chosen numbers rising, joined by ","; "" when nothing was chosen, "Cancel"
    // when the operator cancelled or closed the list. Pattern 0 is never offered.
    QString mfnsGetSelPattern(const std::array<bool, 100> &fSelPattern);

    SpreadGrid *sstDayPattern;
    QLabel *lblHint;
    QPushButton *cmdOK;
    QPushButton *cmdCancel;

private:
    void cmdOK_Click();

    QString mResult = QStringLiteral("Cancel");
};
