#include "schedule/frmInputPattern.h"

#include "core/CommentPickList.h"
#include "core/FormLoaded.h"
#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/ScreenKit.h"
#include "core/ScreenLifetime.h"
#include "core/frmMsgBox.h"
#include "core/mdlDisplayText.h"
#include "core/mdlInput.h"
#include "core/mdlWheelScroll.h"
#include "core/mdlWindow.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/mdlUsage.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QScreen>

namespace {

constexpr int kWidth = 228;
constexpr int kPatternRows = 100;
constexpr int kNoPattern = 255;

// The pointers: an arrow with a badge that tells the mode at a glance.
QCursor drawPointer(const QString &badge, const QColor &colour)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPolygon arrow({{0, 0}, {0, 16}, {4, 12}, {7, 18}, {9, 17}, {6, 11}, {11, 11}});
    painter.setPen(Qt::black);
    painter.setBrush(Qt::white);
    painter.drawPolygon(arrow);
    painter.setBrush(colour);
    painter.drawRect(13, 13, 18, 18);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(13, 13, 18, 18), Qt::AlignCenter, badge);
    painter.end();
    return QCursor(pixmap, 0, 0);
}

std::array<QCursor, kPointerImageCount> pointerImages()
{
    return {drawPointer(QStringLiteral("×"), Qt::red),
            drawPointer(QStringLiteral("基"), QColor(0, 0, 160)),
            drawPointer(QStringLiteral("祝"), QColor(0, 128, 0)),
            drawPointer(QStringLiteral("休"), QColor(160, 80, 0)),
            drawPointer(QStringLiteral("特"), QColor(0, 96, 160)),
            drawPointer(QStringLiteral("＋"), Qt::darkGray),
            drawPointer(QStringLiteral("－"), Qt::darkGray)};
}

// The screen rectangle of a served screen's window frame; a screen inside the main window's
// child-window area is measured by its sub-window frame.
QRect screenFrame(QWidget *form)
{
    QWidget *frame = form;
    if (QWidget *parent = form->parentWidget(); parent && parent->inherits("QMdiSubWindow"))
        frame = parent;
    if (frame->isWindow())
        return frame->frameGeometry();
    return {frame->parentWidget()->mapToGlobal(frame->pos()), frame->size()};
}

bool designMarkerPresent()
{
    return QFile::exists(gState().gsAppPath + QStringLiteral("/frmMain.frm"));
}

} // namespace

void frmInputPattern::Unload()
{
    frmInputPattern *palette = loaded();
    if (!palette)
        return;
    palette->mfUnloading = true;
    palette->close();
    unload();
}

