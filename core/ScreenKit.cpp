
#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "core/ScreenHeightFit.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"

#include <QAbstractScrollArea>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

QString indexedName(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
}

void makeEditable(QComboBox *combo)
{
    combo->setEditable(true);
    // The text box hands its focus to the combo; Qt moves it in the Tab order only while it
    // does not.
    QLineEdit *edit = combo->lineEdit();
    edit->setFocusProxy(nullptr);
    QWidget::setTabOrder(combo, edit);
    edit->setFocusProxy(combo);
}

void setTabChain(const QList<QWidget *> &controls)
{
    for (qsizetype i = 1; i < controls.size(); ++i)
        QWidget::setTabOrder(controls[i - 1], controls[i]);
}

void setFormSize(QWidget *screen, int widthTwips, int heightTwips)
{
    screen->setFixedSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips));
}

void setLayoutFormSize(QWidget *screen)
{
    screen->layout()->setSizeConstraint(QLayout::SetFixedSize);
    screen->layout()->activate();
}

namespace {
constexpr int kFormEdge = 6;

// Refits its screen whenever the screen's layout asks for room again.
class FormSizeKeeper : public QObject {
public:
    FormSizeKeeper(QWidget *screen) : QObject(screen), m_screen(screen)
    {
        setObjectName(QStringLiteral("formSizeKeeper"));
        // The edge a form leaves around its controls: narrow enough that the Japanese font's
        // taller lines keep to the form's size.
        screen->layout()->setContentsMargins(kFormEdge, kFormEdge, kFormEdge, kFormEdge);
        screen->installEventFilter(this);
    }

    void setForm(const QSize &form)
    {
        m_form = form;
        fit();
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_screen && event->type() == QEvent::LayoutRequest)
            fit();
        return false;
    }

    // The form size, or more where the parts shown now need it.
    QSize size() const
    {
        QLayout *layout = m_screen->layout();
        QSize size = m_form.expandedTo(layout->totalMinimumSize());
        // Text that wraps takes the lines it needs at that width.
        if (layout->hasHeightForWidth())
            size.setHeight(std::max(size.height(), layout->totalMinimumHeightForWidth(size.width())));
        return size;
    }

    void fit()
    {
        const QSize size = this->size();
        if (m_screen->size() != size || m_screen->minimumSize() != size || m_screen->maximumSize() != size)
            m_screen->setFixedSize(size);
    }

private:
    QWidget *m_screen;
    QSize m_form;
};

FormSizeKeeper *formSizeKeeper(QWidget *screen)
{
    return static_cast<FormSizeKeeper *>(screen->findChild<QObject *>(QStringLiteral("formSizeKeeper"), Qt::FindDirectChildrenOnly));
}
} // namespace

QSize refitLayoutForm(QWidget *screen)
{
    // A part that showed or changed asks its holder's layout, and that one the next, for
    // room again: all of them first, up to the screen's.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    screen->layout()->activate();
    if (FormSizeKeeper *keeper = formSizeKeeper(screen))
        keeper->fit();
    return screen->size();
}

void setLayoutFormSize(QWidget *screen, int widthTwips, int heightTwips)
{
    FormSizeKeeper *keeper = formSizeKeeper(screen);
    if (!keeper)
        keeper = new FormSizeKeeper(screen);
    keeper->setForm(QSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips)));
}

namespace {
// The room of the work area that holds `frame`, once a screen that fits no longer needs its
// scroll bars; none for a window of its own.
QSize workAreaRoom(const QWidget *frame)
{
    // The work area as it is now: a menu bar that just emptied or a strip that just showed
    // has not yet been laid out.
    if (QWidget *main = mainWindow(); main && main->layout())
        main->layout()->activate();
    const QWidget *area = frame->parentWidget();
    if (!area)
        return {};
    if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(area->parentWidget()))
        return scrolled->maximumViewportSize();
    return area->size();
}
} // namespace

QSize screenRoom(QWidget *screen)
{
    QWidget *frame = childWindowFrame(screen);
    if (frame == screen)
        return {};
    const QMargins margins = frame->contentsMargins();
    return workAreaRoom(frame).shrunkBy(margins);
}

void keepScreenInside(QWidget *screen)
{
    QWidget *frame = childWindowFrame(screen);
    const QSize room = frame == screen ? QSize() : workAreaRoom(frame);
    if (!room.isValid())
        return;
    const int x = std::max(0, std::min(frame->x(), room.width() - frame->width()));
    const int y = std::max(0, std::min(frame->y(), room.height() - frame->height()));
    frame->move(x, y);
}

void centreScreen(QWidget *screen)
{
    QWidget *frame = childWindowFrame(screen);
    if (const QSize room = workAreaRoom(frame); room.isValid()) {
        if (frame != screen) {
            const QMargins margins = frame->contentsMargins();
            fitScreenHeight(screen, margins.top() + margins.bottom(), room.height());
            frame->resize(screen->size().grownBy(margins));
        }
        frame->move(std::max(0, (room.width() - frame->width()) / 2), std::max(0, (room.height() - frame->height()) / 2));
    } else if (mainWindow())
        centreInMainWindow(frame);
    else   // a program without a main window (the adapter tool)
        centreOnDesktop(frame);
}

void centreOnDesktop(QWidget *window)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // A window larger than the desktop keeps its top-left corner on it.
    const QRect desktop = screen->availableGeometry();
    const QPoint centred = desktop.center() - window->rect().center();
    window->move(std::max(centred.x(), desktop.x()), std::max(centred.y(), desktop.y()));
}

QRect belowCaption(const QWidget *frame, const QRect &place)
{
    const int firstRow = frame->fontMetrics().height() + 2;
    return place.adjusted(0, std::max(0, firstRow - place.top()), 0, 0);
}

void fillGridWidth(SpreadGrid *grid, int col)
{
    QHeaderView *columns = grid->horizontalHeader();
    columns->setStretchLastSection(false);
    if (col == -1)
        columns->setSectionResizeMode(QHeaderView::Stretch);
    else
        columns->setSectionResizeMode(col - 1, QHeaderView::Stretch);
}

int gridColumnsWidth(const SpreadGrid &grid, int lastCol)
{
    int width = 2 * grid.frameWidth() + grid.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &grid);
    if (!grid.verticalHeader()->isHidden())
        width += grid.verticalHeader()->sizeHint().width();
    for (int col = 1; col <= lastCol; ++col)
        if (!grid.ColHidden(col))
            width += grid.ColWidth(col);
    return width;
}

void fitGridColumn(SpreadGrid &grid, int col, const QString &widest, int indent)
{
    const int margins = 2 * (grid.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grid) + 1);
    const int cell = indent + grid.fontMetrics().horizontalAdvance(widest) + margins;
    grid.setColWidth(col, std::max(grid.horizontalHeader()->sectionSizeHint(col - 1), cell));
}

void fitLabelColumn(SpreadGrid &grid, int col, int chars)
{
    // Whole labels are measured: a character's advance is rounded, a label's is the sum of
    // the unrounded ones.
    const QFontMetrics metrics = grid.fontMetrics();
    QString widest;
    for (char16_t c = u' '; c <= u'\uFF9F'; c = c == u'~' ? u'\uFF61' : char16_t(c + 1))
        if (const QString label(chars, QChar(c)); metrics.horizontalAdvance(label) > metrics.horizontalAdvance(widest))
            widest = label;
    fitGridColumn(grid, col, widest);
}

void fillGridHeight(SpreadGrid *grid)
{
    grid->verticalHeader()->setStretchLastSection(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}
