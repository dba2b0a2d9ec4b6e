/*
 * Moves the network and monitoring settings between numbered rows of the master database and
 * gQz(), and rebuilds the work database from the master's template tables. Each row is looked up
 * together with the text to give when it is missing. The rebuild fills a side file that takes the
 * target's place only when complete. Faults of the work database are told to the operator through
 * one shared flag, which holds back repeats until the database has been built or read again.
 */
#include "qztool/shell/mdlQzSetting.h"

#include "core/QvrError.h"
#include "core/SafeFileWrite.h"
#include "core/SettingStore.h"
#include "core/mdlErrorReport.h"
#include "core/mdlFile.h"
#include "qztool/shell/QzProgramState.h"

#include <QFile>
#include <utility>

using namespace SettingStore;

namespace {

const QString monitorMissing = QStringLiteral("ＱＺ状態監視の項目が無い");
const QString networkMissing = QStringLiteral("ネットワーク用の項目が無い");
const QString portMissing = QStringLiteral("ＴＣＰ通信ポートの項目が無い");
const QString monitorSpanMissing = QStringLiteral("監視間隔時間用の項目が無い");
const QString monitorPortMissing = QStringLiteral("監視通信ポート用の項目が無い");
const QString keepAliveMissing = QStringLiteral("ＱＺ接続維持間隔用の項目が無い");
const QString alarmMissing = QStringLiteral("アラーム音出力フラグ用の項目が無い");
const QString popupMissing = QStringLiteral("起動検出ポップアップフラグ用の項目が無い");
const QString retryMissing = QStringLiteral("再接続間隔時間用の項目が無い");

// Each of these must exist in the master, or the build stops with TableNotFound.
const char *const templateTables[] = {"tblSettingQZ", "tblMonitorQZ", "tblRemoteData"};

QVariant value1(Database &db, int row, const QString &missingText)
{
    return findLocalRow(db, row, missingText).value(QStringLiteral("fldValue1"));
}

void setValue1(Database &db, int row, const QString &missingText, const QVariant &value)
{
    Recordset rows = findLocalRow(db, row, missingText);
    writeFields(rows, {{"fldValue1", value}});
}

void readNetworkSetting(Database &db, std::uint8_t &storedMonitor)
{
    // Everything is read before anything is kept, so a failing row changes no setting.
    QzProgramState read = gQz();
    const Recordset network = findLocalRow(db, qlsNetwork, networkMissing);
    read.gfNetworkUse = toInt16(network.value(QStringLiteral("fldEnable"))) == 1;
    for (int i = 0; i < 4; ++i)
        read.gbUnitIp[i] = toByte(network.value(QLatin1String(valueFields[i])));
    read.glUnitPort = portFromDigits(findLocalRow(db, qlsPort, portMissing));
    const std::uint8_t monitor = toByte(findLocalRow(db, qlsMonitor, monitorMissing).value(QStringLiteral("fldEnable")));
    // Monitoring runs only with the network on as well: a stored 1 with the LAN off gives false
    // here, while storedMonitor still hands the 1 back.
    read.gfMonitorUse = read.gfNetworkUse && monitor == 1;
    const std::uint8_t span = toByte(value1(db, qlsMonitorSpan, monitorSpanMissing));
    // A stored 0 is read as 10, so the interval in gQz() is not 0 after a read.
    read.gbMonitorSpan = span == 0 ? 10 : span;
    read.glMonitorPort = portFromDigits(findLocalRow(db, qlsMonitorPort, monitorPortMissing));
    read.gbKeepAliveSpan = toByte(value1(db, qlsKeepAlive, keepAliveMissing));
    read.gfAlarmSound = toInt16(value1(db, qlsAlarmSound, alarmMissing)) == 1;
    read.gfTerminalPopup = toInt16(value1(db, qlsTerminalPopup, popupMissing)) == 1;
    read.giRetrySpan = toInt16(value1(db, qlsRetrySpan, retryMissing));
    read.gbLogMode = 0;
    // The copy started from gQz(), so members that no row covers keep their values.
    gQz() = read;
    storedMonitor = monitor;
}

} // namespace

bool gfnfGetNetworkSetting(std::uint8_t &storedMonitor, bool *rowMissing)
{
    return withMaster([&](Database &db) {
        try {
            readNetworkSetting(db, storedMonitor);
        } catch (const InternalCancel &) {
            // A missing row arrives as InternalCancel. It is noted and thrown on, so withMaster
            // still handles the failure. The flag is only set to true here; the caller has to
            // start it at false.
            if (rowMissing)
                *rowMissing = true;
            throw;
        }
    });
}

