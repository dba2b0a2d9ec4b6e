// The naming controls as the operator uses them: typing a name, picking presets and
// sub-entries, and the unit label that follows.
#include "core/CommentPickList.h"
#include "core/ProgramState.h"
#include "platform/Database.h"
#include "platform/SystemBeep.h"
#include "tests/support/ProgramFolderTest.h"

#include <QApplication>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kTable = QStringLiteral("tblGeneralBgm");

// Builds a small screen with the four controls and seeds the preset table they work from. The
// tests then act through key, mouse, focus and input method events, because the behaviour under
// test depends on how a text got into the box and not only on what it is.
class CommentPickListTest : public ProgramFolderTest {
protected:
    void SetUp() override
    {
        ProgramFolderTest::SetUp();
        {
            // A preset table with each kind of entry, in the test's copy of "Comment.dat".
            Database comments(programFile(QStringLiteral("Comment.dat")));
            comments.execute(QStringLiteral("DELETE FROM tblGeneralBgm"));
            // Each row holds the name, the sub-entry and the half-width label. A name ending in ＞
            // has sub-entries, one row for each, and ＊ marks the place the chosen one takes. 無表示
            // has a row but an empty label, which differs from having no row at all.
            const QStringList rows[] = {
                {QStringLiteral("予鈴"), QString(), QStringLiteral("ﾖﾚｲ")},
                {QStringLiteral("無表示"), QString(), QString()},
                {QStringLiteral("第＊時限＞"), QStringLiteral("１"), QStringLiteral("ﾀﾞｲ1ｼﾞｹﾞﾝ")},
                {QStringLiteral("第＊時限＞"), QStringLiteral("２"), QStringLiteral("ﾀﾞｲ2ｼﾞｹﾞﾝ")},
                {QStringLiteral("第＊時限＞"), QStringLiteral("３"), QStringLiteral("ﾀﾞｲ3ｼﾞｹﾞﾝ")},
                {QStringLiteral("行事＞"), QStringLiteral("運動会"), QStringLiteral("ｳﾝﾄﾞｳｶｲ")},
                {QStringLiteral("行事＞"), QStringLiteral("遠足"), QStringLiteral("ｴﾝｿｸ")},
            };
            // Numbers the rows 1 to 7 in the order above, which is the order the combo test
            // expects.
            int no = 0;
            for (const QStringList &row : rows)
                comments.execute(QStringLiteral("INSERT INTO tblGeneralBgm (fldNo, fldComment1, fldComment2, "
                                                "fldCommentQVR) VALUES (?, ?, ?, ?)"),
                                 {++no, row[0], row[1], row[2]});
        }
        screen.resize(400, 300);
        combo = new QComboBox(&screen);
        combo->setGeometry(10, 10, 300, 24);
        list = new QListWidget(&screen);
        list->resize(150, 100);
        label = new QLineEdit(&screen);
        label->setGeometry(10, 200, 200, 24);
        other = new QPushButton(&screen);
        other->setGeometry(250, 200, 60, 24);
        pickList = new CommentPickList(combo, list, label, &screen);
        // The rows are already in the table at this point, so the pick list finds them whenever it
        // reads.
        pickList->setPresetTable(kTable);
        pickList->placeListBelowCombo();
        screen.show();
        QApplication::setActiveWindow(&screen);
        // Focus changes drive several tests and need an active window. A fatal failure here makes
        // the test framework skip the test body.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
        combo->setFocus();
    }

