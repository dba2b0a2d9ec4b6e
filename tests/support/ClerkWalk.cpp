#include "tests/support/ClerkWalk.h"

#include "link/LanFrame.h"
#include "platform/Database.h"
#include "platform/PromptWatcher.h"
#include "tests/support/CaughtReports.h"
#include "tests/support/ClerkHand.h"
#include "tests/support/ClerkInputs.h"
#include "tests/support/ClerkReach.h"
#include "tests/support/FakeUnit.h"
#include "tests/support/FaultChecks.h"
#include "tests/support/WindowSystemClose.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <cstring>
#include <iostream>
#include <ostream>

namespace {

constexpr char kKindLetters[] = "cdtkwxu";

// What the clerk types: values inside the usual ranges, at their edges and past them, letters,
// Japanese text, blanks and nothing.
const QStringList &typedTexts()
{
    static const QStringList texts = {
        QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("12"), QStringLiteral("59"), QStringLiteral("60"),
        QStringLiteral("99"), QStringLiteral("100"), QStringLiteral("255"), QStringLiteral("256"), QStringLiteral("-1"),
        QStringLiteral("9999999999"), QStringLiteral("abc"), QStringLiteral("放送"), QStringLiteral("ﾁｬｲﾑ１２"),
        QStringLiteral("１２３"), QStringLiteral(" "), QStringLiteral("12:30"), QStringLiteral("2024/04/01"),
        QStringLiteral("192.168.0.1"), QStringLiteral("あいうえおかきくけこさしすせそたちつてと"), QStringLiteral("\\/:*?\"<>|")};
    return texts;
}

struct Stroke {
    int key;
    Qt::KeyboardModifiers modifiers;
};

const std::vector<Stroke> &strokes()
{
    static const std::vector<Stroke> keys = {
        {Qt::Key_Return, {}}, {Qt::Key_Escape, {}}, {Qt::Key_Tab, {}}, {Qt::Key_Backtab, Qt::ShiftModifier},
        {Qt::Key_Up, {}}, {Qt::Key_Down, {}}, {Qt::Key_Left, {}}, {Qt::Key_Right, {}}, {Qt::Key_Home, {}},
        {Qt::Key_End, {}}, {Qt::Key_PageUp, {}}, {Qt::Key_PageDown, {}}, {Qt::Key_Space, {}}, {Qt::Key_Delete, {}},
        {Qt::Key_Backspace, {}}, {Qt::Key_F1, {}}, {Qt::Key_F2, {}}, {Qt::Key_F4, Qt::AltModifier}, {Qt::Key_F5, {}},
        {Qt::Key_F10, {}}, {Qt::Key_S, Qt::ControlModifier}, {Qt::Key_F, Qt::AltModifier}, {Qt::Key_S, Qt::AltModifier},
        {Qt::Key_H, Qt::AltModifier}, {Qt::Key_E, Qt::AltModifier}, {Qt::Key_D, Qt::AltModifier},
        {Qt::Key_A, Qt::ControlModifier}, {Qt::Key_Z, Qt::ControlModifier}};
    return keys;
}

// A control the walk can click now, where, and by what name it counts as reached.
struct Offer {
    QPointer<QWidget> widget;
    QPoint at;        // a point on it; none where the action's detail places it (a list's cells)
    QString name;
    std::function<void()> click = {};   // a click on no control of a window
};

QString offerName(QWidget *widget, const QString &part)
{
    QWidget *screen = ClerkReach::screenOf(widget);
    return (screen ? ClerkReach::screenName(screen) : QString()) + u'/' + part;
}

QString partName(const QObject *object)
{
    return object->objectName().isEmpty() ? QString::fromLatin1(object->metaObject()->className()) : object->objectName();
}

// The windows that take the clerk's input now: an open pop-up alone (a click elsewhere would
// only close it), else the modal window in front, else every window shown.
QList<QWidget *> inputWindows()
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return {popup};
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return {modal};
    QList<QWidget *> windows;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowType() != Qt::ToolTip && top->windowType() != Qt::Popup)
            windows << top;
    return windows;
}

