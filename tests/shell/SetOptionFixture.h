/*
 * Drives the option dialog for the shell tests and reads back what it stored. A test calls start
 * first, because open works on the main menu that is then loaded. The work on the dialog is passed
 * to open as a callback, and row reads the database itself, so a result never rests on what the
 * dialog shows.
 */
#pragma once
// The option dialog opened from the main menu's Setting menu and filled in as the operator
// fills it in, and its rows in "Master.dat".

#include "core/ProgramState.h"
#include "platform/Database.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "shell/frmSetOption.h"
#include "tests/shell/StartUpFixture.h"

#include <QDir>
#include <QLineEdit>
#include <QTest>
#include <functional>

class SetOptionFixture : public StartUpFixture {
protected:
    void start(const QString &edition)
    {
        ASSERT_TRUE(gfnfStartProgram(environment(edition)));
    }
    void open(const std::function<void(frmSetOption &)> &fill)
    {
        // Queued before the menu item is triggered, so the callback is already waiting when the
        // dialog appears.
        PromptSeam::queueInteraction([fill](QWidget *dialog) { fill(*qobject_cast<frmSetOption *>(dialog)); },
                                       QStringLiteral("option"));
        frmMainMenu::loaded()->mnuSettingOption->trigger();
    }
    static void type(QLineEdit *box, const QString &text)
    {
        // With the old text selected the first key replaces it; otherwise the digits would join
        // what the box already holds.
        box->selectAll();
        QTest::keyClicks(box, text);
    }
    static void setRange(frmSetOption &d, const char *sh, const char *sm, const char *eh, const char *em)
    {
        // The start hour goes in before the end hour, since a start later than the end pulls the
        // end along with it. Typed last, the end stays as given.
        type(d.txtHour[0], QLatin1String(sh));
        type(d.txtMinute[0], QLatin1String(sm));
        type(d.txtHour[1], QLatin1String(eh));
        type(d.txtMinute[1], QLatin1String(em));
    }
    QString row(int no) const
    {
        Database db(QDir(gState().gsAppPath).filePath(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        Statement r(db, QStringLiteral("SELECT fldEnable, fldValue1, fldValue2, fldValue3, fldValue4 FROM tblLocalSetting WHERE fldSettingNo = ?"),
                    {no});
        // The enable flag comes first, then start hour and minute, then end hour and minute, as in
        // "1,8,0,17,0". A missing row gives an empty string.
        QStringList values;
        if (r.next())
            for (int i = 0; i < 5; ++i)
                values << r.value(i).toString();
        return values.join(QLatin1Char(','));
    }
};
