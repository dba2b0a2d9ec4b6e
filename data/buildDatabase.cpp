// Build-time tool: makes one shipped database ("Master.dat", "Comment.dat" or the adapter
// tool's "Mastqz.dat") from its SQL text. The template tables come from the schema modules
// (core/, qztool/adapters/), so the shipped templates and the databases the programs create
// can never differ in shape.
//   qvr_databuild master|comment|mastqz <output> <sql file>...
// The file is assembled under a scratch name and renamed into place, so a failed build never
// leaves a half-filled database where the tests and the program would take it for whole.

#include "core/CommentSchema.h"
#include "core/ProjectSchema.h"
#include "platform/Database.h"
#include "qztool/adapters/QzAdapterSchema.h"

#include <QFile>
#include <cstdio>
#include <filesystem>

namespace {

QString readSql(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DbError(DbErrorNo::FileNotFound, QStringLiteral("cannot read %1").arg(path));
    return QString::fromUtf8(file.readAll());
}

void build(const QString &kind, const QString &output, const QStringList &sqlFiles)
{
    const QString scratch = output + QStringLiteral(".part");
    QFile::remove(scratch);
    {
        Database db(scratch, Database::Mode::Create);
        if (kind == QLatin1String("master"))
            createProjectTables(db, SettingHints::With);
        else if (kind == QLatin1String("comment"))
            createCommentTables(db);
        else
            createAdapterTables(db);
        for (const QString &sqlFile : sqlFiles) {
            try {
                db.executeScript(readSql(sqlFile));
            } catch (const DbError &e) {
                throw DbError(e.number(), sqlFile + QStringLiteral(": ") + e.description());
            }
        }
    }
    std::filesystem::rename(scratch.toStdString(), output.toStdString());
}

} // namespace

int main(int argc, char *argv[])
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const QStringList kinds{QStringLiteral("master"), QStringLiteral("comment"), QStringLiteral("mastqz")};
    if (args.size() < 3 || !kinds.contains(args[0])) {
        std::fprintf(stderr, "usage: qvr_databuild master|comment|mastqz <output> <sql file>...\n");
        return 2;
    }
    try {
        build(args[0], args[1], args.mid(2));
    } catch (const std::exception &e) {
        std::fprintf(stderr, "qvr_databuild: %s\n", e.what());
        QFile::remove(args[1] + QStringLiteral(".part"));
        return 1;
    }
    return 0;
}
