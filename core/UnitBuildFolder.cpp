#include "core/UnitBuildFolder.h"

#include "core/TargetFolder.h"
#include "core/mdlFile.h"

#include <QDir>

// The temporary folder's name ends in random letters and is made only when no file or link of
// that name exists, with rights for its owner alone; nobody else can put anything into it.
UnitBuildFolder::UnitBuildFolder()
{
    if (!m_root.isValid())
        return;
    const QString folder = m_root.filePath(kUnitFolder);
    if (QDir().mkdir(folder))
        m_path = gfnsAddBackslash(folder);
}
