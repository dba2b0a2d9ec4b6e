#pragma once

#include "core/SingleInstance.h"
// The day-pattern list: patterns 0-99 with their names, unit labels, whether they have content
// and their total on-air time. The operator names a pattern, copies a pattern with its whole
// content to another number, and deletes a pattern with or without its content. A child window
// of the main window, opened from the main menu's second button; the menu comes back when it
// closes.
//
// The pattern box drives the entry frame and the copy-source box the copy display; register,
// delete and copy act on the pattern in the pattern box. Each write updates its grid row in
// place; only the delete-all refills the grid.

#include <QWidget>
#include <cstdint>

class CommentPickList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class SpreadGrid;

class frmPrgDayPattern : public QWidget, public SingleInstance<frmPrgDayPattern> {
    Q_OBJECT
public:
    static frmPrgDayPattern *openFromMenu();

    frmPrgDayPattern();
    ~frmPrgDayPattern() override;

    SpreadGrid *sstDayPattern;   // row n + 1 shows pattern n
    QGroupBox *fraSet;
    QLineEdit *txtPatternNo;
    QSpinBox *updPatternNo;
    QComboBox *cboComment1;
    QListWidget *lstComment2;
    QLineEdit *txtCommentQvr;
    QPushButton *cmdDelete;
    QPushButton *cmdSet;
    QPushButton *cmdShowPrgStep;
    QGroupBox *fraCopy;
    QLineEdit *txtPatternNoCopy;
    QSpinBox *updPatternCopy;
    QLabel *lblComment1Copy;     // the source's name; its label in the "Tag" property
    QPushButton *cmdCopy;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;

public slots:
    // Load the pattern and the copy source; also run when the pattern content changed elsewhere.
    void txtPatternNo_Change();
    void txtPatternNoCopy_Change();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void sstDayPattern_Release();
    void cmdSet_Click();
    void cmdDelete_Click();
    void cmdDelete_DeleteAll();
    void cmdCopy_Click();
    void cmdPrint_Click();
    void cmdShowPrgStep_Click();
    void cmdBack_Click();

private:
    int pattern() const;
    void fillGrid();
    void colourNumber(int pattern, std::uint32_t colour);
    bool usedByCalendars(int pattern) const;
    void showPattern(int pattern);
    void moveOnFrom(int pattern);
    QWidget *nextOnEnter(QObject *from) const;

    CommentPickList *mComments;
};