void offerEntries(QWidget *holder, const QList<QAction *> &entries, const std::function<QRect(QAction *)> &place,
                  QList<Offer> &offers)
{
    for (QAction *entry : entries)
        if (entry->isVisible() && entry->isEnabled() && !entry->isSeparator() && place(entry).isValid())
            offers << Offer{holder, place(entry).center(), offerName(holder, partName(entry))};
}

void offerControl(QWidget *widget, QList<Offer> &offers)
{
    if (auto *menu = qobject_cast<QMenu *>(widget)) {
        offerEntries(menu, menu->actions(), [menu](QAction *a) { return menu->actionGeometry(a); }, offers);
    } else if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
        offerEntries(bar, bar->actions(), [bar](QAction *a) { return bar->actionGeometry(a); }, offers);
    } else if (auto *tabs = qobject_cast<QTabBar *>(widget)) {
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->isTabEnabled(i) && tabs->isTabVisible(i))
                offers << Offer{tabs, tabs->tabRect(i).center(), offerName(tabs, QStringLiteral("%1[%2]").arg(partName(tabs)).arg(i))};
    } else if (auto *view = qobject_cast<QAbstractItemView *>(widget)) {
        offers << Offer{view->viewport(), {}, offerName(view, partName(view))};
    } else if (qobject_cast<QCheckBox *>(widget) || qobject_cast<QRadioButton *>(widget)) {
        // On its mark, where a click lands whatever the caption's length.
        offers << Offer{widget, QPoint(8, widget->height() / 2), offerName(widget, partName(widget))};
    } else if (qobject_cast<QLineEdit *>(widget)) {
        if (!qobject_cast<QComboBox *>(widget->parentWidget()) && !qobject_cast<QAbstractSpinBox *>(widget->parentWidget()))
            offers << Offer{widget, QPoint(widget->width() - 4, widget->height() / 2), offerName(widget, partName(widget))};
    } else if (qobject_cast<QAbstractButton *>(widget) || qobject_cast<QComboBox *>(widget)
               || qobject_cast<QAbstractSpinBox *>(widget)
               || (qobject_cast<QAbstractSlider *>(widget) && !qobject_cast<QScrollBar *>(widget))) {
        offers << Offer{widget, widget->rect().center(), offerName(widget, partName(widget))};
    }
}

// Every control of the input windows that is shown and enabled, in a fixed order.
QList<Offer> offeredControls()
{
    QList<Offer> offers;
    for (QWidget *window : inputWindows()) {
        offerControl(window, offers);
        for (QWidget *widget : window->findChildren<QWidget *>())
            if (widget->isVisible() && widget->isEnabled() && widget->window() == window)
                offerControl(widget, offers);
    }
    return offers;
}

// The windows whose ✕ the clerk can reach: the box or dialog in front; else the screen in front
// where its frame offers one, and each window of the program's own.
QList<QWidget *> closeOffers()
{
    if (QApplication::activePopupWidget())
        return {};
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->isVisible())
        return {modal};
    QList<QWidget *> windows;
    if (QWidget *screen = screenUnderTheClerksClose(); screen && !screen->isWindow() && screenCloseOffered(screen))
        windows << screen;
    for (QWidget *window : inputWindows())
        windows << window;
    return windows;
}

class Walker {
public:
    Walker(const WalkedProgram &program, const Walk &walk, ClerkHand &hand) : m_program(program), m_walk(walk), m_hand(hand) {}

    WalkVerdict run()
    {
        PromptSeam::setScripted(true, {});
        PromptSeam::setWatcher([this](const PromptSeam::Prompt &prompt, PromptSeam::Reply &reply) {
            return answer(prompt, reply);
        });
        if (FakeUnit *unit = m_program.unit)
            unit->scenario().setFrameHook([this](const QByteArray &) { return std::exchange(m_unitFault, std::nullopt); });
        try {
            m_program.start();
        } catch (const FatalReport &) {
            fail(QStringLiteral("a"), QStringLiteral("a fatal end at the start: ") + m_reports.reports().value(m_reports.reports().size() - 1));
        }
        // A start that asked the clerk (a password) may end as the clerk's answers make it.
        if (!failed() && !m_asked && ::testing::Test::HasFatalFailure())
            fail(QStringLiteral("start"), QStringLiteral("the program did not start"));
        judge();
        steps(nullptr);
        if (!failed())
            judgeDatabasesWhole();
        PromptSeam::setWatcher({});
        if (FakeUnit *unit = m_program.unit)
            unit->scenario().setFrameHook({});
        return m_verdict;
    }

private:
    bool failed() const { return m_verdict.failed(); }
    void fail(const QString &judge, const QString &what)
    {
        if (!failed())
            m_verdict = {m_step, judge, what};
    }

