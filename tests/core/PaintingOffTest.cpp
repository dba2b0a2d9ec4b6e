// The fault runs' painting switch: while it lives, windows shown are never painted, yet they show,
// take the focus and keep their geometry as before; once it ends, windows paint again.
#include "tests/support/PaintingOff.h"

#include <QDialog>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace {

class PaintCountingEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        ++paints;
        QLineEdit::paintEvent(event);
    }
};

struct Window {
    QDialog dialog;
    PaintCountingEdit *edit = new PaintCountingEdit(&dialog);
    Window()
    {
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(edit);
        dialog.resize(200, 80);
    }
};

TEST(PaintingOffTest, AWindowShownMeanwhileIsNeverPaintedButShowsAndTakesTheFocus)
{
    auto off = std::make_unique<PaintingOff>();
    Window window;
    window.dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window.dialog));
    window.edit->setFocus();
    // A widget of the program's that pauses its own painting and lets it go again stays unpainted.
    window.edit->setUpdatesEnabled(false);
    window.edit->setUpdatesEnabled(true);
    window.edit->repaint();
    window.dialog.repaint();
    EXPECT_EQ(window.edit->paints, 0);
    EXPECT_TRUE(window.edit->isVisible());
    EXPECT_EQ(window.dialog.size(), QSize(200, 80));
    QTRY_COMPARE(QApplication::focusWidget(), window.edit);

    off.reset();
    Window later;
    later.dialog.show();
    QTRY_VERIFY(later.edit->paints > 0);
}

} // namespace
