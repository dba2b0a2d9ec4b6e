#pragma once

#include "core/SingleInstance.h"
// The chime and message register: for each chime channel 1-31 and message channel 1-99 its
// name, the label the unit displays and, for a chime, how many times it sounds. A child window
// of the main window, opened from the main menu's first button; the main menu comes back when
// it closes.
//
// The shown tab decides the table, grid, channel range and preset table every action uses; the
// channel box drives the rest: each change loads the channel's row into the entry controls,
// and register and delete act on the channel in the box. The grids are read-only pictures of
// the tables, updated in place by each write; only the clear-all refills a grid.

#include <QWidget>
#include <array>

class CommentPickList;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SpreadGrid;

class frmSetMessage : public QWidget, public SingleInstance<frmSetMessage> {
    Q_OBJECT
public:
    // The main menu's opener: shows the screen as a child window and loads it.
    static frmSetMessage *openFromMenu();

    frmSetMessage();
    ~frmSetMessage() override;

    QTabWidget *tabSource;
    std::array<SpreadGrid *, 2> sstSource;   // 0 chimes (rows 1-31), 1 messages (rows 1-99)
    QGroupBox *fraSet;
    QLabel *lblCh;
    QLineEdit *txtCh;
    QSpinBox *updCh;
    QLineEdit *txtExt;
    QLabel *lblComment1;
    QComboBox *cboComment1;
    QListWidget *lstComment2;
    QLabel *lblCommentQvr;
    QLineEdit *txtCommentQvr;
    QLabel *lblChmRepeat;
    QLineEdit *txtChmRepeat;
    QSpinBox *updChmRepeat;
    QPushButton *cmdDelete;
    QPushButton *cmdSet;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void Form_Load();
    void tabSource_Click(int tab);
    void txtCh_Change();
    void txtChmRepeat_Change();
    void sstSource_Release(int index, bool mouse);
    void cmdSet_Click();
    void cmdDelete_Click();
    void cmdDelete_ClearAll();
    void cmdBack_Click();
    void cmdPrint_Click();

private:
    bool onChimeTab() const;
    int lastChannel() const;
    int channel() const;
    SpreadGrid *shownGrid() const;
    void fillGrid(int tab);
    void loadChannel(int channel);
    QWidget *nextOnEnter(QObject *from) const;

    CommentPickList *mComments;
    int miLoadedRepeat = 1;   // the repeat loaded with the current chime
};