    // The clerk's actions, one after the other, while the walk lasts and, inside a box, while
    // the box stands.
    void steps(QWidget *box)
    {
        const QPointer<QWidget> standing = box;
        while (!failed() && m_next < int(m_walk.size()) && (!box || (standing && standing->isVisible()))) {
            const int step = m_next++;
            const int outerStep = std::exchange(m_step, step);
            const QMap<QString, int> outerTold = std::exchange(m_told, {});
            if (m_trace)
                std::cerr << "action " << step + 1 << ": " << encodeWalk({m_walk.at(size_t(step))}).toStdString() << std::endl;
            try {
                act(m_walk.at(size_t(step)));
            } catch (const FatalReport &) {
                fail(QStringLiteral("a"), QStringLiteral("a fatal end: ") + m_reports.reports().value(m_reports.reports().size() - 1));
            }
            settle();
            if (m_trace) {
                QStringList shown;
                for (QWidget *top : QApplication::topLevelWidgets())
                    if (top->isVisible())
                        shown << ClerkReach::screenName(top);
                std::cerr << "  windows shown: " << shown.join(u' ').toStdString() << std::endl;
            }
            // An action that closed the box it was in is judged with the action that brought the
            // box, once the box's showing has ended.
            if (!box || (standing && standing->isVisible()))
                judge();
            m_told = outerTold;
            m_step = outerStep;
        }
        // The walk ended with the box standing: what its unanswered close sets going is no
        // action of the clerk's.
        if (box && standing && standing->isVisible() && m_next >= int(m_walk.size()))
            m_over = true;
    }

    // What the action set going and what it let go, before the clerk's next input: on the desktop
    // the events already posted are handled before the next input arrives.
    void settle()
    {
        try {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        } catch (const FatalReport &) {
            fail(QStringLiteral("a"), QStringLiteral("a fatal end: ") + m_reports.reports().value(m_reports.reports().size() - 1));
        }
    }

    void judge()
    {
        if (m_over)
            return;
        if (m_reports.reports().size() > m_reportsSeen) {
            fail(QStringLiteral("a"), QStringLiteral("an error out of a handler: ") + m_reports.reports().at(m_reportsSeen));
            m_reportsSeen = m_reports.reports().size();
        }
        if (FakeUnit *unit = m_program.unit; unit && !unit->protocolErrors().isEmpty())
            fail(QStringLiteral("f"), unit->protocolErrors().join(QStringLiteral("; ")));
        if (failed())
            return;
        // The program may wait on the unit with its screen locked while the exchange moves or a
        // request of its own is unanswered (a unit fallen silent, late): keep-alives aside.
        qsizetype frames = m_program.unit ? m_program.unit->recorder().frames().size() : 0;
        const auto linkMoves = [&] {
            if (!m_program.unit)
                return false;
            const QList<FakeUnitFrame> &all = m_program.unit->recorder().frames();
            if (std::exchange(frames, all.size()) != all.size())
                return true;
            for (qsizetype i = all.size() - 1; i >= 0; --i)
                if (all.at(i).command != LanCommand::cmdConnKeep)
                    return all.at(i).from == FakeUnitFrame::From::Client;
            return false;
        };
        if (const QString front = unusableAfterSettling(unusableFrontDuringRun, linkMoves, 60 * kUsableWithinMs); !front.isEmpty())
            fail(QStringLiteral("c"), front);
    }

    // At the walk's end every database in the program's places opens whole.
    void judgeDatabasesWhole()
    {
        for (const QString &place : m_program.places) {
            QDirIterator files(place, {QStringLiteral("*.dat")}, QDir::Files, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                const QString file = files.next();
                // Not every ".dat" is a database (a unit's schedule image is not).
                QFile head(file);
                if (!head.open(QIODevice::ReadOnly) || !head.read(16).startsWith("SQLite format 3"))
                    continue;
                try {
                    Database db(file, Database::Mode::ReadOnly);
                    if (const QString check = db.scalar(QStringLiteral("PRAGMA integrity_check")).toString(); check != u"ok")
                        fail(QStringLiteral("d"), file + QStringLiteral(" is not whole: ") + check);
                } catch (const DbError &error) {
                    fail(QStringLiteral("d"), file + QStringLiteral(" does not open: ") + error.description());
                }
            }
        }
    }

