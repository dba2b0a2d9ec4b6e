/*
 * Holds the main menu's logic apart from its window: opening the last project, clearing working
 * files, recognising a typed code and reading a message number.
 */
#include "shell/mdlMainMenu.h"

#include "core/ProgramState.h"
#include "core/frmMsgBox.h"
#include "core/mdlFile.h"
#include "core/mdlSub.h"
#include "shell/ProjectFileService.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace {
constexpr int kLastViewableMessage = 164;

QString programFile(const char *name) { return QDir(gState().gsAppPath).filePath(QLatin1String(name)); }

void tellLastFileLost(const QString &path, const QString &what)
{
    frmMsgBox::ShowModeless(QStringLiteral("前回開いたファイル\r'") + path + QStringLiteral("'\r") + what
                                + QStringLiteral("\r新しくファイルを作成します。"),
                            mbiCritical, mbbOk, mbdFirst);
}
} // namespace

bool gsbOpenLastProject(ProjectFileService &files)
{
    const QString last = files.fnsGetLastFile();
    // kNew stands for no file to reopen, so nothing is reported as lost.
    if (last == ProjectFileService::kNew)
        return files.fnfRestoreOrNew();
    if (QFileInfo(gfnsNormalPath(last)).isFile()) {
        if (files.fnfOpenFile(last))
            return true;
        tellLastFileLost(last, QStringLiteral("は開くことができませんでした。"));
    } else {
        tellLastFileLost(last, QStringLiteral("が見つかりませんでした。"));
    }
    // Both failures, a missing file and one that will not open, end here after their message.
    return files.fnfNewFile();
}

void gsbCleanProgramFolder()
{
    gsbCompactDatabase(programFile("Master.dat"));
    for (const char *name : {"QVR-PC.dat", "network.tmp", "network.part", "QVR-NET.dat"})
        gsbDeleteDatabaseFile(programFile(name));
}

bool DebugCodeBuffer::type(QChar key, const std::function<bool()> &askSwitch)
{
    if (key == u'\b') {
        m_buffer.clear();
        return false;
    }
    m_buffer += key;
    bool switched = false;
    // If askSwitch declines, the buffer keeps the full code and the next key clears it below.
    if (m_buffer == kCode && askSwitch()) {
        m_buffer.clear();
        switched = true;
    }
    // A wrong key is not dropped at once: the buffer empties when it outgrows the code, or on
    // backspace.
    if (m_buffer.size() > kCode.size())
        m_buffer.clear();
    return switched;
}

std::optional<int> gfniMessageViewerNumber(const QString &text)
{
    // The leading number of the text, as the viewer's box reads it; anything else counts as 0.
    static const QRegularExpression leadingNumber(QStringLiteral("^\\s*[-+]?(\\d+\\.?\\d*|\\.\\d+)"));
    const QRegularExpressionMatch match = leadingNumber.match(text);
    const double value = match.hasMatch() ? match.captured(0).trimmed().toDouble() : 0.0;
    // Halves go to the even neighbour, as whole-number conversions do throughout the program.
    const double rounded = std::nearbyint(value);
    // Tested after rounding: "164.5" becomes 164 and passes, "0.5" becomes 0 and gives no number.
    // Negative numbers pass.
    if (rounded == 0 || rounded > kLastViewableMessage)
        return std::nullopt;
    // A number far below the catalogue is shown as the catalogue's reply for an unknown number.
    return rounded < -32768 ? -32768 : int(rounded);
}
