#include "shell/StartRoutine.h"

#include "core/ProgramState.h"
#include "core/mdlLocalSetting.h"
#include "shell/frmInputPassword.h"
#include "shell/frmMain.h"

#include <QFont>

bool gfnfStartProgram(const StartEnvironment &environment)
{
    if (!frmMain::load()->Form_Load(environment))
        return false;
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

void gsbSubstituteWindowsFonts()
{
    const QString sans = QStringLiteral("Noto Sans CJK JP");
    const QString mono = QStringLiteral("Noto Sans Mono CJK JP");
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {mono, sans});
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), sans);
    QFont::insertSubstitution(QStringLiteral("ＭＳ 明朝"), sans);
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐ明朝"), sans);
}
