// Fault runs over the adapter tool's setting screens: each flow's steps met by every fault (see
// tests/support/FaultRun.h).
#include "qztool/adapters/QzRegistrationFile.h"
#include "tests/qztool/adapters/QzSettingFixture.h"
#include "tests/support/FaultRun.h"

#include <QDateTime>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace {

// The start dialog's 「ファイルを開く」 with a registration file, the editor it opens, and 戻る.
class OpenRegistrationFlow : public QzSettingFixture {
public:
    void begin()
    {
        gQz().gfNetworkUse = true;
        QzRegistrationValues values;
        values.gbRegUnitIp = {10, 0, 0, 100};
        values.gsRegDataName = QStringLiteral("SCHOOL");
        QzAdapterRow row;
        row.fldNum = 4;
        row.ip = {10, 0, 0, 4};
        row.fldRemoteCh1 = 2;
        chosen = writeProgramFile(QStringLiteral("stick/QZREGIST.DAT"),
                                  qzEncodeRegistrationFile(values, {row}, QDateTime::currentDateTime()));
    }
    void run()
    {
        frmSettingNew::openFromMenu();
        QPointer<frmSettingNew> form = frmSettingNew::loaded();
        ASSERT_TRUE(form);
        QTest::mouseClick(form->optMode[1], Qt::LeftButton);
        PromptSeam::queueAnswer(chosen);
        QTest::mouseClick(form->cmdOk, Qt::LeftButton);
        settle();
        QPointer<frmSettingQZ> editor = frmSettingQZ::loaded();
        ASSERT_TRUE(editor);
        QTest::mouseClick(editor->cmdBack, Qt::LeftButton);
        settle();
        ASSERT_FALSE(frmSettingQZ::loaded());
    }

private:
    QString chosen;
};

const FaultFlow kFlows[] = {faultFlow<OpenRegistrationFlow>("OpenRegistrationFile")};

} // namespace

FAULT_RUNS(QzFaultRuns, kFlows);
