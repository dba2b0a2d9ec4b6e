#pragma once
// The step editor opened from the day-pattern list as the clerk opens it, with the ways the
// clerk types a step, names the pattern and goes back.

#include "editors/frmPrgDayPattern.h"
#include "editors/frmPrgDayStep.h"
#include "platform/PromptSeam.h"
#include "schedule/mdlDayStep.h"
#include "tests/editors/EditorScreenFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <vector>

class DayStepFixture : public EditorScreenFixture<frmPrgDayPattern> {
protected:
    void SetUp() override
    {
        EditorScreenFixture::SetUp();
        resetDayStepState();
    }
    void TearDown() override
    {
        EditorScreenFixture::TearDown();
        resetDayStepState();
    }

    // Opens the list, chooses the pattern and opens the step editor on it.
    void openEditor(int pattern)
    {
        if (!screen)
            open();
        ASSERT_TRUE(screen);
        retype(screen->txtPatternNo, QString::number(pattern));
        click(screen->cmdShowPrgStep);
        editor = frmPrgDayStep::loaded();
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->isVisible());
    }
    void back() { click(editor->cmdBack); }

    // A new fixed-time step typed into the inputs and stored with "新規".
    void addStep(int hour, int minute, const QString &comment)
    {
        QComboBox *combo = editor->cboComment1[1];
        combo->setFocus();
        combo->lineEdit()->selectAll();
        type(combo, comment);
        retype(editor->txtHour[0], QString::number(hour));
        retype(editor->txtMinute[0], QString::number(minute));
        retype(editor->txtChime, QStringLiteral("1"));
        click(editor->cmdBroadcastInsert);
    }
    void nameInEditor(const QString &name, const QString &label)
    {
        QComboBox *combo = editor->cboComment1[0];
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Backspace);
        type(combo, name);
        retype(editor->txtCommentQvr, label);
    }
    static std::vector<int> prompts()
    {
        std::vector<int> numbers;
        for (const PromptSeam::Prompt &prompt : PromptSeam::shown())
            numbers.push_back(prompt.number);
        return numbers;
    }

    frmPrgDayStep *editor = nullptr;
};
