/*
 * Supplies the advice and label that LanResultPolicy::versionMismatchText() sets into its message.
 */
#include "link/LanResultPolicyPc.h"

QString LanResultPolicyPc::updateProgramAdvice() const
{
    return QStringLiteral("データ入力ソフトをバージョンアップしてください。");
}

QString LanResultPolicyPc::programVersionLabel() const
{
    return QStringLiteral("，入力ソフト：");
}
