#pragma once
// The pattern palette: a small floating window, on top of every other, from which the operator
// picks the day pattern (and optionally a comment) that clicks on calendar cells register, or
// switches to deleting entries. It writes no table: it publishes its choice in giPaletteMode,
// giPalettePattern and gsPaletteComment, which the calendar editors read when cells are painted.
//
// One instance serves the special-day calendar that loads it and, while they are open, the
// base, national-holiday and yearly-holiday editors; it docks beside the screen it serves and
// refuses to be closed by the operator.
//
// Calling order: the calendar sets ScheduleMode (4, or 5 for the live calendar), FormTop and
// FormLeft, then calls Form_Load; an editor calls msbFormIni with its mode and itself when it
// loads and msbFormIni(4) when it unloads; the calendar calls Unload when it closes.

#include "core/SingleInstance.h"
#include "schedule/mdlPalette.h"

#include <QCursor>
#include <QPoint>
#include <QWidget>
#include <array>
#include <vector>

class CommentPickList;
class Database;
class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class SpreadGrid;

// What the palette touches of a screen it serves.
struct PaletteHost {
    QWidget *form = nullptr;                // the palette docks against its right edge
    std::vector<QWidget *> paintAreas;      // take the pointer of the palette's mode
    std::vector<QWidget *> zoomLabels;      // a calendar's zoom labels
};

class frmInputPattern : public QWidget, public SingleInstance<frmInputPattern> {
    Q_OBJECT
public:
    // The single instance is created on first use (load); Unload closes and destroys it
    // (never refused).
    static void Unload();

    // Write-only settings made before Form_Load. Top and left are twips in the main window's
    // client area (the calendar's top, and its left plus its width).
    void setScheduleMode(int mode) { miScheduleMode = mode; }
    void setFormTop(int twips);
    void setFormLeft(int twips);

    // Builds the list from the project database, docks beside the calendar and shows the
    // palette in register mode with the first row's pattern taken.
    void Form_Load(Database &gdbSchedule, const PaletteHost &calendar);

    // Re-targets the palette: modes 1-3 serve the editor given, 4 and 5 the calendar.
    void msbFormIni(int iScheduleMode, const PaletteHost &editor = {});
    // Docks the palette beside the screen it serves, inside the screen; `shownAt` is where it
    // stood, remembered for the calendar modes.
    void msbFormMove(QPoint shownAt);
    // Applies an input mode (palRegister or palDelete); also the mode buttons' handler.
    void optMode_Click(int index);

    int miScheduleMode = 0;

    QLabel *lblMode;
    QPushButton *optMode_0;   // "削除"
    QPushButton *optMode_1;   // "登録"
    QCheckBox *chkComment;
    QLabel *lblPatternNo;
    QComboBox *cboComment1;
    QListWidget *lstComment2;
    SpreadGrid *sstDayPattern;
    std::array<QCursor, kPointerImageCount> ilsMouseIcon;   // image n is element n - 1

    // The pointer of image n (1-based).
    const QCursor &pointerImage(int n) const { return ilsMouseIcon.at(n - 1); }

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class SingleInstance<frmInputPattern>;
    frmInputPattern();
    ~frmInputPattern() override;

    const PaletteHost &servedHost() const;
    QPoint clientToScreen(QPoint twips) const;
    void setTopMost(bool on);
    void takeSelectedPattern();
    void sstDayPattern_Release();
    void refreshComment();

    CommentPickList *mComments;
    PaletteHost mCalendar;
    PaletteHost mEditor;
    QPoint mRemembered;           // screen position for the calendar modes
    int miLastPatternRow = 1;
    bool mfUnloading = false;
};