// Only the two flags come as arguments. The address, ports, intervals and other choices are taken
// from gQz(), so the caller must store the new values there first.
bool gfnfSetNetworkSetting(std::uint8_t lanFlag, std::uint8_t monitorFlag)
{
    return withMaster([&](Database &db) {
        const QzProgramState &state = gQz();
        // The settings belong together: a failure on any row leaves all of them as they were.
        Transaction transaction(db);
        Recordset network = findLocalRow(db, qlsNetwork, networkMissing);
        writeFields(network, {{"fldEnable", lanFlag},
                              {"fldValue1", state.gbUnitIp[0]},
                              {"fldValue2", state.gbUnitIp[1]},
                              {"fldValue3", state.gbUnitIp[2]},
                              {"fldValue4", state.gbUnitIp[3]}});
        Recordset port = findLocalRow(db, qlsPort, portMissing);
        writePortDigits(port, state.glUnitPort);
        // With lanFlag 0 the monitor row is not touched, so switching the LAN off and on again
        // finds the former choice.
        if (lanFlag == 1) {
            Recordset monitor = findLocalRow(db, qlsMonitor, monitorMissing);
            writeFields(monitor, {{"fldEnable", monitorFlag}});
        }
        setValue1(db, qlsMonitorSpan, monitorSpanMissing, state.gbMonitorSpan);
        Recordset monitorPort = findLocalRow(db, qlsMonitorPort, monitorPortMissing);
        writePortDigits(monitorPort, state.glMonitorPort);
        setValue1(db, qlsAlarmSound, alarmMissing, state.gfAlarmSound ? 1 : 0);
        setValue1(db, qlsTerminalPopup, popupMissing, state.gfTerminalPopup ? 1 : 0);
        setValue1(db, qlsRetrySpan, retryMissing, state.giRetrySpan);
        transaction.commit();
    });
}

bool fnfMakeWorkDatabase()
{
    const QString target = gfnsWorkDatabasePath();
    // Building beside the target leaves the previous work database in place when a step fails
    // midway.
    const QString scratch = target + QStringLiteral(".part");
    try {
        // A side file left by an interrupted run goes first, so its tables cannot clash with the
        // ones created below.
        tryDeleteFile(scratch);
        {
            // The enclosing block closes the database before the swap; Windows does not normally
            // let a file that is still open be replaced.
            Database work(scratch, Database::Mode::Create);
            work.attach(gQz().gsAppPath + QLatin1Char('/') + gProgram().masterDatabase, QStringLiteral("master"));
            for (const char *table : templateTables) {
                // The copy keeps the template's columns, types and key, and its rows.
                const QVariant create = work.scalar(
                    QStringLiteral("SELECT sql FROM master.sqlite_master WHERE type = 'table' AND name = ?"),
                    {QLatin1String(table)});
                if (!create.isValid())
                    throw DbError(DbErrorNo::TableNotFound, QStringLiteral("%1 が見つかりません。").arg(QLatin1String(table)));
                // SQLite stores the statement without a schema name, so it creates the table in
                // the new file and not in the attached master. The same column order then lets
                // SELECT * fill it.
                work.execute(create.toString());
                work.execute(QStringLiteral("INSERT INTO main.%1 SELECT * FROM master.%1").arg(QLatin1String(table)));
            }
            work.detach(QStringLiteral("master"));
        }
        gsbReplaceWithFile(scratch, target);
        gsbWorkDatabaseRead();
        return true;
    } catch (...) {
        tryDeleteFile(scratch);
        // A disk, a lock or a damaged file is told by its cause and the file, not reported as
        // the program's fault; the start ends either way.
        if (!tellStorageTrouble(std::current_exception()))
            gsbErrorReport(QString(), true);
    }
    return false;
}

QString gfnsWorkDatabasePath() { return gQz().gsAppPath + QStringLiteral("/QZTemp.dat"); }

namespace {
bool workFaultTold = false;
} // namespace

void gsbTellWorkDatabaseFault(const DbError &fault)
{
    // The exchange sets the flag and gives its old value: the first fault goes on to the message,
    // later ones are only logged until gsbWorkDatabaseRead() clears it.
    if (std::exchange(workFaultTold, true)) {
        gsbLogHandledError(fault.number(), fault.description());
        return;
    }
    // A disk or a lock has a cause of its own; a file that opens but is no database has none.
    if (tellRefusedWrite(fault))
        return;
    gsbLogHandledError(fault.number(), fault.description());
    tellFileCause(gfnsDamagedDatabaseCause(), fault.file().isEmpty() ? gfnsWorkDatabasePath() : fault.file());
}

bool gsbTellWorkDatabaseRefusal(const DbError &fault)
{
    // A fault with neither a foreign lock nor a system error code goes back untold and leaves the
    // told-once flag as it was.
    if (!fault.heldByAnother() && fault.systemError() == 0)
        return false;
    gsbTellWorkDatabaseFault(fault);
    return true;
}

void gsbWorkDatabaseRead() { workFaultTold = false; }
