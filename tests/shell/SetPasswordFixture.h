#pragma once
// The password dialog opened from the main menu's Setting menu over a started program, filled
// in as the master fills it in, and its rows in "Master.dat".

#include "platform/Database.h"
#include "shell/StartRoutine.h"
#include "shell/frmMainMenu.h"
#include "shell/frmSetPassword.h"
#include "tests/shell/StartUpFixture.h"

#include <functional>

class SetPasswordFixture : public StartUpFixture {
protected:
    void SetUp() override
    {
        StartUpFixture::SetUp();
        ASSERT_TRUE(gfnfStartProgram(environment()));
    }
    // Opens the dialog from the Setting menu and lets `fill` work in it.
    void openAndFill(const std::function<void(frmSetPassword &)> &fill)
    {
        PromptSeam::queueInteraction([fill](QWidget *dialog) { fill(*qobject_cast<frmSetPassword *>(dialog)); },
                                       QStringLiteral("password-setting"));
        frmMainMenu::loaded()->mnuSettingPassword->trigger();
    }
    QString userRow(int id) const
    {
        Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        Statement row(db, QStringLiteral("SELECT fldText, fldValue1, fldValue2, fldValue3, fldValue4, fldValue5, fldValue6, "
                                         "fldValue7, fldValue8 FROM tblUserSetting WHERE fldID = ?"),
                      {id});
        QStringList values;
        if (row.next())
            for (int i = 0; i < 9; ++i)
                values << row.value(i).toString();
        return values.join(QLatin1Char(','));
    }
    QString passwordRow() const
    {
        Database db(programFile(QStringLiteral("Master.dat")), Database::Mode::ReadOnly);
        Statement row(db, QStringLiteral("SELECT fldEnable, fldValue1, fldValue2 FROM tblLocalSetting WHERE fldSettingNo = 1"));
        return row.next() ? QStringLiteral("%1,%2,%3").arg(row.value(0).toInt()).arg(row.value(1).toInt()).arg(row.value(2).toInt())
                          : QString();
    }
};
