#pragma once
// Writing a file the operator cannot afford to lose: the new contents go to a scratch file
// beside the target (same folder, same extension), are finished and synced there, and replace
// the target in one rename, after which the folder is synced. Any failure removes the scratch
// file and leaves the target exactly as it was; its text names the target and the system's
// cause.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>

class QFile;

// Writes `bytes` to a scratch file in the target's folder, runs `finish` on the scratch file's
// path (to stamp a header, say), flushes it to the disk and renames it over `target`.
// Failures throw QvrError with the file error number: 61 disk full, 70 permission denied or
// read-only, 76 path not found, 75 any other; a QvrError thrown by `finish` passes through
// with the scratch file's name in its text replaced by the target's.
void gsbWriteFileReplacing(const QString &target, const QByteArray &bytes,
                           const std::function<void(const QString &scratchPath)> &finish = {});

// Hands one block of the new contents to the scratch file.
using ScratchSink = std::function<void(QByteArrayView block)>;

// As gsbWriteFileReplacing, for contents too large to hold in memory: `produce` writes them
// block by block through the sink it is given. Anything `produce` throws (a cancel, a read
// error of its source) removes the scratch file and passes through unchanged.
void gsbWriteFileReplacingStreamed(const QString &target, const std::function<void(const ScratchSink &)> &produce,
                                   const std::function<void(const QString &scratchPath)> &finish = {});

// Puts the finished file `staged` (in the target's folder, or at least on its file system) in
// the place of `target`: synced, renamed over it, the folder synced. Throws QvrError as
// gsbWriteFileReplacing does, naming `target`; `target` is then as it was.
void gsbReplaceWithFile(const QString &staged, const QString &target);

// For a scratch file that is read back at once and then removed: written in place, with no
// sync, since nothing relies on it surviving a power cut. Fails as gsbWriteFileReplacing
// does, removing what it wrote; appended to, it is cut back to where it was instead. Its
// writes are no steps of the file-system seam: what the scratch file holds is stored later,
// and that store is the step.
enum class ScratchWrite { Replace, Append };
void gsbWriteScratchFile(const QString &path, QByteArrayView bytes, ScratchWrite how = ScratchWrite::Replace);

// Opens a scratch file of the program's (the one `finish` is given, "Temp.dat") for reading
// and writing in place. Throws QvrError as gsbWriteFileReplacing does, naming the file.
void gsbOpenScratchForUpdate(QFile &file);

// Flushes a finished file to the disk. Throws QvrError as gsbWriteFileReplacing does.
void gsbSyncFile(const QString &path);

// Appends `bytes` at the end of `path`, making the file when it is missing: a log's line. It
// goes in whole or not at all: a failure (a full disk) cuts off again what it wrote and throws
// QvrError as gsbWriteFileReplacing does, naming `path`, so the file is as it was. The
// file-system seam answers first (FileAccess::Append).
void gsbAppendToFile(const QString &path, QByteArrayView bytes);
