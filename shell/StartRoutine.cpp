#include "shell/StartRoutine.h"

#include "core/ProgramState.h"
#include "core/mdlErrorReport.h"
#include "core/mdlLocalSetting.h"
#include "shell/frmInputPassword.h"
#include "shell/frmMain.h"
#include "shell/frmMainMenu.h"

namespace {

// The user the run belongs to: the one whose password matched, or the master when passwords
// are not in use. False when the program must end.
bool sbLogIn()
{
    PasswordSetting passwords;
    if (!gfnfGetPasswordSetting(passwords))
        return false;
    if (passwords.use != 1) {
        gState().giUserId = 0;
        return true;
    }
    frmInputPassword prompt;
    std::int16_t userId = -1;
    if (!prompt.mfnfCheckPassword(userId, passwords.user1, passwords.user2))
        return false;
    gState().giUserId = userId;
    return true;
}

} // namespace

bool gfnfStartProgram(const StartEnvironment &environment)
{
    // The start reads the master database and the working project many times: a lock or a disk
    // that fails them all is told once.
    const FileCauseToldOnce once;
    frmMain *main = frmMain::load();
    if (!main->Form_Load(environment) || !sbLogIn())
        return false;
    if (!frmMainMenu::load()->Form_Load())
        return false;
    gsbWriteDebugLog(QStringLiteral("メインメニュー表示終了"));
    return true;
}