    // Picks an entry from the combo's list as the arrow keys do.
    void pick(const QString &entry)
    {
        // The assertions in this helper end only the helper, not the test that called it.
        const int index = combo->findText(entry);
        ASSERT_GE(index, 0) << entry.toStdString();
        // Parks the selection on a neighbour so that a single arrow key lands on the entry: index
        // 0 is reached from 1 with Up, index 2 from 1 with Down. Setting the index from code is
        // not a user's choice to Qt, so the key press is what makes it a pick.
        combo->setCurrentIndex(index == 0 ? 1 : index - 1);
        QTest::keyClick(combo, index == 0 ? Qt::Key_Up : Qt::Key_Down);
        ASSERT_EQ(combo->currentIndex(), index);
    }
    static void type(QWidget *box, const QString &text)
    {
        // Sends the text with key code 0, since kana and kanji have no key of their own. Each
        // event is handled before the next one is sent.
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
    void clickItem(int row)
    {
        // An item view takes its mouse events on the viewport, and visualItemRect answers in the
        // viewport's co-ordinates.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // Parent of the controls below, which Qt deletes with it; the fixture must not delete them
    // itself.
    QWidget screen;
    QComboBox *combo = nullptr;
    QListWidget *list = nullptr;
    QLineEdit *label = nullptr;
    // Somewhere to move the focus, so that a test can leave the combo or the list.
    QPushButton *other = nullptr;
    CommentPickList *pickList = nullptr;
};

TEST_F(CommentPickListTest, ComboListsEachEntryOnceInPresetOrder)
{
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    // Seven rows become four entries: the three rows of 第＊時限＞ and the two of 行事＞ each show once.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("予鈴"), QStringLiteral("無表示"), QStringLiteral("第＊時限＞"),
                                    QStringLiteral("行事＞")}));
    EXPECT_EQ(combo->property("Tag").toString(), kTable);
    // Below the combo, right-aligned 16 pixels inside its right edge.
    EXPECT_EQ(list->geometry().topLeft(), QPoint(10 + 300 - 150 - 16, 10 + 24 + 2));
}

TEST_F(CommentPickListTest, PlainPresetBringsItsLabelOrEmptiesIt)
{
    // A label already filled shows that the pick replaces it.
    label->setText(QStringLiteral("OLD"));
    pick(QStringLiteral("予鈴"));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("予鈴"));
    EXPECT_EQ(label->text(), QStringLiteral("ﾖﾚｲ"));

    pick(QStringLiteral("無表示"));
    EXPECT_EQ(label->text(), QString());

    // Typing an entry's text is no pick: leaving the box brings no label and no sub-entries.
    combo->setFocus();
    combo->setEditText(QString());
    type(combo, QStringLiteral("予鈴"));
    other->setFocus();
    // The pick of 無表示 left the label empty, so a label brought by the typed name would show here.
    EXPECT_EQ(label->text(), QString());
    combo->setFocus();
    combo->setEditText(QString());
    type(combo, QStringLiteral("行事＞"));
    other->setFocus();
    EXPECT_FALSE(list->isVisible());
    // Leaving the box still strips the ＞ from a typed name, although no list opens.
    EXPECT_EQ(combo->currentText(), QStringLiteral("行事"));
}

TEST_F(CommentPickListTest, SubEntryGoesAtTheMarkAndBringsItsLabel)
{
    pick(QStringLiteral("第＊時限＞"));
    ASSERT_TRUE(list->isVisible());
    EXPECT_TRUE(list->hasFocus());
    ASSERT_EQ(list->count(), 3);
    // Row 2 is ３: it takes the place of ＊ and the ＞ goes, giving 第３時限.
    clickItem(2);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("第３時限"));
    EXPECT_EQ(label->text(), QStringLiteral("ﾀﾞｲ3ｼﾞｹﾞﾝ"));
    EXPECT_TRUE(combo->hasFocus());
}

TEST_F(CommentPickListTest, SubEntryWithoutMarkReplacesTheName)
{
    pick(QStringLiteral("行事＞"));
    clickItem(1);
    // 行事＞ has no ＊, so the sub-entry becomes the whole name.
    EXPECT_EQ(combo->currentText(), QStringLiteral("遠足"));
    EXPECT_EQ(label->text(), QStringLiteral("ｴﾝｿｸ"));
}

