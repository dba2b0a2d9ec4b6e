#pragma once
// The LAN connection settings screen opened from the menu, with LAN use on and the unit's port
// that of the fake unit.
#include "core/ProgramState.h"
#include "core/mdlLocalSetting.h"
#include "session/frmSetLanConnect.h"
#include "tests/session/SessionFixture.h"
#include "tests/support/TestWait.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

class SetLanConnectFixture : public SessionFixture {
protected:
    void SetUp() override
    {
        SessionFixture::SetUp();
        gState().gfNetworkUse = true;
        gState().glUnitPort = unit.port();
    }
    void TearDown() override
    {
        frmSetLanConnect::unload();
        SessionFixture::TearDown();
    }
    frmSetLanConnect *open()
    {
        form = frmSetLanConnect::openFromMenu();
        form->show();
        QApplication::setActiveWindow(form);
        return form;
    }
    // The screen open with its port box unlocked and holding the focus.
    bool openAtThePort()
    {
        open();
        form->chkPortChange->click();
        form->txtPort->setFocus();
        return testWaitFor([&] { return form->txtPort->hasFocus(); }, 2000);
    }
    // The settings as the store now holds them.
    static ProgramState stored()
    {
        const ProgramState before = gState();
        EXPECT_TRUE(gfnfGetNetworkSetting());
        ProgramState read = gState();
        gState() = before;
        return read;
    }

    QPointer<frmSetLanConnect> form;
};