    bool answer(const PromptSeam::Prompt &prompt, PromptSeam::Reply &reply)
    {
        if (m_over)
            return true; // the fallback: the walk is over
        ClerkReach::noteDialog(prompt.kind);
        m_asked = true;
        if (m_trace)
            std::cerr << "  asks " << prompt.kind.toStdString() << ' ' << prompt.number << ": " << prompt.text.simplified().toStdString() << std::endl;
        const QString told = prompt.kind + u' ' + QString::number(prompt.number) + u' ' + prompt.text;
        if (++m_told[told] == 2)
            fail(QStringLiteral("b"), QStringLiteral("told twice for one action: ") + told);
        if (inTheStoragesWords(prompt.text))
            fail(QStringLiteral("b"), QStringLiteral("told in the storage's own words: ") + told);
        const int choice = m_step >= 0 ? m_walk.at(size_t(m_step)).answer : 0;
        if (prompt.kind == QLatin1String("printer")) {
            reply.value = choice % 2 == 0;
            return true;
        }
        const bool picker = prompt.kind == QLatin1String("openfile") || prompt.kind == QLatin1String("savefile")
                            || prompt.kind == QLatin1String("folder");
        const int places = int(m_program.places.size());
        // During a double click the picker shows for real: the second press lands in it, as it
        // does on the desktop.
        const bool doubleClick = m_step >= 0 && m_walk.at(size_t(m_step)).kind == WalkAction::DoubleClick;
        if (picker && !doubleClick && choice % (places + 2) < places + 1) {
            reply.value = choice % (places + 2) < places ? m_program.places.at(choice % (places + 2)) : QString();
            return true;
        }
        // Shown for real: the walk goes on inside it.
        reply.interaction = [this](QWidget *window) { steps(window); };
        return true;
    }

    // Among the offers, those this walk has not pressed weigh four times as much.
    template <typename T>
    const T *choose(const QList<T> &offers, int pick, const std::function<QString(const T &)> &name)
    {
        if (offers.isEmpty())
            return nullptr;
        int total = 0;
        for (const T &offer : offers)
            total += m_pressed.contains(name(offer)) ? 1 : 4;
        int left = pick % total;
        for (const T &offer : offers) {
            left -= m_pressed.contains(name(offer)) ? 1 : 4;
            if (left < 0) {
                m_pressed.insert(name(offer));
                return &offer;
            }
        }
        return nullptr;
    }

    static QPoint placed(const Offer &offer, int detail)
    {
        if (!offer.at.isNull())
            return offer.at;
        const QSize size = offer.widget->size();
        return {int(quint32(detail) % quint32(std::max(1, size.width()))),
                int(quint32(detail / 7 + detail * 31) % quint32(std::max(1, size.height())))};
    }

