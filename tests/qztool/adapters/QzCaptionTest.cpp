// The caption above an entry box: as high as a box, on its place's bottom line, and short of
// the letters of its frame's caption where it would reach them.
#include "platform/Twips.h"
#include "qztool/adapters/QzCaption.h"
#include "qztool/adapters/QzFrame.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace {

TEST(QzCaptionTest, GrowsUpToABoxHeightShortOfItsFramesCaption)
{
    QWidget form;
    QzFrame titled(QStringLiteral("QVR-X740との通信設定"), &form);
    QzFrame untitled(QString(), &form);
    titled.resize(Twips::toPixels(3135), Twips::toPixels(1455));
    untitled.resize(titled.size());
    const QRect letters = titled.captionLetters();
    ASSERT_FALSE(letters.isEmpty());
    ASSERT_TRUE(untitled.captionLetters().isEmpty());
    const int boxHeight = Twips::toPixels(270);

    struct Case {
        const char *what;
        QzFrame *frame;
        QRect place;
        int top;   // where the caption's top comes to
    };
    const QRect underCaption = Twips::toPixels(240, 270, 1500, 180);
    const QRect lower = Twips::toPixels(240, 1020, 700, 180);
    const QRect beside = Twips::toPixels(2400, 300, 600, 180);   // right of the caption's letters
    ASSERT_GT(beside.left(), letters.right());
    ASSERT_LE(underCaption.bottom() + 1 - boxHeight, letters.bottom()) << "grown a box high, it would reach the letters";
    const Case cases[] = {
        {"under the caption", &titled, underCaption, letters.bottom() + 1},
        {"lower in the frame", &titled, lower, lower.bottom() + 1 - boxHeight},
        {"beside the caption", &titled, beside, beside.bottom() + 1 - boxHeight},
        {"in a frame without a caption", &untitled, underCaption, underCaption.bottom() + 1 - boxHeight},
    };
    for (const Case &c : cases) {
        QLabel *label = qzCaption(c.frame, QStringLiteral("lblCaption"), QStringLiteral("IPアドレス"), c.place);
        EXPECT_EQ(label->y(), c.top) << c.what;
        EXPECT_EQ(label->geometry().bottom(), c.place.bottom()) << c.what << ": its bottom line";
        EXPECT_FALSE(label->geometry().intersects(letters) && c.frame == &titled) << c.what;
        EXPECT_EQ(label->font(), c.frame->font()) << c.what << ": the frame's font";
    }
}

} // namespace
