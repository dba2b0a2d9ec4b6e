#include "core/mdlInput.h"

#include "core/Cp932.h"
#include "core/FormKeys.h"
#include "core/SharedProgramState.h"
#include "core/clsIME.h"
#include "core/mdlInputText.h"
#include "platform/Database.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <memory>

namespace {

constexpr std::uint32_t BlockGrey = 0xE2E2E2;

// Table names come from the screens' own tags, never from the operator; quoting keeps even an
// odd name from reaching the SQL as anything but a name.
QString quotedTable(const QString &table)
{
    return QLatin1Char('"') + QString(table).replace(QLatin1Char('"'), QLatin1String("\"\"")) + QLatin1Char('"');
}

// Holds a widget's painting while it is refilled, and lets it paint again on every way out.
class PaintPause {
public:
    explicit PaintPause(QWidget *widget) : m_widget(widget) { m_widget->setUpdatesEnabled(false); }
    ~PaintPause() { m_widget->setUpdatesEnabled(true); }
    PaintPause(const PaintPause &) = delete;
    PaintPause &operator=(const PaintPause &) = delete;

private:
    QWidget *m_widget;
};

// Runs what the operator types into a box through its key filter, one character at a time,
// as each would have arrived as a key press: typed keys and input-method commits alike.
class KeyFilterBinding : public QObject {
public:
    KeyFilterBinding(QLineEdit *box, KeyFilterKind kind, EnterKey enter)
        : QObject(box), m_box(box), m_kind(kind), m_enter(enter)
    {
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            return filterKey(static_cast<QKeyEvent *>(event));
        if (event->type() == QEvent::InputMethod) {
            auto *ime = static_cast<QInputMethodEvent *>(event);
            const QString commit = ime->commitString();
            const QString passed = filtered(commit);
            if (passed != commit)
                ime->setCommitString(passed, ime->replacementStart(), ime->replacementLength());
        }
        return false;
    }

private:
    bool filterKey(QKeyEvent *key)
    {
        if (m_enter == EnterKey::Filtered && !m_box->isReadOnly()
            && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)) {
            // No filter takes the carriage return: it beeps and the key goes no further.
            (void)filtered(QStringLiteral("\r"));
            return true;
        }
        const QString typed = key->text();
        if (typed.isEmpty() || m_box->isReadOnly() || (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
            return false;   // editing keys and shortcuts are the box's own
        for (QChar ch : typed)
            if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                return false;   // Backspace, Enter, Tab, Escape
        const QString passed = filtered(typed);
        if (passed == typed)
            return false;
        if (!passed.isEmpty())
            m_box->insert(passed);
        return true;
    }

    QString filtered(const QString &text) const
    {
        if (m_kind == KeyFilterKind::AnsiOnly)
            return gfnvFilterAnsi(text);
        QString passed;
        for (qsizetype i = 0; i < text.size();) {
            const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            const int key = ansiKeyCode(QStringView(text).mid(i, length));
            const int result = gfniKeyDigitOnly(key);
            if (result != 0)
                passed += characterOfAnsiKeyCode(result);
            i += length;
        }
        return passed;
    }

    QLineEdit *m_box;
    KeyFilterKind m_kind;
    EnterKey m_enter;
};

// Acts on the box each time it gets the focus, after the box's own reaction: Qt selects the
// text on Tab, and a click places the caret as the button goes down and moves it while the
// button is held, so the click that gave the focus is acted on again as it comes up.
class OnFocus : public QObject {
public:
    OnFocus(QLineEdit *box, void (*action)(QLineEdit *)) : QObject(box), m_box(box), m_action(action) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            m_focusingClick = static_cast<QFocusEvent *>(event)->reason() == Qt::MouseFocusReason;
            QTimer::singleShot(0, m_box, [box = m_box, action = m_action] { action(box); });
            break;
        case QEvent::MouseButtonRelease:
            if (m_focusingClick) {
                m_focusingClick = false;
                m_action(m_box);
            }
            break;
        case QEvent::FocusOut:
            m_focusingClick = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit *m_box;
    void (*m_action)(QLineEdit *);
    bool m_focusingClick = false;
};

QString hiraganaToKatakana(const QString &text)
{
    QString out = text;
    for (QChar &ch : out)
        if (ch.unicode() >= 0x3041 && ch.unicode() <= 0x309E)
            ch = QChar(ch.unicode() + 0x60);
    return out;
}

} // namespace

void gsbBindKeyFilter(QLineEdit *box, KeyFilterKind kind, EnterKey enter)
{
    if (enter == EnterKey::Filtered)
        keepOwnEnterRule(box);   // the window's default button must not see it first
    box->installEventFilter(new KeyFilterBinding(box, kind, enter));
}

void gsbBindTextFilter(QLineEdit *box)
{
    QObject::connect(box, &QLineEdit::textChanged, box, [box](const QString &text) {
        const QString cleaned = gfnvFilterAnsi(text);
        if (cleaned == text)
            return;
        // Keep the caret where it was, less what was removed before it.
        const int removed = static_cast<int>(text.size() - cleaned.size());
        const int caret = std::clamp(box->cursorPosition() - removed, 0, static_cast<int>(cleaned.size()));
        box->setText(cleaned);
        box->setCursorPosition(caret);
    });
}

void gsbTextClampNumber(QLineEdit *box, std::int32_t min, std::int32_t max)
{
    const QString clamped = gfnsClampNumText(box->text(), min, max, false);
    if (clamped == box->text())
        return;
    box->setText(clamped);
    gsbTextSelectAll(box);
}

void gsbTextSelectAll(QLineEdit *box) { box->setSelection(0, static_cast<int>(box->text().size())); }

void gsbBindSelectAllOnFocus(QLineEdit *box) { box->installEventFilter(new OnFocus(box, gsbTextSelectAll)); }
void gsbBindCaretToEndOnFocus(QLineEdit *box)
{
    box->installEventFilter(new OnFocus(box, [](QLineEdit *focused) { focused->end(false); }));
}
void gsbTextLimitBytes(QLineEdit *box, int bytes)
{
    if (gfniLenB(box->text()) <= bytes)
        return;
    SystemBeep::beep();
    const int caret = box->cursorPosition();
    const QString cut = gfnsLeftB(box->text(), bytes);
    box->setText(cut);
    box->setCursorPosition(std::min(caret, static_cast<int>(cut.size())));
}

clsIME &gclsIME()
{
    static const std::unique_ptr<clsIME> shared = std::make_unique<clsIME>();
    return *shared;
}

void gsbImeSetTarget(QWidget *target) { gclsIME().setTarget(target); }

QString gfnsImeReading()
{
    const QString reading = gclsIME().ResultRead();
    if (reading == gShared().gsImeReading)
        return {};
    gShared().gsImeReading = reading;
    return Cp932::toHalfWidth(hiraganaToKatakana(reading));
}

void gsbFillComment1Combo(Database &gdbComment, QComboBox *combo, const QString &table)
{
    Statement query(gdbComment,
                    QStringLiteral("SELECT fldComment1 FROM %1 ORDER BY fldNo ASC").arg(quotedTable(table)));
    PaintPause pause(combo);
    combo->clear();
    QString previous;
    while (query.next()) {
        const QString comment1 = query.value(0).toString();
        if (comment1 != previous)
            combo->addItem(comment1.trimmed());
        previous = comment1;
    }
}

void gsbFillComment2List(Database &gdbComment, QListWidget *list, const QString &table,
                         const QString &comment1)
{
    Statement query(gdbComment,
                    QStringLiteral("SELECT fldComment2 FROM %1 WHERE fldComment1 = ? ORDER BY fldNo ASC")
                        .arg(quotedTable(table)),
                    {comment1});
    {
        PaintPause pause(list);
        list->clear();
        while (query.next()) {
            const QString comment2 = query.value(0).toString();
            if (!comment2.isEmpty())
                list->addItem(comment2.trimmed());
        }
    }
    list->raise();
    list->setVisible(true);
    list->setEnabled(true);
    gsbSetFocusSafe(list);
}

void gsbSetFocusSafe(QWidget *control)
{
    if (control && control->isEnabled() && control->isVisible())
        control->setFocus();
}

void gsbSpreadSelectBlock(SpreadGrid *grid, int firstCol, bool redraw, bool grey)
{
    if (grid->MaxRows() < 1 || firstCol > grid->MaxCols())
        return;   // no cell to clear
    if (redraw)
        grid->setReDraw(false);
    grid->setRow(1);
    grid->setRow2(grid->MaxRows());
    grid->setCol(firstCol);
    grid->setCol2(grid->MaxCols());
    grid->setBlockMode(true);
    if (grey)
        grid->setBackColor(BlockGrey);
    grid->setAction(SpreadGrid::ActionClearText);
    grid->setBlockMode(false);
    if (redraw)
        grid->setReDraw(true);
}
