/*
 * Keeps the input-method state of one target widget. The modes live in dynamic properties on the
 * widget itself, so they survive a change of target, while the composed and committed texts live
 * in this object and are cleared by it. An event filter on the target collects those texts from
 * its input-method events. Setters that change a mode or the open state end in applyHints, which
 * turns what is stored into a single Qt hint. Without a live target, setters do nothing and
 * readers give their defaults.
 */
#include "core/clsIME.h"

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QMessageBox>

namespace {
// Each window keeps its own status, as each window has its own input context.
const char *const ConversionProperty = "qvrImeConversion";
const char *const SentenceProperty = "qvrImeSentence";
const char *const OpenProperty = "qvrImeOpen";

// True when every character is hiragana, katakana or half-width katakana. The ranges take in the
// long vowel mark and the half-width voicing marks; a kanji or Latin letter fails, so a half-typed
// "たn" is not kana.
bool isKanaOnly(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        const bool hiragana = u >= 0x3041 && u <= 0x309F;
        const bool katakana = u >= 0x30A0 && u <= 0x30FF;
        const bool halfKatakana = u >= 0xFF66 && u <= 0xFF9F;
        if (!hiragana && !katakana && !halfKatakana)
            return false;
    }
    return true;
}

void showInvalidHandle()
{
    const QString text = QStringLiteral("指定されたﾊﾝﾄﾞﾙは無効です");
    const QString title = QStringLiteral("IMEOperation Class");
    PromptSeam::Prompt prompt;
    prompt.kind = QStringLiteral("stdmsgbox");
    prompt.text = text;
    prompt.icon = mbiCritical;
    // A valid answer from the seam stands in for the box, which is then not shown.
    if (PromptSeam::answer(prompt, mbrOk).isValid())
        return;
    QMessageBox::critical(nullptr, title, text);
}
}

clsIME::clsIME() = default;

clsIME::~clsIME() { releaseContext(); }

void clsIME::ShowRegWord(const QString &, const QString &) {}

// Ends the watch on the target and forgets its texts. m_target itself is not reset, so after a
// refused null target Target() still gives the former widget; m_hasContext is what switches the
// other members off.
void clsIME::releaseContext()
{
    if (m_target)
        m_target->removeEventFilter(this);
    m_hasContext = false;
    m_composition.clear();
    m_compositionKana.clear();
    m_resultWord.clear();
    m_resultRead.clear();
}

void clsIME::setTarget(QWidget *lngNewTarget)
{
    // Released before the null check, so the filter is off the old widget in either case.
    releaseContext();
    if (!lngNewTarget) {
        showInvalidHandle();
        return;
    }
    m_target = lngNewTarget;
    m_target->installEventFilter(this);
    m_hasContext = true;
}

// Typing "やまだ" stores it as composition and kana. Converting to "山田" replaces the composition
// only. The commit of "山田" with an empty pre-edit then gives that word with the reading "やまだ", and
// clears both composition fields.
bool clsIME::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_target || event->type() != QEvent::InputMethod)
        return false;
    const auto *ime = static_cast<QInputMethodEvent *>(event);
    const QString preedit = ime->preeditString();
    const QString commit = ime->commitString();
    if (!preedit.isEmpty()) {
        m_composition = preedit;
        if (isKanaOnly(preedit))
            m_compositionKana = preedit;
    }
    if (!commit.isEmpty()) {
        m_resultWord = commit;
        // This has to run before the kana is cleared below. A word committed as kana is its own
        // reading.
        m_resultRead = isKanaOnly(commit) ? commit : m_compositionKana;
    }
    if (preedit.isEmpty()) {
        // The composition ended: committed, or cancelled.
        m_composition.clear();
        m_compositionKana.clear();
    }
    // False lets the widget handle the event as usual; the filter only listens.
    return false;
}

// ---- modes

std::uint32_t clsIME::conversion() const
{
    // A property never written reads as 0, so an untouched window reports IMEMode 5 and
    // ConvertMode 1.
    return m_hasContext && m_target ? m_target->property(ConversionProperty).toUInt() : 0;
}

std::uint32_t clsIME::sentence() const
{
    return m_hasContext && m_target ? m_target->property(SentenceProperty).toUInt() : 0;
}

