// The adapter tool's session windows when the unit closes the link while a message that the
// window's own frame handler put up is open: that message is the only one, the window goes on
// only as far as it still exists and is usable again, and the hub stays loaded. The windows
// whose frame handlers show no message (the adapter setting's start dialog, the main window,
// the monitor) are left out of the table.

#include "platform/MsgBoxCodes.h"
#include "platform/PromptSeam.h"
#include "qztool/adapters/frmSettingQZ.h"
#include "qztool/adapters/mdlSettingQZ.h"
#include "tests/qztool/shell/QzSessionFixture.h"
#include "tests/support/TestWait.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <functional>

using namespace LanCommand;
using namespace LanResult;

namespace {

struct Row {
    const char *name;
    const char *message; // the message the window's frame handler shows
    bool hubStaysLoaded; // false where the window ends the session itself after the message
    // Opens the window and starts its session, `hold` queued for the message.
    std::function<QWidget *(FakeUnit &, const std::function<void()> &hold)> start;
};
void PrintTo(const Row &row, std::ostream *out) { *out << row.name; }

const Row kRows[] = {
    {"SetOption", "110, the connection test's success after the disconnect", false,
     [](FakeUnit &, const std::function<void()> &hold) -> QWidget * {
         frmSetOption::Show();
         frmSetOption *dialog = frmSetOption::loaded();
         hold();
         dialog->cmdConnect->click();
         return dialog;
     }},
    {"SettingQZ", "81, the unit cut the transfer short", true,
     [](FakeUnit &unit, const std::function<void()> &hold) -> QWidget * {
         QzSessionFixture::storeOneAdapter();
         unit.scenario().on(cmdQzSettingSend).reply(resAbort);
         frmSettingQZ *form = frmSettingQZ::open(mmTransfer);
         form->mfEdited = true;
         PromptSeam::queueAnswer(mbrYes); // 156
         hold();
         QTest::mouseClick(form->cmdSend, Qt::LeftButton);
         return form;
     }},
};

class QzSessionScreenLinkCutTest : public QzSessionFixture, public ::testing::WithParamInterface<Row> {
protected:
    void SetUp() override
    {
        QzSessionFixture::SetUp();
        useOwnTempFolder();
        useRegisteredUnitWithoutMonitor();
    }
    void TearDown() override
    {
        PromptSeam::clear();
        frmSettingQZ::unload();
        QzSessionFixture::TearDown();
    }
};

TEST_P(QzSessionScreenLinkCutTest, TheUnitClosingTheLinkUnderTheWindowsMessageLeavesThatMessageOnly)
{
    SCOPED_TRACE(GetParam().message);
    size_t heldAt = 0;
    const auto hold = [&] {
        PromptSeam::queueInteraction([&](QWidget *) {
            heldAt = PromptSeam::shown().size();
            unit.dropConnections();
            EXPECT_TRUE(testWaitFor([&] { return qz::frmNetLog::loaded()->tcpSock->State() != 7; }, 3000));
        });
    };
    const QPointer<QWidget> window = GetParam().start(unit, hold);
    // The window's handler has run to its end once the wait sees the message held.
    ASSERT_TRUE(testWaitFor([&] { return heldAt > 0; }, 10000));
    ASSERT_FALSE(window.isNull());
    EXPECT_TRUE(testWaitFor([&] { return window && window->isEnabled(); }, 5000));
    EXPECT_EQ(PromptSeam::shown().size(), heldAt) << PromptSeam::shown().back().text.toStdString();
    EXPECT_EQ(PromptSeam::pendingAnswers(), 0);
    EXPECT_EQ(hubLoaded(), GetParam().hubStaysLoaded);
}

INSTANTIATE_TEST_SUITE_P(Windows, QzSessionScreenLinkCutTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) { return std::string(info.param.name); });

} // namespace