frmInputPattern::frmInputPattern()
    : QWidget(mainWindow(), Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      lblMode(new QLabel(QStringLiteral("モード"), this)),
      optMode_0(new QPushButton(QStringLiteral("削除"), this)),
      optMode_1(new QPushButton(QStringLiteral("登録"), this)),
      chkComment(new QCheckBox(QStringLiteral("コメントを記入する"), this)),
      lblPatternNo(new QLabel(this)),
      cboComment1(new QComboBox(this)),
      lstComment2(new QListWidget(this)),
      sstDayPattern(new SpreadGrid(this)),
      ilsMouseIcon(pointerImages()),
      mComments(new CommentPickList(cboComment1, lstComment2, nullptr, this))
{
    setObjectName(QStringLiteral("frmInputPattern"));
    setWindowTitle(QStringLiteral("日課パターン一覧表"));
    // It floats beside its calendar screen, which keeps the focus as the palette shows. A tool
    // window owned by the main window: the window manager keeps it above the main window, also
    // while it leaves the topmost level for a message box.
    setAttribute(Qt::WA_ShowWithoutActivating);
    // No close button: the calendar it serves closes it with itself. The frame is set here and
    // not with gfnlSystemMenuItem, which would swallow the window system's close requests
    // (keyboard, task bar) before closeEvent: the operator must be told why the palette stays,
    // and a live palette whose calendar is gone must still let itself be closed.
    setFormSize(this, kWidth * Twips::PerPixel, 8430);   // 228 pixels wide whatever the screen

    lblMode->setObjectName(QStringLiteral("lblMode"));
    lblMode->move(Twips::toPixels(240), Twips::toPixels(120));
    QFont bold = lblMode->font();
    bold.setPointSizeF(9.75);
    bold.setBold(true);
    lblMode->setFont(bold);
    lblMode->adjustSize();

    const auto setUpModeButton = [](QPushButton *button, const char *name, QRect place, const char *tip) {
        button->setObjectName(QLatin1String(name));
        button->setGeometry(place);
        button->setCheckable(true);
        button->setAutoExclusive(true);
        button->setToolTip(QString::fromUtf8(tip));
    };
    setUpModeButton(optMode_1, "optMode_1", Twips::toPixels(1080, 0, 855, 375),
                    "スケジュール（日課パターン）を登録するモードにします。");
    setUpModeButton(optMode_0, "optMode_0", Twips::toPixels(2280, 0, 855, 375),
                    "登録されたスケジュール（日課パターン）を削除するモードにします。");
    optMode_1->setChecked(true);

    chkComment->setObjectName(QStringLiteral("chkComment"));
    chkComment->setGeometry(Twips::toPixels(120, 480, 2460, 240));   // wide enough for its text in any font
    chkComment->setChecked(true);

    lblPatternNo->setObjectName(QStringLiteral("lblPatternNo"));
    lblPatternNo->setGeometry(Twips::toPixels(2640, 480, 555, 240));
    lblPatternNo->setFrameShape(QFrame::Box);
    lblPatternNo->setAlignment(Qt::AlignCenter);
    lblPatternNo->setVisible(false);

    cboComment1->setObjectName(QStringLiteral("cboComment1"));
    cboComment1->setGeometry(Twips::toPixels(120, 720, 3135, 300));
    cboComment1->setToolTip(QStringLiteral("スケジュールのコメントを入力してください。"));

    lstComment2->setObjectName(QStringLiteral("lstComment2"));
    lstComment2->resize(Twips::toPixels(2295), Twips::toPixels(1680));

    sstDayPattern->setObjectName(QStringLiteral("sstDayPattern"));
    sstDayPattern->setGeometry(Twips::toPixels(120, 1080, 3090, 7260));
    sstDayPattern->setToolTip(QStringLiteral("登録する日課パターン番号を選択してください。"));
    sstDayPattern->setMaxCols(2);
    sstDayPattern->setMaxRows(kPatternRows);
    sstDayPattern->setOperationMode(SpreadGrid::OpSingleSelect);
    sstDayPattern->SetText(1, 0, QStringLiteral("No."));
    sstDayPattern->SetText(2, 0, QStringLiteral("日課パターン名"));
    sstDayPattern->verticalHeader()->setVisible(false);
    sstDayPattern->setColWidth(1, 36);
    sstDayPattern->setColWidth(2, 150);
    fillGridWidth(sstDayPattern, 2);
    // The full list numbers its rows itself; the content list writes its own numbers over these.
    sstDayPattern->SetText(1, 1, QStringLiteral("OFF"));
    for (int pattern = 1; pattern < kPatternRows; ++pattern)
        sstDayPattern->SetText(1, pattern + 1, QString::number(pattern));

    connect(optMode_1, &QPushButton::clicked, this, [this] { optMode_Click(palRegister); });
    connect(optMode_0, &QPushButton::clicked, this, [this] { optMode_Click(palDelete); });
    connect(chkComment, &QCheckBox::toggled, this, [this] { refreshComment(); });
    connect(mComments, &CommentPickList::nameChanged, this, [this] { refreshComment(); });
    connect(sstDayPattern, &SpreadGrid::MouseUp, this, [this] { sstDayPattern_Release(); });
    connect(sstDayPattern, &SpreadGrid::KeyUp, this, [this] { sstDayPattern_Release(); });
}

frmInputPattern::~frmInputPattern()
{
    frmMsgBox::setShowingHook({});
    // The served screens keep no pointer of the palette's once it is gone.
    for (const PaletteHost *host : {&mCalendar, &mEditor})
        for (QWidget *area : host->paintAreas)
            if (gfnfIsFormLoaded(area))
                area->unsetCursor();
}

void frmInputPattern::setFormTop(int twips)
{
    mRemembered.setY(clientToScreen({0, twips}).y());
}

void frmInputPattern::setFormLeft(int twips)
{
    mRemembered.setX(clientToScreen({twips, 0}).x());
}

QPoint frmInputPattern::clientToScreen(QPoint twips) const
{
    const QPoint pixels(Twips::toPixels(twips.x()), Twips::toPixels(twips.y()));
    QWidget *client = mainWindow();
    if (auto *main = qobject_cast<QMainWindow *>(client); main && main->centralWidget())
        client = main->centralWidget();
    if (auto *area = qobject_cast<QAbstractScrollArea *>(client))
        client = area->viewport();
    return client ? client->mapToGlobal(pixels) : pixels;
}

void frmInputPattern::Form_Load(Database &gdbSchedule, const PaletteHost &calendar)
{
    setEnabled(false);
    hide();
    // The wheel anywhere over the palette scrolls its list; the hook goes with the palette.
    if (!designMarkerPresent())
        gsbWheelHook(this, sstDayPattern);

    if (miScheduleMode != schNetSpecialDay)
        miScheduleMode = schSpecialDay;
    mCalendar = calendar;
    for (QWidget *label : mCalendar.zoomLabels)
        label->setCursor(pointerImage(kZoomPointer));

    gsbFillPatternGrid(gdbSchedule, sstDayPattern, true, miScheduleMode == schNetSpecialDay);
    sstDayPattern->setRow(1);
    sstDayPattern->setCol(1);
    sstDayPattern->setAction(SpreadGrid::ActionActiveCell);

    gState().giPaletteMode = palRegister;
    move(mRemembered);
    msbFormIni(miScheduleMode);

    const QRect combo = cboComment1->geometry();
    lstComment2->move(combo.left() + 40, combo.bottom() + 1 + 2);

    sstDayPattern_Release();

    lblPatternNo->setVisible(gState().gfDebugMode);
    // A message box steps the palette down while it shows, so the palette never covers it.
    frmMsgBox::setShowingHook([](bool showing) {
        if (frmInputPattern *palette = loaded(); palette && palette->isVisible())
            palette->setTopMost(!showing);
    });
    show();
    setEnabled(true);
    setTopMost(true);
}

const PaletteHost &frmInputPattern::servedHost() const
{
    return miScheduleMode >= schSpecialDay ? mCalendar : mEditor;
}

void frmInputPattern::msbFormIni(int iScheduleMode, const PaletteHost &editor)
{
    if (isMinimized())
        showNormal();
    // Where the operator sees the palette, read while it shows: once hidden, the window system
    // no longer counts its title bar, and the palette would come back that much higher.
    const QPoint shownAt = isVisible() ? pos() : mRemembered;
    hide();
    setEnabled(false);
    yieldToEvents();

    miScheduleMode = iScheduleMode;
    if (iScheduleMode < schSpecialDay)
        mEditor = editor;
    if (const QString table = gfnsPalettePresetTable(iScheduleMode, gState().gfSchoolMode); !table.isEmpty())
        mComments->setPresetTable(table);
    else
        mComments->refill();

    if (gState().giPaletteMode == palRegister && chkComment->isChecked())
        cboComment1->setEnabled(true);
    optMode_Click(gState().giPaletteMode);
    msbFormMove(shownAt);
}

void frmInputPattern::msbFormMove(QPoint shownAt)
{
    QPoint target = mRemembered;
    if (miScheduleMode < schSpecialDay && mEditor.form) {
        const QRect editor = screenFrame(mEditor.form);
        target = QPoint(editor.left() + editor.width(), editor.top());
    }
    mRemembered = shownAt;

    const QScreen *screen = QGuiApplication::screenAt(target);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen)
        target = gfnPaletteClampToScreen(target, frameGeometry().size(), screen->geometry());
    move(target);
    setEnabled(true);
    show();
}