    void act(const WalkAction &action)
    {
        switch (action.kind) {
        case WalkAction::Click:
        case WalkAction::DoubleClick:
        case WalkAction::Wheel: {
            QList<Offer> offers = offeredControls();
            if (!QApplication::activePopupWidget() && !QApplication::activeModalWidget())
                for (const auto &[name, click] : m_program.otherClicks)
                    offers << Offer{nullptr, {}, name, click};
            const Offer *offer = choose<Offer>(offers, action.pick, [](const Offer &o) { return o.name; });
            if (offer && m_trace)
                std::cerr << "  on " << offer->name.toStdString() << std::endl;
            if (offer && offer->click && action.kind != WalkAction::Wheel)
                offer->click();
            if (!offer || !offer->widget)
                return;
            const QPoint at = placed(*offer, action.detail);
            if (action.kind == WalkAction::Click)
                m_hand.click(offer->widget, at);
            else if (action.kind == WalkAction::DoubleClick)
                m_hand.doubleClick(offer->widget, at);
            else
                m_hand.wheel(offer->widget, at, action.detail % 2 ? 1 + action.detail % 3 : -1 - action.detail % 3);
            return;
        }
        case WalkAction::Type: {
            // The program's own texts (a password) half the time: the walk gets past them.
            const QStringList &texts = !m_program.texts.isEmpty() && action.detail % 2 ? m_program.texts : typedTexts();
            const QString &text = texts.at((action.detail / 2) % texts.size());
            if ((action.detail / texts.size()) % 4 == 0) {
                QGuiApplication::clipboard()->setText(text);
                m_hand.key(Qt::Key_V, Qt::ControlModifier);
            } else {
                m_hand.type(text);
            }
            return;
        }
        case WalkAction::Key: {
            const Stroke &stroke = strokes().at(size_t(action.detail) % strokes().size());
            m_hand.key(stroke.key, stroke.modifiers);
            return;
        }
        case WalkAction::Close: {
            const QList<QPointer<QWidget>> windows = [] {
                QList<QPointer<QWidget>> list;
                for (QWidget *w : closeOffers())
                    list << w;
                return list;
            }();
            const QPointer<QWidget> *window = choose<QPointer<QWidget>>(
                windows, action.pick, [](const QPointer<QWidget> &w) { return w ? offerName(w, QStringLiteral("✕")) : QString(); });
            if (!window || !*window)
                return;
            if (m_trace)
                std::cerr << "  on " << offerName(*window, QStringLiteral("✕")).toStdString() << std::endl;
            if ((*window)->isWindow()) {
                // As the window system's close ends: an accepted close hides the window, and
                // deletes one that asked for it.
                const QPointer<QWidget> closed = *window;
                if (windowSystemClose(*closed) && closed && closed->isVisible()) {
                    closed->hide();
                    if (closed->testAttribute(Qt::WA_DeleteOnClose))
                        closed->deleteLater();
                }
            } else
                escapeOrCloseScreen(*window, false);
            return;
        }
        case WalkAction::UnitFault:
            if (m_program.unit)
                m_unitFault = unitFault(action.detail);
            return;
        }
    }

    // One of the unit's faults, met by the next frame the program sends.
    static FakeUnitRule unitFault(int detail)
    {
        FakeUnitRule rule;
        switch (detail % 6) {
        case 0: return rule.drop();
        case 1: return rule.hangUpMidAnswer();
        case 2: return rule.silent();
        case 3: return rule.wrongTag();
        case 4: return rule.delay(1500);
        default: return rule.reply(0xF6);
        }
    }

    const WalkedProgram &m_program;
    const Walk &m_walk;
    ClerkHand &m_hand;
    CaughtReports m_reports;
    qsizetype m_reportsSeen = 0;
    WalkVerdict m_verdict;
    int m_next = 0;
    int m_step = -1;
    QMap<QString, int> m_told;
    bool m_asked = false;
    bool m_over = false;
    QSet<QString> m_pressed;
    std::optional<FakeUnitRule> m_unitFault;
    // QVR_WALK_TRACE: each action and what it met, on the error output.
    const bool m_trace = qEnvironmentVariableIsSet("QVR_WALK_TRACE");
};

} // namespace

QString encodeWalk(const Walk &walk)
{
    QStringList parts;
    for (const WalkAction &a : walk)
        parts << QStringLiteral("%1.%2.%3.%4").arg(QLatin1Char(kKindLetters[a.kind])).arg(a.pick).arg(a.detail).arg(a.answer);
    return parts.join(u' ');
}

Walk decodeWalk(const QString &text)
{
    Walk walk;
    for (const QString &part : text.split(u' ', Qt::SkipEmptyParts)) {
        const QStringList fields = part.split(u'.');
        const char *kind = fields.value(0).size() == 1 ? std::strchr(kKindLetters, fields.value(0).at(0).toLatin1()) : nullptr;
        if (!kind || !*kind || fields.size() != 4)
            continue;
        walk.push_back({int(kind - kKindLetters), fields.at(1).toInt(), fields.at(2).toInt(), fields.at(3).toInt()});
    }
    return walk;
}

void showValue(const WalkAction &action, std::ostream &os) { os << encodeWalk({action}).toStdString(); }

WalkVerdict walkProgram(const WalkedProgram &program, const Walk &walk, ClerkHand &hand)
{
    return Walker(program, walk, hand).run();
}
