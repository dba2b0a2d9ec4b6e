// A caret stands only where the typed keys go: the schedule screens open on their grids with no
// caret in any text box, and the pattern list back from the step editor shows one in its name
// box, where its focus is, and none in the others.
//
// A caret is seen as the desktop draws it: a solid bar of the text's colour, a whole line of
// text high, at the box's cursor. No glyph of the boxes' digits and names draws a stroke that
// tall in that colour, and the box's selection shows no colour of its own without the focus.
#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgDayStep.h"
#include "editors/frmSetMessage.h"
#include "platform/SpreadGrid.h"
#include "shell/frmMain.h"
#include "tests/shell/MainMenuFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

bool showsCaret(QLineEdit *box)
{
    const QImage image = box->grab().toImage();
    const QRect around = box->inputMethodQuery(Qt::ImCursorRectangle).toRect().intersected(image.rect());
    const QRgb text = box->palette().color(QPalette::Text).rgb();
    const int lineHeight = box->fontMetrics().height();
    for (int x = around.left(); x <= around.right(); ++x) {
        int run = 0;
        for (int y = 0; y < image.height(); ++y) {
            run = image.pixel(x, y) == text ? run + 1 : 0;
            if (run >= lineHeight)
                return true;
        }
    }
    return false;
}

// The shown text boxes of a screen that draw a caret without the focus, by name.
QStringList unfocusedBoxesWithCaret(QWidget *screen)
{
    QStringList found;
    for (QLineEdit *box : screen->findChildren<QLineEdit *>())
        if (box->isVisible() && !box->hasFocus() && showsCaret(box))
            found << (box->objectName().isEmpty() ? box->parentWidget()->objectName() : box->objectName());
    return found;
}

class CaretTest : public MainMenuFixture {
protected:
    void openScreen(int index)
    {
        frmMain::loaded()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frmMain::loaded()));
        QTest::mouseClick(button(index), Qt::LeftButton);
        QCoreApplication::processEvents();
    }
    // The keys go to `focused`; a caret stands only there, blinking when it is a text box.
    void expectCaretOnlyIn(QWidget *screen, QWidget *focused)
    {
        ASSERT_EQ(QApplication::focusWidget(), focused);
        EXPECT_EQ(unfocusedBoxesWithCaret(screen).join(u',').toStdString(), "");
        if (auto *combo = qobject_cast<QComboBox *>(focused)) {
            QTRY_VERIFY(showsCaret(combo->lineEdit()));
        }
    }
};

TEST_F(CaretTest, TheRegisterOpensWithNoCaretBesideItsGrid)
{
    ASSERT_TRUE(start());
    openScreen(0);
    frmSetMessage *screen = frmSetMessage::loaded();
    ASSERT_NE(screen, nullptr);
    expectCaretOnlyIn(screen, screen->sstSource[0]);
}

TEST_F(CaretTest, ThePatternListShowsNoCaretAsItOpensAndAfterTheStepEditor)
{
    ASSERT_TRUE(start());
    openScreen(1);
    frmPrgDayPattern *list = frmPrgDayPattern::loaded();
    ASSERT_NE(list, nullptr);
    expectCaretOnlyIn(list, list->sstDayPattern);

    QTest::mouseClick(list->cmdShowPrgStep, Qt::LeftButton);
    frmPrgDayStep *editor = frmPrgDayStep::loaded();
    ASSERT_NE(editor, nullptr);
    QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
    QCoreApplication::processEvents();
    expectCaretOnlyIn(list, list->cboComment1);
}

} // namespace
