#pragma once
// A project with the chime rows 0-31 and the message row 0 every project starts with, and the
// chime and message register opened on it as the main menu opens it.

#include "editors/frmSetMessage.h"
#include "platform/SpreadGrid.h"
#include "platform/SystemBeep.h"
#include "tests/schedule/ProjectFixture.h"

#include <QApplication>
#include <QKeyEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <string>

class SoundRegisterFixture : public ProjectFixture {
protected:
    void SetUp() override
    {
        ProjectFixture::SetUp();
        for (int ch = 0; ch <= 31; ++ch)
            project.execute(QStringLiteral("INSERT INTO tblChime (fldCh, fldRepeat, fldComment, fldCommentQVR) "
                                           "VALUES (?, 1, '', '')"),
                            {ch});
        project.execute(QStringLiteral("INSERT INTO tblMessage (fldCh, fldComment, fldCommentQVR) VALUES (0, '', '')"));
    }
    void TearDown() override
    {
        delete screen;
        ProjectFixture::TearDown();
    }

    frmSetMessage *open()
    {
        screen = frmSetMessage::openFromMenu();
        QApplication::setActiveWindow(screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen));
        return screen;
    }
    template <class Widget>
    Widget *control(const char *name) const
    {
        auto *found = screen->findChild<Widget *>(QLatin1String(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    // Replaces a box's text as the operator does: select all, type.
    static void retype(QLineEdit *box, const QString &text)
    {
        box->setFocus();
        box->selectAll();
        if (text.isEmpty())
            QTest::keyClick(box, Qt::Key_Backspace);
        type(box, text);
    }
    void typeName(const QString &name) const
    {
        QComboBox *combo = screen->cboComment1;
        combo->setFocus();
        combo->lineEdit()->selectAll();
        QTest::keyClick(combo, Qt::Key_Backspace);
        type(combo, name);
    }
    // Key presses carrying any character, as a keyboard or an input method delivers them.
    static void type(QWidget *box, const QString &text)
    {
        for (const QChar ch : text) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(ch));
            QApplication::sendEvent(box, &press);
        }
    }
    void click(QPushButton *button) const { QTest::mouseClick(button, Qt::LeftButton); }
    // A stored row as "repeat|name|label" ("name|label" for a message); "" when missing.
    std::string chimeRow(int ch)
    {
        return project
            .scalar(QStringLiteral("SELECT fldRepeat || '|' || fldComment || '|' || fldCommentQVR FROM tblChime "
                                   "WHERE fldCh = ?"),
                    {ch})
            .toString()
            .toStdString();
    }
    std::string messageRow(int ch)
    {
        return project
            .scalar(QStringLiteral("SELECT fldComment || '|' || fldCommentQVR FROM tblMessage WHERE fldCh = ?"), {ch})
            .toString()
            .toStdString();
    }
    template <typename Action>
    static int beepsOf(Action action)
    {
        const int before = SystemBeep::count();
        action();
        return SystemBeep::count() - before;
    }

    QPointer<frmSetMessage> screen;
};
