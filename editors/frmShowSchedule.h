#pragma once
// The schedule view "年間スケジュール表": four consecutive months of the open project's
// calendar side by side, read-only, each with its count of broadcast days and its on-air time.
// Opened from the main menu as a child window; closing it brings the menu back.

#include "core/SingleInstance.h"
#include "platform/Database.h"

#include <QDate>
#include <QWidget>
#include <array>
#include <functional>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class SpreadGrid;

class frmShowSchedule : public QWidget, public SingleInstance<frmShowSchedule> {
    Q_OBJECT
public:
    // The one view, opened in the main window's work area on the months around today; null,
    // and the screen closed, when it cannot be loaded.
    static frmShowSchedule *openFromMenu();

    // clock gives the date the view opens on.
    explicit frmShowSchedule(std::function<QDate()> clock = &QDate::currentDate);
    // Closing destroys the view, which closes its database.
    ~frmShowSchedule() override;

    // Shows the screen centred in the main window and draws the months around today. False
    // when the project cannot be opened (told by its cause and the file).
    bool Form_Load();

    QComboBox *cboYear;
    QComboBox *cboMonth;
    std::array<SpreadGrid *, 4> sstMonth{};
    std::array<QLabel *, 3> lblYearMonth{};   // titles of the second to fourth month
    std::array<SpreadGrid *, 4> sstTotal{};
    std::array<SpreadGrid *, 2> sstDay{};     // day numbers at the left and right edges
    QGroupBox *fraShowItem;
    QLabel *lblBase;
    QLabel *lblSyukujitu;
    QLabel *lblHoliday;
    QLabel *lblYear;
    QFrame *picLoadMessage;
    QLabel *lblLoadMessage;
    QPushButton *cmdBeforeMonth;
    QPushButton *cmdNextMonth;
    QPushButton *cmdPrint;
    QPushButton *cmdBack;
    QPushButton *cmdHelp;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void cboMonth_Click();
    void cboYear_Click();
    void cmdNextMonth_Click();
    void cmdBeforeMonth_Click();
    void cmdBack_Click();

private:
    void buildControls();
    void sbShowSchedule();
    void sbStepMonths(bool forward);
    // Selects an entry as the program does: the list's handler runs once, as for the operator.
    void selectYear(int index);
    void selectMonth(int index);
    void enableControls(bool enabled);

    std::function<QDate()> m_clock;
    Database gdbSchedule;
    int miShowMonth = 0;
    int miShowYear = 0;
    int miLastYear = 0;
};
