/*
 * Scripts a box's answer so that the folder starts refusing between the box's appearance and the
 * click, then checks the prompts that PromptSeam recorded.
 */
#include "tests/support/RefusedAnswer.h"

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QPushButton>
#include <cstring>
#include <gtest/gtest.h>

void queueAnswerOnceRefused(int answer, const QString &folder, const QStringList &names)
{
    // Captures by copy, since the interaction runs after this function has returned; answer 6, for
    // instance, clicks the button named cmdResult_6.
    PromptSeam::queueInteraction([=](QWidget *box) {
        refuseAccessTo(folder, names);
        auto *button = box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(answer));
        ASSERT_NE(button, nullptr) << "no answer " << answer;
        button->click();
    });
}

void expectRefusalTold(int question, const QString &path, bool streamUnderWay)
{
    const std::vector<PromptSeam::Prompt> &shown = PromptSeam::shown();
    // The exact count is asserted first, because the indexed reads below rely on it.
    ASSERT_EQ(shown.size(), streamUnderWay ? 3u : 2u);
    EXPECT_EQ(shown[0].number, question);
    EXPECT_EQ(shown[1].text, QString::fromLocal8Bit(std::strerror(refusedAccessError())) + QStringLiteral(": ") + path + QStringLiteral("(70)"));
    EXPECT_EQ(shown[1].icon, mbiCritical);
    if (streamUnderWay) {
        EXPECT_EQ(shown[2].number, 81);
    }
}
