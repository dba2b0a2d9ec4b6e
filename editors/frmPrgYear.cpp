#include "editors/frmPrgYear.h"

#include "editors/CalendarEditor.h"
#include "editors/frmPrgBase.h"
#include "editors/frmPrgHoliday.h"
#include "editors/frmPrgSyukujitu.h"

#include "core/MainWindowRef.h"
#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlSub.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"
#include "schedule/frmInputPattern.h"
#include "schedule/mdlPalette.h"
#include "schedule/mdlYearSchedule.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

// Design sizes in twips.
constexpr int kMonthWidth = 3855;
constexpr int kMonthHeight = 3495;
constexpr int kMonthsLeft = 120;
constexpr int kMonthsTop = 600;

template <typename W>
W *control(QWidget *parent, const QString &name, const QRect &twips, const QString &text = {})
{
    auto *widget = new W(parent);
    widget->setObjectName(name);
    widget->setGeometry(Twips::toPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    if constexpr (requires { widget->setText(text); })
        if (!text.isEmpty())
            widget->setText(text);
    return widget;
}

QString indexed(const char *name, int index) { return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index); }

void setMainPointer(bool busy)
{
    if (QWidget *main = mainWindow())
        busy ? main->setCursor(Qt::WaitCursor) : main->unsetCursor();
}

} // namespace

