#pragma once
// The program's own message box. Every showing builds a fresh box, shows it modally over the
// main window through a local event loop (timers, sockets and other windows keep running) and
// returns the pressed button's MsgResult. A minimised main window (MainWindowRef.h) is restored
// before a box shows. A showing asked for by a handler whose screen was unloaded meanwhile does
// not return: the handler stops there (core/ScreenLifetime.h).
//
// Tests answer it through PromptSeam: a queued MsgResult is returned without a window (an
// answer that is no button of the set is reported), a queued interaction drives the real box.
// A box nobody queued an answer for is reported at once and answers with its focused button.

#include "core/MsgBoxShow.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

class frmMsgBox : public QDialog {
    Q_OBJECT
public:
    // Shows a prompt composed by the caller; returns when the box has closed.
    static int ShowModeless(const QString &sPrompt, int iMsgIcon, int iButtons, int iDefButton);
    // As ShowModeless; catalogueNumber names the catalogue message to a test (0 when composed).
    static int showRequest(const MsgBoxRequest &request, int catalogueNumber);

    // True while any box is showing (a handler running during a showing sees it open).
    static bool isLoaded();
    // Closes every open box unanswered; each showing returns 0.
    static void unload();

    // Called with true before a box shows and with false after it closed, so a window that
    // keeps itself on top (the pattern palette) can step down meanwhile.
    static void setShowingHook(std::function<void(bool showing)> hook);

    QLabel *lblMsg;
    QLabel *imgIcon;
    std::array<QPushButton *, 8> cmdResult{}; // index = MsgResult, 1-7; element 0 unused

    void msbLayoutMsgBox();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    explicit frmMsgBox(QWidget *owner);
    ~frmMsgBox() override;

    void setRequest(const MsgBoxRequest &request);
    void cmdResult_Click(int index);
    void closeUnanswered();
    bool handleKey(int key);
    int run(const std::function<void(QWidget *)> &interaction);

    int miResult = mbrNone;
    int miFocusButton = mbrOk;
    int miButtons = mbbOk;
    bool mfLabelAtIconTop = false;
};
