#pragma once
// What becomes of a checked frame, by its result and command: passed on, passed on with no
// data to follow, turned into one of the on-air, mode-change or refusal events, or refused with
// a message in the words of the unit's situation. The rows both programs share live here; each
// program's own rows live in its subclass, chosen when the receiver is built.

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

enum class LanOutcome {
    Accepted,        // passed on; a request for data goes on to wait for it
    AcceptedNoData,  // passed on, and the unit sends nothing after this answer
    Refused,         // Error 15 with the text
    NowOnAir,        // a request refused because a broadcast is on air
    ModeChange,      // a mode change refused because a broadcast is on air
    ConnectNG,       // the unit refuses the session
};

struct LanVerdict {
    LanOutcome outcome = LanOutcome::Accepted;
    QString text;            // the message of a refusal
    bool withSuffix = false; // the description carries the code suffix too
};

struct LanResultQuery {
    quint8 command = 0;
    quint8 result = 0;
    quint8 detail = 0;
    QByteArray frame;    // the frame as received (its version bytes name the unit's version)
    QByteArray lastSend; // the last frame we handed over (a date request names its day)
    QDate today;
};

class LanResultPolicy {
public:
    virtual ~LanResultPolicy() = default;

    LanVerdict decide(const LanResultQuery &query) const;

    // The adapter commands belong to the group table of the adapter tool alone.
    virtual bool hasAdapterCommands() const = 0;
    // Only the adapter tool refuses a unit older than the link version.
    virtual bool checksUnitVersion() const = 0;

    // "(0xC : 0xR - 0xD)", appended to a refusal's text.
    static QString codeSuffix(quint8 command, quint8 result, quint8 detail);

protected:
    // The program's own row for this query, or nothing where the shared rows hold.
    virtual std::optional<LanVerdict> programRow(const LanResultQuery &query) const = 0;
    // The advice when the unit's version text sorts after the program's, and the label of the
    // program's version in the version-mismatch text.
    virtual QString updateProgramAdvice() const = 0;
    virtual QString programVersionLabel() const = 0;

    static LanVerdict accepted() { return {LanOutcome::Accepted, {}, false}; }
    static LanVerdict acceptedNoData() { return {LanOutcome::AcceptedNoData, {}, false}; }
    static LanVerdict refused(const QString &text, bool withSuffix)
    {
        return {LanOutcome::Refused, text, withSuffix};
    }
    static LanVerdict event(LanOutcome outcome) { return {outcome, {}, false}; }

    static QString noScheduleText();

private:
    LanVerdict onAirRow(const LanResultQuery &query) const;
    QString versionMismatchText(const QByteArray &frame) const;
    static QString dateMismatchText(const LanResultQuery &query);
};
