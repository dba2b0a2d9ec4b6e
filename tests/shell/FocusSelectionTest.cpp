// A text box draws its selected text only while it has the focus, as the operator expects: the
// box that shows a selection is the box the next key goes to. The selection itself stays.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Pixels of the selection's colour the box draws.
int selectionPixels(QWidget *box)
{
    const QImage image = box->grab().toImage();
    const QRgb highlight = QApplication::palette(box).color(QPalette::Active, QPalette::Highlight).rgb();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += image.pixel(x, y) == highlight;
    return count;
}

class FocusSelectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&window);
        for (QWidget *control : std::initializer_list<QWidget *>{hour, spin, combo, other})
            layout->addWidget(control);
        spin->setValue(11);
        combo->setEditable(true);
        combo->setEditText(QStringLiteral("11"));
        window.show();
        activate(window);
    }
    static void activate(QWidget &w)
    {
        w.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    }

    QWidget window;
    QLineEdit *hour = new QLineEdit(QStringLiteral("11"));
    QSpinBox *spin = new QSpinBox;
    QComboBox *combo = new QComboBox;
    QLineEdit *other = new QLineEdit;
};

// A box whose text a screen selects while the focus is elsewhere (its grid, as it opens).
TEST_F(FocusSelectionTest, ABoxSelectedWithoutTheFocusShowsNoSelectionUntilItHasIt)
{
    const struct {
        QWidget *control;   // takes the focus
        QLineEdit *box;     // draws the text
    } boxes[] = {{hour, hour}, {spin, spin->findChild<QLineEdit *>()}, {combo, combo->lineEdit()}};
    for (const auto &[control, box] : boxes) {
        SCOPED_TRACE(control->metaObject()->className());
        other->setFocus();
        box->selectAll();
        EXPECT_EQ(selectionPixels(box), 0);
        EXPECT_EQ(box->selectedText(), QStringLiteral("11"));
        control->setFocus();
        EXPECT_GT(selectionPixels(box), 0);
    }
}

// A box that had the focus when another window opened keeps its selection; once that window has
// gone and the focus is put in another box, the selection shows no more.
TEST_F(FocusSelectionTest, ABoxLeftWhileAnotherWindowWasOpenShowsNoSelection)
{
    hour->setFocus();
    hour->selectAll();
    EXPECT_GT(selectionPixels(hour), 0);
    QWidget editor;
    editor.show();
    activate(editor);
    other->setFocus();
    editor.close();
    activate(window);
    ASSERT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(hour->selectedText(), QStringLiteral("11"));
    EXPECT_EQ(selectionPixels(hour), 0);
}

} // namespace
