#include "core/clsIME.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

class clsIMETest : public ProgramFolderTest {
protected:
    // What a desktop input method sends while the operator types and converts a word.
    void compose(QWidget *target, const QString &preedit)
    {
        QInputMethodEvent event(preedit, {});
        QApplication::sendEvent(target, &event);
    }
    void commit(QWidget *target, const QString &word)
    {
        QInputMethodEvent event;
        event.setCommitString(word);
        QApplication::sendEvent(target, &event);
    }

    QLineEdit name;
    QLineEdit other;
    clsIME ime;
};

TEST_F(clsIMETest, ResultReadIsTheKanaTypedBeforeConversion)
{
    ime.setTarget(&name);
    EXPECT_EQ(ime.ResultRead(), QString());   // nothing converted yet

    for (const char *step : {"か", "かｎ", "かん", "かんじ"})
        compose(&name, QString::fromUtf8(step));
    EXPECT_EQ(ime.CompositionRead(), QStringLiteral("かんじ"));
    compose(&name, QStringLiteral("漢字"));
    EXPECT_EQ(ime.CompositionWord(), QStringLiteral("漢字"));
    commit(&name, QStringLiteral("漢字"));

    EXPECT_EQ(ime.ResultRead(), QStringLiteral("かんじ"));
    EXPECT_EQ(ime.ResultWord(), QStringLiteral("漢字"));
    EXPECT_EQ(name.text(), QStringLiteral("漢字"));   // the box still gets its text

    // A kana word committed as it stands is its own reading; a word without kana has none.
    commit(&name, QStringLiteral("カナ"));
    EXPECT_EQ(ime.ResultRead(), QStringLiteral("カナ"));
    commit(&name, QStringLiteral("ABC"));
    EXPECT_EQ(ime.ResultRead(), QString());
}

TEST_F(clsIMETest, ReadingsBelongToTheTargetOnly)
{
    ime.setTarget(&name);
    compose(&name, QStringLiteral("やま"));
    commit(&name, QStringLiteral("山"));
    ime.setTarget(&other);   // the old context is released with its readings
    EXPECT_EQ(ime.ResultRead(), QString());
    compose(&name, QStringLiteral("かわ"));
    commit(&name, QStringLiteral("川"));
    EXPECT_EQ(ime.ResultRead(), QString());
}

TEST_F(clsIMETest, ModesReadBackAsWrittenAndLeaveTheOtherStatusAlone)
{
    ime.setTarget(&name);
    ime.setConvertMode(3);
    for (int mode = 1; mode <= 5; ++mode) {
        ime.setIMEMode(mode);
        EXPECT_EQ(ime.IMEMode(), mode);
        EXPECT_EQ(ime.ConvertMode(), 3) << "IME mode " << mode << " touched the sentence mode";
    }
    ime.setIMEMode(2);
    for (int convert = 1; convert <= 4; ++convert) {
        ime.setConvertMode(convert);
        EXPECT_EQ(ime.ConvertMode(), convert);
    }
    ime.setConvertMode(7);   // not a sentence mode: nothing changes
    ime.setIMEMode(9);
    EXPECT_EQ(ime.ConvertMode(), 4);
    EXPECT_EQ(ime.IMEMode(), 2);

    // Half-width alphanumeric asks the input method for Latin input; hiragana takes it back.
    ime.setIMEMode(5);
    EXPECT_TRUE(name.inputMethodHints().testFlag(Qt::ImhPreferLatin));
    ime.setIMEMode(1);
    EXPECT_FALSE(name.inputMethodHints().testFlag(Qt::ImhPreferLatin));

    // The roman bit is the input method's own.
    const bool roman = ime.Roman();
    ime.setRoman(!roman);
    EXPECT_EQ(ime.Roman(), roman);
    EXPECT_EQ(ime.Version(), QString());

    ime.setEnabled(false);
    EXPECT_FALSE(ime.Enabled());
    EXPECT_FALSE(name.testAttribute(Qt::WA_InputMethodEnabled));
}

TEST_F(clsIMETest, InvalidTargetIsRefusedWithTheClassMessage)
{
    ime.setTarget(&name);
    PromptSeam::queueAnswer(1);
    ime.setTarget(nullptr);
    ASSERT_EQ(PromptSeam::shown().size(), 1u);
    EXPECT_EQ(PromptSeam::shown()[0].text, QStringLiteral("指定されたﾊﾝﾄﾞﾙは無効です"));
    EXPECT_EQ(PromptSeam::shown()[0].kind, QStringLiteral("stdmsgbox"));
    EXPECT_EQ(ime.Target(), &name);
    compose(&name, QStringLiteral("やま"));
    commit(&name, QStringLiteral("山"));
    EXPECT_EQ(ime.ResultRead(), QString());   // no context until a valid target is set
}

} // namespace
