#pragma once
/// \file The one service for named styles: lists (with the names of attached
/// external references), look-ups, descriptions, deletion and name checks of the
/// style dictionaries of the system's feature modules and of the host. Reach it
/// through QzUiStyleManager::instance().
#include <memory>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbDatabase.h"
#include "mfcx/CString.h"
#include "qelbase/QelScaleInfo.h"

class KvDbDatabase;
class KvRxClass;
class QelDict;
class QelDbDictRecord;

class KV_EXPORT QzUiStyleManager {
public:
    static QzUiStyleManager& instance();

    virtual ~QzUiStyleManager();
    QzUiStyleManager(const QzUiStyleManager&) = delete;
    QzUiStyleManager& operator=(const QzUiStyleManager&) = delete;

    // A null drawing is always the working drawing.
    virtual bool getStyleNames(const KvRxClass* cls, QzArray<CString>& names, KvDbDatabase* drawing) = 0;
    // The drawing's names, then the names only the external references of the
    // current drawing hold; kept per class until clearCaches.
    virtual bool getStyleNamesWithXRefs(const KvRxClass* cls, QzArray<CString>& names, KvDbDatabase* drawing) = 0;
    virtual void clearCaches() = 0;
    // The user blocks of the working drawing (identifiers and names); with
    // `withXRefs` also those only the external references hold, without blocks
    // that came with a reference, kept until clearCaches.
    virtual bool getBlockNames(KvDbObjectIdArray& ids, QzArray<CString>& names, bool withXRefs) = 0;
    virtual bool getStyleName(const KvRxClass* cls, const KvDbObjectId& id, CString& name, KvDbDatabase* drawing) = 0;
    virtual bool getStyleId(const KvRxClass* cls, const CString& name, KvDbObjectId& id, KvDbDatabase* drawing) = 0;
    virtual bool getStyleDescription(const KvRxClass* cls, const CString& name, CString& description,
                                     KvDbDatabase* drawing) = 0;
    // Refuses the standard style and styles in use; nothing changes then.
    virtual bool deleteStyle(const KvRxClass* cls, const CString& name, KvDbDatabase* drawing) = 0;
    // The new name is not checked for characters here (see isValidStyleName);
    // false when it is taken.
    virtual bool renameStyle(const KvRxClass* cls, const CString& oldName, const CString& newName,
                             KvDbDatabase* drawing) = 0;
    // Removes a display marker "[x]" from the front of the name.
    virtual bool removeNamePrefix(CString& name) = 0;
    virtual bool isValidStyleName(const CString& name) = 0;
    // The caller owns the accessor; null when the class's module is not loaded.
    virtual QelDict* getStyleDictionary(const KvRxClass* cls, KvDbDatabase* drawing) = 0;
    /// The style catalogue drawing: the drawing's own catalogue when its
    /// priorities settings name one, else the value "Catalog name" of section
    /// "General" (written once from the application folder + "catalog\" + the
    /// defaults file's "CatalogName" when missing). `path` is set whenever a path
    /// is found; the answer is whether a file is there.
    virtual bool getCatalogPath(CString& path);
    /// Appends the names of the class's styles in the drawing file (empty path:
    /// the working drawing) to `names`.
    virtual bool getStyleNamesFromFile(const CString& path, const KvRxClass* cls, QzArray<CString>& names);
    /// Copies the named styles of the class from one drawing to another (empty
    /// path: the working drawing) under the cloning mode; with mode kDrcReplace
    /// and `useHostReplace` false an existing style takes the copied data and
    /// keeps its identity. A destination file is saved. False when nothing could
    /// be read, a clone or the save failed, or the last name was missing.
    virtual bool copyStyles(const CString& sourcePath, const CString& destinationPath, const KvRxClass* cls,
                            QzArray<CString>& names, const KvDb::DuplicateRecordCloning& mode,
                            const bool& useHostReplace);
    /// Ends every transaction markForUndoIE started, aborting them with `undo`
    /// (the pick-first set is emptied then). Always true.
    virtual bool endCopyStylesIE(bool undo);
    /// Starts a transaction on the working drawing for the imports that follow.
    virtual bool markForUndoIE();
    /// Ends the work on the catalogue: true keeps it as it is, false writes the
    /// backup copy back over it. The backup is deleted either way.
    virtual bool closeCatalogIE(bool keepChanges);
    /// Remembers the catalogue and saves its backup copy (empty: the working drawing, no copy).
    virtual bool openCatalogIE(const CString& catalogPath);
    /// As getStyleNamesFromFile.
    virtual bool getStylesIE(CString& path, const KvRxClass* cls, QzArray<CString>& names);
    /// `names` becomes a copy of the catalogue style names the import dialog left.
    virtual QzArray<CString>& getCatalogStyleNames(QzArray<CString>& names);
    virtual QzArray<CString>& setCatalogStyleNames(const QzArray<CString>& names);
    /// Forgets what an earlier import or export left (the catalogue style names),
    /// so that a new page starts its import and export afresh.
    virtual void resetImportExport();
    /// Lets the style (open for write) scale its lengths for its new drawing's
    /// unit; `cls` is not used. Always true.
    virtual bool scaleStyle(const KvRxClass* cls, QelDbDictRecord* style, QelScaleInfo scale);
    /// Scales the contents of the custom blocks the style's display properties
    /// show; blocks in `doneBlocks` are skipped, the scaled ones added to it.
    virtual void scaleStyleBlocks(QelDbDictRecord* style, const QelScaleInfo& scale, KvDbObjectIdArray& doneBlocks);

    /// Copies the data of one style record into another (`target` open for
    /// write) for the style class; true when the copy reported success.
    bool copyStyleData(const KvRxClass* cls, QelDbDictRecord* source, QelDbDictRecord* target);

    const CString& backupPath() const { return mBackupPath; }
    const CString& catalogPath() const { return mCatalogPath; }
    int openUndoMarks() const { return mOpenUndoMarks; }

protected:
    QzUiStyleManager();

private:
    // The catalogue last handed to openCatalogIE.
    CString mCatalogPath;
    // Transactions started by markForUndoIE, and the drawing each was started on.
    int mOpenUndoMarks = 0;
    std::vector<KvDbDatabase*> mUndoDrawings;
    // Where the catalogue drawing's backup copy goes while styles are imported or exported.
    CString mBackupPath;
    QzArray<CString> mCatalogStyleNames;
};

namespace zeva::ui {
// Reads the drawing file into the empty side drawing; a failure is shown in a
// message box naming the path and the host's status text. eBadInput quietly
// for a null drawing or path.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus readDrawingFile(KvDbDatabase* drawing, const CString& path,
                                                          KvDb::OpenFileMode openMode);
[[nodiscard]] KV_EXPORT Korv::ErrorStatus writeDrawingFile(KvDbDatabase* drawing, const CString& path);
} // namespace zeva::ui
