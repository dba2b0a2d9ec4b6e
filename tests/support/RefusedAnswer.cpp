#include "tests/support/RefusedAnswer.h"

#include "platform/PromptSeam.h"
#include "tests/support/ProgramFolderTest.h"

#include <QPushButton>

void queueAnswerOnceRefused(int answer, const QString &folder, const QStringList &names)
{
    PromptSeam::queueInteraction([=](QWidget *box) {
        refuseAccessTo(folder, names);
        auto *button = box->findChild<QPushButton *>(QStringLiteral("cmdResult_%1").arg(answer));
        ASSERT_NE(button, nullptr) << "no answer " << answer;
        button->click();
    });
}
