#pragma once
// The national holiday editor "祝日スケジュール": the project's list of national holidays with
// their three day patterns (the holiday, its substitute holiday, its date on a Sunday). In view
// mode the operator paints the pattern cells with the pattern palette; in edit mode (the toggle
// "祝日の編集　　＞") the palette goes away and the entry frame "登録" adds, changes and deletes
// holidays, and reads or saves the defaults kept in "Master.dat".

#include "core/SingleInstance.h"
#include "editors/CalendarEditor.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;

class frmPrgSyukujitu : public CalendarEditor, public SingleInstance<frmPrgSyukujitu> {
    Q_OBJECT
public:
    frmPrgSyukujitu();

    // Opens the editor in front of the annual screen (its second editor button).
    static void open();

    QWidget *picSyukujitu;
    SpreadGrid *sstSyukujitu;   // 25 rows; columns: date, name, the three patterns, month, code
    QLabel *lblHint;
    QCheckBox *chkEditSyukujitu;
    QPushButton *cmdHelp;
    QLabel *lblSyukujituNo;     // the row chosen in edit mode (shown in debug mode)

    QGroupBox *fmeSet;
    QLabel *lblComment;
    QLineEdit *txtComment;
    QLineEdit *txtMonth;
    QSpinBox *updMonth;
    std::array<QRadioButton *, 2> optSyukujitu{};   // 0 "固定日", 1 "変動日"
    QLineEdit *txtDay;
    QSpinBox *updDay;
    QComboBox *cboWeekNo;
    QComboBox *cboWeek;
    QPushButton *cmdDelete;
    QPushButton *cmdSet;
    QPushButton *cmdSaveMaster;
    QPushButton *cmdReadMaster;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private slots:
    void Form_Load();
    void Form_Unload();
    void chkEditSyukujitu_Click();
    void cmdBack_Click();
    void cmdHelp_Click();
    void cmdSet_Click();
    void cmdDelete_Click();
    void cmdReadMaster_Click();
    void cmdSaveMaster_Click();
    void optSyukujitu_Click();
    void txtComment_Change();
    void txtMonth_Change();
    void txtDay_Change();

private:
    friend class CalendarEditor;

    void gridClick(SpreadGrid *grid, int col, int row) override;
    void gridBlock(SpreadGrid *grid, int col1, int row1, int col2, int row2) override;
    int printMode() const override;
    // The palette stays hidden while the entry frame is in use.
    bool paletteAfterPrint() const override;
    void paintBlock(int col1, int row1, int col2, int row2);

    void sbReadSyukujitu();
    void sbSetSyukujituPattern(int month, int code, int mask, int pattern);
    void sbClearSyukujituPattern(int month, int code, int mask, int pattern);
    static std::uint32_t sbGetPatternColor(int pattern);
    void sbShowPatternCells(int row, int col1, int col2, const QString &text, std::uint32_t back);

    // Edit mode.
    void selectRow(int row, bool reload);
    void loadRow(int row);
    void setKind(int kind);   // 0 fixed day, 1 n-th weekday, -1 neither
    bool fnfSaveSyukujitu(int oldMonth, int oldCode, const QString &name, int month, int code);
    bool fnfDeleteSyukujitu(int month, int code);
    bool rowHoldsHoliday(int row) const;
    int rowCode(int row) const;
    void moveFocusOnEnter(QObject *from);

    bool mfEditMode = false;
    bool mfListChanged = false;
    bool mfPatternChanged = false;
    bool mfListMark = false;     // a save or deletion since edit mode began
    int miSelectedRow = 1;
    int miTagMonth = 0;          // the stored month and code of an equinox or citizens' row loaded
    int miTagCode = 0;
    bool mfUnloaded = false;
};
