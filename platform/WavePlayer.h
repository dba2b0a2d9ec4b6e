#pragma once
// Plays one WAV file at a time in the background: open a file, play it from the start, stop,
// close. While a file is open the player reports its status every 250 ms (statusUpdate); a play
// that ends by itself, at the end of the file or because the sound device gave up, signals
// done() once. A failure (an unreadable file, a format the device cannot take, no sound device
// at all) leaves the player closed and says why in errorText(), so the caller shows it as it
// shows any other failure.
//
// Screens never construct a player themselves: create() gives the real one, or whatever a test
// installed with setFactory(), so tests drive a fake and check what the screen asks of it.

#include <QObject>
#include <QString>
#include <functional>

class WavePlayer : public QObject {
    Q_OBJECT
public:
    enum Mode { ModeNotOpen, ModeStopped, ModePlaying };

    using Factory = std::function<WavePlayer *(QObject *parent)>;
    static WavePlayer *create(QObject *parent);
    // Tests: every later create() calls `factory`; an empty factory restores the real player.
    static void setFactory(Factory factory);

    using QObject::QObject;

    // False when the file cannot be played; errorText() then says why.
    virtual bool open(const QString &fileName) = 0;
    // Starts at position 0 and returns at once; false (and closed) when the device refuses.
    virtual bool play() = 0;
    virtual void stop() = 0;
    virtual void close() = 0;
    virtual Mode mode() const = 0;
    virtual qint64 length() const = 0;    // ms, 0 while closed
    virtual qint64 position() const = 0;  // ms
    virtual QString fileName() const = 0;
    // Why the last open or play failed, empty after a success.
    virtual QString errorText() const = 0;

signals:
    void statusUpdate();
    void done();
};

// The period of statusUpdate while a file is open.
constexpr int kWaveStatusIntervalMs = 250;

// Tells the operator why a play failed (the player's errorText(), read before it was closed) in
// the standard message box, as any other failure is told; a play that worked tells nothing.
void showWaveFailure(const QString &why);
