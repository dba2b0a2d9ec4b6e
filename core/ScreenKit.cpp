
#include "core/MainWindowRef.h"
#include "core/ScreenKit.h"
#include "core/ScreenHeightFit.h"
#include "platform/SpreadGrid.h"
#include "platform/Twips.h"

#include <QAbstractScrollArea>
#include <QGuiApplication>
#include <QEvent>
#include <QHeaderView>
#include <QLayout>
#include <QScreen>
#include <QWidget>
#include <algorithm>

QString indexedName(const char *name, int index)
{
    return QStringLiteral("%1_%2").arg(QLatin1String(name)).arg(index);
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

private:
    void fit()
    {
        const QSize size = m_form.expandedTo(m_screen->layout()->totalMinimumSize());
        if (m_screen->size() != size || m_screen->minimumSize() != size || m_screen->maximumSize() != size)
            m_screen->setFixedSize(size);
    }

    QWidget *m_screen;
    QSize m_form;
};
} // namespace

void setLayoutFormSize(QWidget *screen, int widthTwips, int heightTwips)
{
    auto *keeper = static_cast<FormSizeKeeper *>(
        screen->findChild<QObject *>(QStringLiteral("formSizeKeeper"), Qt::FindDirectChildrenOnly));
    if (!keeper)
        keeper = new FormSizeKeeper(screen);
    keeper->setForm(QSize(Twips::toPixels(widthTwips), Twips::toPixels(heightTwips)));
}

void centreScreen(QWidget *screen)
{
    // The work area as it is now: a menu bar that just emptied or a strip that just showed
    // has not yet been laid out.
    if (QWidget *main = mainWindow(); main && main->layout())
        main->layout()->activate();
    QWidget *frame = childWindowFrame(screen);
    if (QWidget *area = frame->parentWidget()) {
        // The room the work area has once a screen that fits no longer needs its scroll bars.
        QSize room = area->size();
        if (auto *scrolled = qobject_cast<QAbstractScrollArea *>(area->parentWidget()))
            room = scrolled->maximumViewportSize();
        if (frame != screen) {
            const QMargins margins = frame->contentsMargins();
            fitScreenHeight(screen, margins.top() + margins.bottom(), room.height());
            frame->resize(screen->width() + margins.left() + margins.right(),
                          screen->height() + margins.top() + margins.bottom());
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

void fillGridHeight(SpreadGrid *grid)
{
    grid->verticalHeader()->setStretchLastSection(false);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
}
