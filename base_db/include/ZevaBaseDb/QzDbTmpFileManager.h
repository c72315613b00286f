#pragma once
/// \file Names of fresh temporary files in the process's own folder below the
/// user's temporary folder, and emptying that folder.
#include <memory>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "qelbase/QelRmCString.h"

/// The folder is the temporary path followed by "Zeva <version> temp files
/// <user> <process id>", made by this manager for its owner only; when a folder
/// of that name is already there (an ended process's) the manager makes one
/// with " (2)", " (3)" ... appended instead. Names are that folder, a
/// backslash, "JnTmp", a six-digit number and the extension. Numbers count up
/// per process and skip names that are taken, so a file that is still there is
/// never handed out again. Only the manager's own folder is ever emptied.
class ZEVA_BASEDB_API QzDbTmpFileManager {
public:
    /// The manager of the process, made on the first call, which also creates
    /// the folder.
    static QzDbTmpFileManager& instance();
    /// Reads the temporary path now ("C:\" when none is reported or it does not
    /// fit 200 characters).
    QzDbTmpFileManager();
    virtual ~QzDbTmpFileManager();

    /// Whether the folder exists (a search finds an entry of its name).
    bool isTrashDirCreated();
    /// True when this manager's folder exists or was created (its parent must exist).
    bool createTrashDir();
    /// The next free name with `extension` (given without its dot) in
    /// `fileName`; false, the name untouched, when the folder cannot be made.
    /// The file itself is not created.
    virtual bool getNewFileName(QelRmCString& extension, QelRmCString& fileName);
    /// Deletes every entry of the manager's folder whose name starts with the
    /// prefix and starts counting again above the numbers of those that cannot
    /// be deleted; nothing before the manager made its folder. A folder left
    /// empty is removed (the next name makes it again).
    virtual void removeAllTmpFiles();

    const QelRmCString& trashDirPath() const { return mTrashDirPath; }

private:
    /// Removes this user's folders (and the system's files in them) that processes which no
    /// longer run left behind; called when the manager makes its own folder.
    void removeEndedProcessFolders();

    static std::unique_ptr<QzDbTmpFileManager> mInstance;
    int mCounter = 0;
    QelRmCString mPrefix;
    QelRmCString mTrashDirName;
    QelRmCString mTrashDirPath;
    QelRmCString mBaseDirPath; // the name before a count is appended
    bool mCreated = false;     // the folder was made by this manager
};
