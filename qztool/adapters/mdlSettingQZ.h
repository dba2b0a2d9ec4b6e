#pragma once
// The rules of the adapter list editor (frmSettingQZ), apart from its widgets: the texts of the
// list's cells and of the remote-number tooltips, the reading of a list row back into the entry
// fields, the six checks of a register, the writing and deleting of one adapter, the checks
// before the registration file is made and the wait for a destination that can take it.

#include "core/MakeTarget.h"
#include "qztool/adapters/QzRegistrationFile.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Database;
class QWidget;

// An IP-address box as read: each octet's text, empty when its box is empty.
using IpOctetTexts = std::array<QString, 4>;

// The list's columns 1-8 (the row header is the adapter number).
namespace QzListCol {
constexpr int IpAddress = 1;
constexpr int Subnet = 2;
constexpr int Gateway = 3;
constexpr int RemoteCh1 = 4;
constexpr int RemoteCh2 = 5;
constexpr int Comment = 6;
constexpr int CommentQVR = 7;
constexpr int Mac = 8;
constexpr int Count = 8;
}

// The summary of one remote-broadcast registration of the unit, e.g.
// "開始: 1ch ﾒｯｾｰｼﾞ: 1ch/2回 終了: 3ch".
QString gfnsRemoteSettngToStr(std::uint8_t bStartChime, std::uint8_t bMessage, std::uint8_t bMsgRepeat,
                              std::uint8_t bEndChime);

// The tooltips of the remote numbers 0-50: 0 "無効", n the summary of the unit's registration
// n in tblRemoteData, empty where the unit has none.
std::array<QString, 51> qzRemoteSummaries(Database &work);

// The texts of the list's columns 1-8 for one adapter.
QStringList qzListTexts(const QzAdapterRow &row);

// True when no octet is empty (blanks trimmed) and the octets do not add up to 0.
bool fnfIsIpValid(const IpOctetTexts &octets);
// The octets as bytes; only for a valid box.
Ipv4Bytes qzIpBytes(const IpOctetTexts &octets);
IpOctetTexts qzIpTexts(const Ipv4Bytes &ip);

// sbSetIpText: the octets of a list address ("192.168.  1. 10"); none for an empty cell, which
// leaves the box as it is.
std::optional<IpOctetTexts> qzSplitIpText(const QString &cell);

// sbSetRemoteCh: a terminal's number box and stop box from its list cell; none for an empty
// cell, which leaves the terminal as it is.
struct QzRemoteField {
    QString number;
    bool stopped = false;
};
std::optional<QzRemoteField> qzRemoteField(const QString &cell);

// A list row as the entry fields read it: an empty terminal cell of an occupied row reads "0".
QStringList qzRowForFields(const QStringList &listTexts);

// What the entry fields hold when "登録" is pressed.
struct QzAdapterEntry {
    IpOctetTexts ip, subnet, gateway;
    QString remoteCh1, remoteCh2;  // the number boxes
    bool stop1 = false, stop2 = false;
    QString comment, commentQVR;
};

// The box a refused register puts the focus on.
enum class QzEntryFocus { IpAddress, Subnet, RemoteCh1 };
struct QzEntryRefusal {
    int message;
    QzEntryFocus focus;
};

// fnfCheckInput: the six checks of a register on list row r, in order; none when it passes.
std::optional<QzEntryRefusal> fnfCheckInput(Database &work, int r, const QzAdapterEntry &entry,
                                            const IpOctetTexts &unitAddress);

// The adapter row the entry makes for number r (a stop box gives 255).
QzAdapterRow qzAdapterFromEntry(int r, const QzAdapterEntry &entry);

bool qzAdapterExists(Database &work, int r);
// Adds the adapter, or overwrites the fields the editor owns (never the port, MAC or state).
void qzStoreAdapter(Database &work, const QzAdapterRow &row);
void qzDeleteAdapter(Database &work, int r);

// The fourth octet offered on the next row after a register: one up while below 255, and only
// when that row is empty.
QString qzNextFourthOctet(const QString &octet4, bool nextRowEmpty);

// fnfCheckMake: the number of adapters, and what stops the making or must be asked first.
struct QzMakeCheck {
    int adapters = 0;
    int refusal = 0;               // 20016 no adapter, 20011 unit address not valid
    bool askOtherAddress = false;  // 20019: the unit box differs from the network settings
};
QzMakeCheck fnfCheckMake(Database &work, const IpOctetTexts &unitBox, bool networkUse, const Ipv4Bytes &gbUnitIp);

// The old "QZREGIST.DAT" the operator agreed to let go, in the spelling the folder holds;
// empty when there is none. `goesFirst`: the medium has room for the new file only once the old
// one is deleted, so the delivery deletes it just before writing.
struct QzOldRegFile {
    QString path;
    bool goesFirst = false;
};

// fnfCheckDrive: progress 2, the wait for a usable target with the question about an old
// "QZREGIST.DAT", the account's right to delete that file, progress 3 and the room for the new
// file in whole clusters of the target's drive, counted with what the old file gives back. It
// deletes nothing. Every refusal is told and ends in InternalCancel (an old file the account may
// not delete in QvrError 70, for the make's failure handler to tell), as does a stop on the
// progress dialog.
QzOldRegFile fnfCheckDrive(const MakeTarget &target, QWidget *owner);

// Bytes the registration file takes on a drive with this cluster size.
std::int32_t qzRegFileNeededSpace(std::int32_t clusterSize);

// Puts the staging file "QZREGIST.tmp" of the program folder into the folder as "QZREGIST.DAT",
// stamped with its header and byte sum. The stamped file gets its final name in one rename in
// the folder, so a failure leaves no partial "QZREGIST.DAT" and, unless it had to go first for
// room, the old file as it was; the old file the operator let go is gone afterwards, as is the
// staging file.
void qzDeliverRegFile(const QString &programFolder, const QString &folder, const QzOldRegFile &old = {});

// The file name of the delivered registration file.
inline const QString kRegFileName = QStringLiteral("QZREGIST.DAT");
