#pragma once
/// \file The one service for named styles: lists (with the names of attached
/// external references), look-ups, descriptions, deletion and name checks of the
/// style dictionaries of the system's feature modules and of the host. Reach it
/// through QzUiStyleManager::instance().
#include <memory>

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
    /// The style catalogue drawing: the value "Catalog name" of section "General";
    /// false (and an empty path) when it is not set or the file is not there.
    virtual bool getCatalogPath(CString& path);
    /// Lets the style (open for write) scale its lengths for its new drawing's
    /// unit; `cls` is not used. Always true.
    virtual bool scaleStyle(const KvRxClass* cls, QelDbDictRecord* style, QelScaleInfo scale);

    const CString& backupPath() const { return mBackupPath; }

protected:
    QzUiStyleManager();

private:
    // Where the catalogue drawing's backup copy goes while styles are imported or exported.
    CString mBackupPath;
};

namespace zeva::ui {
// Reads the drawing file into the empty side drawing; a failure is shown in a
// message box naming the path and the host's status text. eBadInput quietly
// for a null drawing or path.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus readDrawingFile(KvDbDatabase* drawing, const CString& path,
                                                          KvDb::OpenFileMode openMode);
[[nodiscard]] KV_EXPORT Korv::ErrorStatus writeDrawingFile(KvDbDatabase* drawing, const CString& path);
} // namespace zeva::ui
