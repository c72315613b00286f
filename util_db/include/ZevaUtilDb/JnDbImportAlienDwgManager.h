#pragma once
/// \file The import of a drawing from another program, cleaned in place: entities moved to a
/// height, given a thickness, loose lines joined into polylines and coordinates rounded. Each
/// step drives the lent progress meter and prints its result on the command line.
#include <set>

#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePoint3d.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbEntity;
class KvDbObject;
class QzProgressMeter;

/// The import settings the utilities plug-in fills.
struct ZEVA_UTILDB_API JnDbImportData {
    int entireDwg = 1;
    int doMoveZ = 0;
    double moveZValue = 0;
    int doCreateZ = 0;
    int doSetZ = 0;
    double setZValue = 0;
    int doConnect = 0;
    double connectValue = 0;
    int doDeleteProxy = 0;
    int doAudit = 0;
    int doPurgeAll = 0;
    int doCheckMeasurement = 0;
    int doDigitsAfter = 0;
    int digitsAfterValue = 0;
    KvArray<KvDbObjectId> objectIds;
    CString cleanCopyFileName;
};

class ZEVA_UTILDB_API JnDbImportAlienDwgManager {
public:
    static JnDbImportAlienDwgManager& instance();
    void setImportData(JnDbImportData data);
    const JnDbImportData& importData() const { return mData; }
    /// Runs the switched-on steps on the working drawing: one Z level, move to a height,
    /// thickness, joining of lines, rounding, removal of proxies.
    void processDwg();

    /// `value` rounded to the settings' number of decimals (the next decimal deciding, halves
    /// upward); values too large for the decimals to matter stay as they are.
    double getRound(const double& value) const;
    /// The reference point of an entity (its start, centre, position …); `point` is left as it
    /// is for other kinds.
    static void getPointFrom(KvDbEntity* entity, KvGePoint3d& point);
    /// Whether the steps handle the entity's kind.
    static bool isKorvEnt(const KvDbEntity* entity);
    /// The entities of the block (or of the selection) the steps work on; with `recurse` also
    /// those of the block definitions their references insert, each definition once per
    /// reference but never again within its own insertion path.
    void getKorvEntities(const wchar_t* blockName, KvArray<KvDbObjectId>& ids, bool recurse) const;

    /// Flattens each entity onto one Z level: faces and polylines onto the height of their
    /// reference point, arcs, circles and ellipses turned flat about it, other curves replaced
    /// by their projection there (the selection then names the projection).
    void createOneZLevel();
    void moveAllObjectsToZ();
    void setZHeight();
    void connectLines();
    void roundCoord();
    /// Erases the proxy entities of the drawing (those inside external references are left
    /// alone) and saves a proxy-free copy under the settings' file name.
    void deleteProxy();
    /// Saves a copy of the working drawing under `fileName`: the lock status, the copy's
    /// failure, 320 when the copy cannot be locked, else the save's status.
    Korv::ErrorStatus cleanDwg(const CString& fileName);
    /// A new drawing with the source's header variables, its contents without the external
    /// references and what depends on them, and its viewport records. `copy` receives the new
    /// drawing at once and the caller owns it also on failure; 3 without a source.
    static Korv::ErrorStatus cloneDrawing(KvDbDatabase* source, KvDbDatabase*& copy);
    /// The viewport records of `copy` give way to clones of the source's that depend on no
    /// external reference: their application references moved to the copy's, their visual style
    /// the copy's entry of the same name where it has one. The viewport table's open status, else
    /// that of the last application-reference move or addition; `copied` (when given) counts the
    /// clones that were offered to the table.
    static Korv::ErrorStatus copyViewportRecords(KvDbDatabase* source, KvDbDatabase* copy, int* copied = nullptr);

    /// Points the extended-data application references of `object` at the target drawing's
    /// registered applications of the same name: a table's open status, else the swap's.
    static Korv::ErrorStatus resolveRegAppTableReferences(KvDbDatabase* source, KvDbDatabase* target,
                                                          KvDbObject* object);

    /// Lent by the caller for one run; not owned.
    QzProgressMeter* m_progressMeter = nullptr;

private:
    void walkBlock(const KvDbObjectId& block, KvArray<KvDbObjectId>& ids, bool recurse,
                   std::set<KvDbHandle>& path) const;
    void startMeter(unsigned textId, int upper) const;
    void stepMeter(int by = 1) const;
    void stopMeter() const;

    JnDbImportData mData;
    static QzAutoPtr<JnDbImportAlienDwgManager> m_instance;
};