frmPrgYear::frmPrgYear()
{
    setObjectName(QStringLiteral("frmPrgYear"));
    setWindowTitle(QStringLiteral("年間スケジュール"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const int width = 2 * kMonthsLeft + 3 * kMonthWidth;
    const int height = kMonthsTop + 2 * kMonthHeight + 1000;
    setFixedSize(Twips::toPixels(width), Twips::toPixels(height));

    lblToolBar[0] = control<QLabel>(this, indexed("lblToolBar", 0), {120, 180, 900, 240}, QStringLiteral("ジャンプ："));
    cboYear = control<QComboBox>(this, QStringLiteral("cboYear"), {1020, 120, 1380, 330});
    cboYear->setToolTip(QStringLiteral("表示したい年を選択してください。"));
    cboMonth = control<QComboBox>(this, QStringLiteral("cboMonth"), {2460, 120, 1020, 330});
    cboMonth->setToolTip(QStringLiteral("表示したい月を選択してください。"));
    cmdBeforeMonth = control<QPushButton>(this, QStringLiteral("cmdBeforeMonth"), {3600, 90, 1275, 390},
                                          QStringLiteral("前の６ヶ月"));
    cmdBeforeMonth->setToolTip(QStringLiteral("前の６ヶ月分を表示します。"));
    cmdToday = control<QPushButton>(this, QStringLiteral("cmdToday"), {4920, 90, 1995, 390}, QStringLiteral("今日"));
    cmdToday->setToolTip(QStringLiteral("今月から６ヶ月分を表示します。"));
    cmdNextMonth = control<QPushButton>(this, QStringLiteral("cmdNextMonth"), {6960, 90, 1275, 390},
                                        QStringLiteral("次の６ヶ月"));
    cmdNextMonth->setToolTip(QStringLiteral("次の６ヶ月分を表示します。"));
    lblToolBar[1] = control<QLabel>(this, indexed("lblToolBar", 1), {8520, 150, 1920, 270},
                                    QStringLiteral("特定日スケジュール："));
    cmdAllDelete = control<QPushButton>(this, QStringLiteral("cmdAllDelete"), {10500, 90, 1140, 390},
                                        QStringLiteral("全て削除"));
    cmdAllDelete->setToolTip(QStringLiteral("登録されているすべての特定日スケジュールを削除します。"));

    QFont caption = font();
    caption.setPointSizeF(11.25);
    caption.setBold(true);
    for (int g = 0; g < kYearGrids; ++g) {
        const QRect place(kMonthsLeft + (g % 3) * kMonthWidth, kMonthsTop + (g / 3) * kMonthHeight, kMonthWidth,
                          kMonthHeight);
        fraMonth[g] = control<QGroupBox>(this, indexed("fraMonth", g), place);
        fraMonth[g]->setFont(caption);
        sstMonth[g] = control<SpreadGrid>(fraMonth[g], indexed("sstMonth", g), {135, 270, 3600, 3120});
        lblZoom[g] = control<QLabel>(fraMonth[g], indexed("lblZoom", g), {0, 0, 1680, 225});
    }

    const int bottom = kMonthsTop + 2 * kMonthHeight + 120;
    fraPrgTunen = control<QGroupBox>(this, QStringLiteral("fraPrgTunen"), {120, bottom, 6240, 780});
    fraPrgTunen->setTitle(QStringLiteral("通年スケジュール登録"));
    const char *editors[] = {"週間スケジュール", "祝日スケジュール", "休日スケジュール"};
    const char *editorTips[] = {"", "祝日スケジュールを登録します。", "休日スケジュールを登録します。"};
    for (int i = 0; i < 3; ++i) {
        cmdShowPrgTunen[i] = control<QPushButton>(fraPrgTunen, indexed("cmdShowPrgTunen", i),
                                                  {120 + i * 2040, 270, 1920, 420}, QString::fromUtf8(editors[i]));
        cmdShowPrgTunen[i]->setToolTip(QString::fromUtf8(editorTips[i]));
    }
    // Printing is not part of this program: the button is there, and stays disabled.
    cmdPrint = control<QPushButton>(this, QStringLiteral("cmdPrint"), {width - 2760, bottom + 270, 1200, 420},
                                    QStringLiteral("印刷"));
    cmdPrint->setToolTip(QStringLiteral("特定日スケジュール一覧を印刷します。"));
    cmdPrint->setEnabled(false);
    cmdBack = control<QPushButton>(this, QStringLiteral("cmdBack"), {width - 1440, bottom + 270, 1200, 420},
                                   QStringLiteral("戻る"));
    cmdBack->setToolTip(QStringLiteral("メニュー画面に戻ります。"));
    cmdHelp = control<QPushButton>(this, QStringLiteral("cmdHelp"), {width - 4080, bottom + 270, 1200, 420},
                                   QStringLiteral("ヘルプ"));
    cmdHelp->hide();
    connect(cmdHelp, &QPushButton::clicked, this, &frmPrgYear::cmdHelp_Click);

    picLoadMessage = control<QWidget>(this, QStringLiteral("picLoadMessage"), {width / 2 - 1800, height / 2 - 450, 3600, 900});
    picLoadMessage->setAutoFillBackground(true);
    lblLoadMessage = control<QLabel>(picLoadMessage, QStringLiteral("lblLoadMessage"), {0, 0, 3600, 900});
    lblLoadMessage->setAlignment(Qt::AlignCenter);

    mScreen = new YearScreen(gfnYearScreenControls(*this));
    mScreen->gdbSchedule = &gdbSchedule;
    mScreen->baseEditors = this;
    mScreen->connectEvents(true);
}

frmPrgYear::~frmPrgYear()
{
    Form_Unload();
    // The controller watches the controls: it goes before them.
    delete mScreen;
}

frmPrgYear *frmPrgYear::openFromMenu()
{
    frmPrgYear *form = load();
    showChildWindow(form);
    CalendarEditor::removeSystemButtons(form);
    if (!form->Form_Load()) {
        childWindowFrame(form)->close();
        return nullptr;
    }
    return form;
}

bool frmPrgYear::Form_Load()
{
    setMainPointer(true);
    if (!gsbInitYearForm(*mScreen, schSpecialDay)) {
        setMainPointer(false);
        return false;
    }
    show();
    QCoreApplication::processEvents();
    gsbOpenDatabase(gdbSchedule, gState().gsAppPath + QStringLiteral("/QVR-PC.dat"));
    bool loaded = false;
    gsbRunGuarded([&] {
        frmInputPattern::Get().Form_Load(gdbSchedule, mScreen->paletteHost());
        gsbFillYearList(*mScreen);
        loaded = true;
    });
    gsbEnableYearForm(*mScreen, loaded);
    setMainPointer(false);
    QCoreApplication::processEvents();
    return loaded;
}

void frmPrgYear::Form_Unload()
{
    if (mfUnloaded)
        return;
    mfUnloaded = true;
    mScreen->miNowMonth = 0;
    mScreen->miNowYear = 0;
    mScreen->mfZoomUp = false;
    gsbCloseDatabase(gdbSchedule);
    frmInputPattern::Unload();
}

void frmPrgYear::closeEvent(QCloseEvent *event)
{
    Form_Unload();
    event->accept();
}

void frmPrgYear::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier)
        cmdHelp_Click();
    QWidget::keyReleaseEvent(event);
}

// The help button has nothing to show.
void frmPrgYear::cmdHelp_Click() {}

void frmPrgYear::showBaseEditor(int index)
{
    switch (index) {
    case 0:
        frmPrgBase::open();
        break;
    case 1:
        frmPrgSyukujitu::open();
        break;
    case 2:
        frmPrgHoliday::open();
        break;
    }
}