void frmInputPattern::optMode_Click(int index)
{
    gState().giPaletteMode = index;
    (index == palRegister ? optMode_1 : optMode_0)->setChecked(true);
    const QCursor &pointer = pointerImage(gfniPalettePointerImage(index, miScheduleMode));
    for (QWidget *area : servedHost().paintAreas)
        area->setCursor(pointer);

    if (index == palRegister) {
        if (miScheduleMode != schNationalHoliday)
            chkComment->setEnabled(true);
        takeSelectedPattern();
    } else {
        chkComment->setEnabled(false);
        cboComment1->setEnabled(false);
        gState().giPalettePattern = kNoPattern;
        lblPatternNo->setText(QString::number(kNoPattern));
        gState().gsPaletteComment.clear();
    }
}

void frmInputPattern::takeSelectedPattern()
{
    const int row = sstDayPattern->ActiveRow();
    const QString number = sstDayPattern->GetText(1, row);
    if (number.isEmpty()) {
        // An empty row below the content list: the previous choice stays.
        sstDayPattern->setRow(miLastPatternRow);
        sstDayPattern->setCol(1);
        sstDayPattern->setAction(SpreadGrid::ActionActiveCell);
        return;
    }
    miLastPatternRow = row;
    gState().giPalettePattern = number.toInt();   // "OFF" reads as 0
    lblPatternNo->setText(QString::number(gState().giPalettePattern));
    refreshComment();
}

void frmInputPattern::sstDayPattern_Release()
{
    takeSelectedPattern();
    optMode_Click(palRegister);
}

void frmInputPattern::refreshComment()
{
    // Delete mode and the national-holiday editor store no comment.
    const bool takesComment = miScheduleMode != schNationalHoliday && chkComment->isChecked() &&
                              gState().giPaletteMode == palRegister;
    cboComment1->setEnabled(takesComment);
    gState().gsPaletteComment = takesComment ? cboComment1->currentText() : QString();
}

void frmInputPattern::setTopMost(bool on)
{
    // Stepping down for a message box also brings a minimised palette back, so the operator
    // finds it again once the box is answered.
    if (!on && isMinimized())
        showNormal();
    gfnlSetTopMost(this, on ? 1 : 0);
}

void frmInputPattern::closeEvent(QCloseEvent *event)
{
    const bool liveCalendarGone = miScheduleMode == schNetSpecialDay && !gfnfIsFormLoaded(mCalendar.form);
    if (mfUnloading) {
        event->accept();
        return;
    }
    if (liveCalendarGone) {
        event->accept();
        deleteLater();
        return;
    }
    event->ignore();
    frmMsgBox::ShowModeless(QStringLiteral("このウィンドウは閉じることができません。"), mbiExclamation, mbbOk,
                            mbdFirst);
}

void frmInputPattern::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (isVisible() && !isMinimized())
        setTopMost(true);
}
