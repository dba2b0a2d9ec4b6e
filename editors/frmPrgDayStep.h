#pragma once
// The day-pattern step editor: the content of one day pattern of the open project, edited
// offline. Its fixed-time steps and, in the general edition, its BGM periods and interval
// broadcast are stored by the day-pattern engine as each button is pressed; the screen keeps
// the pattern's row of tblDayPattern (name, unit label, content flag, total minutes) and
// commits it when the operator goes back.
//
// Opened only from the day-pattern list, which loads it once, hides it between showings and
// unloads it when the list itself closes. While it shows, the list is hidden and disabled;
// going back restores the list with its grid refilled.

#include "core/SingleInstance.h"
#include "editors/DayStepLayout.h"
#include "platform/Database.h"

#include <QWidget>
#include <array>
#include <memory>

class CommentPickList;
class DayStepView;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QSpinBox;
class QTabWidget;
class SpreadGrid;
class TimeChartView;

class frmPrgDayStep : public QWidget, public SingleInstance<frmPrgDayStep>, public DayStepLayout {
    Q_OBJECT
public:
    // The editor, loaded on first use and placed (hidden) in the work area; null when it
    // could not be loaded (reported).
    static frmPrgDayStep *instance();

    ~frmPrgDayStep() override;

    // Loads the pattern chosen in the day-pattern list.
    void msbInitialize();
    DayStepView &view() { return *mView; }

    // the controls of the shared step-editor layout, and the buttons
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QPushButton *cmdHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cmdBack_Click();
    void cmdPrint_Click();

private:
    friend class SingleInstance<frmPrgDayStep>;
    frmPrgDayStep();
    void buildHeader();
    void buildButtons();
    void Form_Load();
    void sbSavePatternHeader();
    void placeCommentList(int index);

    std::unique_ptr<DayStepView> mView;
    std::array<CommentPickList *, 3> mComments{};
    Database mProject;          // the project database, open while a pattern is edited
    bool mfNameEdited = false;  // name or unit label changed since loaded or committed
};