void clsIME::writeStatus(std::uint32_t conversion, std::uint32_t sentence)
{
    if (!m_hasContext || !m_target)
        return;
    m_target->setProperty(ConversionProperty, conversion);
    m_target->setProperty(SentenceProperty, sentence);
    applyHints();
}

void clsIME::applyHints()
{
    // Only what a caller asked for becomes a hint: an untouched window keeps the input
    // method as the operator left it.
    const QVariant open = m_target->property(OpenProperty);
    // An unset property is not the same as false: the window counts as closed only after
    // setIMEOpen(false).
    const bool closed = open.isValid() && !open.toBool();
    const bool halfWidthAlphanumeric = m_target->property(ConversionProperty).isValid()
                                       && (conversion() & (CmodeNative | CmodeFullShape)) == 0;
    const bool latin = closed || halfWidthAlphanumeric;
    Qt::InputMethodHints hints = m_target->inputMethodHints();
    // Changes this one flag and leaves the widget's other hints alone.
    hints.setFlag(Qt::ImhPreferLatin, latin);
    m_target->setInputMethodHints(hints);
    // The input method serves the focused widget, so only then is there something to refresh.
    if (m_target->hasFocus())
        QGuiApplication::inputMethod()->update(Qt::ImHints);
}

bool clsIME::IMEOpen() const
{
    return m_hasContext && m_target && m_target->property(OpenProperty).toBool();
}

void clsIME::setIMEOpen(bool tofNewValue)
{
    if (!m_hasContext || !m_target)
        return;
    m_target->setProperty(OpenProperty, tofNewValue);
    applyHints();
}

bool clsIME::Enabled() const
{
    return m_hasContext && m_target && m_target->testAttribute(Qt::WA_InputMethodEnabled);
}

void clsIME::setEnabled(bool bolNewValue)
{
    if (m_hasContext && m_target)
        m_target->setAttribute(Qt::WA_InputMethodEnabled, bolNewValue);
}

int clsIME::ConvertMode() const
{
    switch (sentence()) {
    case SmodeNone:
        return 1;
    case SmodePluralClause:
        return 2;
    case SmodeAutomatic:
        return 3;
    case SmodePhrasePredict:
        return 4;
    default:
        return 0;
    }
}

void clsIME::setConvertMode(int lngNewCMode)
{
    static constexpr std::uint32_t modes[] = {SmodeNone, SmodePluralClause, SmodeAutomatic, SmodePhrasePredict};
    // A number outside 1 to 4 keeps the current sentence mode. The table's order mirrors the cases
    // in ConvertMode.
    const std::uint32_t s = lngNewCMode >= 1 && lngNewCMode <= 4 ? modes[lngNewCMode - 1] : sentence();
    writeStatus(conversion(), s);
}

int clsIME::IMEMode() const
{
    const std::uint32_t c = conversion();
    // Katakana is tested first because it decides even when the native bit is set too: 0x9 gives
    // 1, 0xB gives 2 and 0x3 gives 4.
    if (c & (CmodeNative | CmodeKatakana)) {
        if (!(c & CmodeKatakana))
            return 1;
        return (c & CmodeFullShape) ? 2 : 4;
    }
    return (c & CmodeFullShape) ? 3 : 5;
}

void clsIME::setIMEMode(int lngNewMode)
{
    static constexpr std::uint32_t presets[] = {
        CmodeNative | CmodeFullShape,                   // 1 hiragana
        CmodeNative | CmodeKatakana | CmodeFullShape,   // 2 full-width katakana
        CmodeFullShape,                                 // 3 full-width alphanumeric
        CmodeNative | CmodeKatakana,                    // 4 half-width katakana
        0,                                              // 5 half-width alphanumeric
    };
    constexpr std::uint32_t presetBits = CmodeNative | CmodeKatakana | CmodeFullShape;
    std::uint32_t c = conversion();
    // Only the three preset bits are replaced, so the roman bit stays: 0x19 with mode 4 becomes
    // 0x13. A number outside 1 to 5 changes nothing.
    if (lngNewMode >= 1 && lngNewMode <= 5)
        c = (c & ~presetBits) | presets[lngNewMode - 1];
    writeStatus(c, sentence());
}

// A variable that is set but empty counts as no module.
bool clsIME::Existence() const { return !qEnvironmentVariableIsEmpty("QT_IM_MODULE"); }