TEST_F(CommentPickListTest, LeavingTheListWithoutChoiceStripsTheEntry)
{
    label->setText(QStringLiteral("OLD"));
    pick(QStringLiteral("第＊時限＞"));
    ASSERT_TRUE(list->isVisible());
    other->setFocus();   // the list loses the focus with nothing selected
    EXPECT_FALSE(list->isVisible());
    // Both marks are removed, ＊ as well as ＞.
    EXPECT_EQ(combo->currentText(), QStringLiteral("第時限"));
    EXPECT_EQ(label->text(), QString());   // no preset row for the entry alone

    // A click on the screen's background closes a pending choice the same way.
    pick(QStringLiteral("行事＞"));
    ASSERT_TRUE(list->isVisible());
    // This point lies inside the 400 by 300 screen but outside its child controls.
    QTest::mouseClick(&screen, Qt::LeftButton, {}, QPoint(390, 290));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("行事"));
}

TEST_F(CommentPickListTest, ArrowKeysMoveThroughTheListAndEnterChooses)
{
    pick(QStringLiteral("第＊時限＞"));
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_TRUE(list->isVisible());
    ASSERT_NE(list->currentItem(), nullptr);
    // Reads the row the keys reached instead of assuming it, so the test does not depend on where
    // the first Down starts.
    const QString chosen = list->currentItem()->text();
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(combo->currentText(), QStringLiteral("第%1時限").arg(chosen));
    EXPECT_TRUE(label->text().startsWith(QStringLiteral("ﾀﾞｲ")));
}

TEST_F(CommentPickListTest, NameIsCutAt30BytesWithABeep)
{
    // Fifteen double-byte characters fill the 30 bytes exactly, so one more is refused whole.
    const QString fifteen = QString(15, QChar(u'あ'));
    type(combo, fifteen);
    const int before = SystemBeep::count();
    type(combo, QStringLiteral("い"));
    EXPECT_EQ(SystemBeep::count() - before, 1);
    EXPECT_EQ(combo->currentText(), fifteen);
}

TEST_F(CommentPickListTest, ConvertedWordsAddTheirReadingToTheLabelAndAnEmptyNameEmptiesIt)
{
    // Plays an input method's two steps: the kana being composed, then the converted word. The
    // commit carries only the word, so the reading can come only from the composing event before
    // it.
    const auto convert = [this](const QString &kana, const QString &word) {
        QWidget *target = QApplication::focusWidget();
        QInputMethodEvent composing(kana, {});
        QApplication::sendEvent(target, &composing);
        QInputMethodEvent committed;
        committed.setCommitString(word);
        QApplication::sendEvent(target, &committed);
    };
    ASSERT_TRUE(combo->hasFocus() || combo->lineEdit()->hasFocus());
    convert(QStringLiteral("あさ"), QStringLiteral("朝"));
    EXPECT_EQ(combo->currentText(), QStringLiteral("朝"));
    EXPECT_EQ(label->text(), QStringLiteral("ｱｻ"));
    convert(QStringLiteral("かい"), QStringLiteral("会"));
    EXPECT_EQ(label->text(), QStringLiteral("ｱｻｶｲ"));
    // Deleting a character removes nothing from the label; emptying the name empties it.
    QTest::keyClick(combo, Qt::Key_Backspace);
    // 朝 is still in the box here; the next Backspace removes it and empties the name.
    EXPECT_EQ(label->text(), QStringLiteral("ｱｻｶｲ"));
    QTest::keyClick(combo, Qt::Key_Backspace);
    EXPECT_EQ(label->text(), QString());
}

TEST_F(CommentPickListTest, LabelKeepsHalfWidthCharactersOnly)
{
    const int before = SystemBeep::count();
    label->setText(QStringLiteral("ＡＢ漢~ガ1"));
    // Full-width letters are narrowed, and ガ becomes two characters, ｶﾞ. 漢 and ~ are dropped,
    // which accounts for the two beeps.
    EXPECT_EQ(label->text(), QStringLiteral("ABｶﾞ1"));
    EXPECT_EQ(SystemBeep::count() - before, 2);
    label->setText(QString(25, QLatin1Char('x')));
    EXPECT_EQ(label->text().size(), CommentPickList::kLabelLength);
}

} // namespace
