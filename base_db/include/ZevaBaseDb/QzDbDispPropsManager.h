#pragma once
/// \file The display-properties manager: a tree of display properties per
/// object class, display representation (view) and level, filled from a drawing;
/// a working copy of one class that a page edits and merges back or discards;
/// look-ups of representations, configurations and sets.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"
#include "qelbase/QelRmCString.h"

class KvDbDatabase;
class KvDbDictionary;
class KvDbObject;
class KvRxClass;
class KvGeMatrix3d;
class QelDbDispProps;
class QelDbDispRep;
class QelDbDispRepConfig;
class QelDbDispRepSet;

class ZEVA_BASEDB_API QzDbDispPropsManager {
public:
    typedef QzDispPropSourceData::Source Source;
    static QzDbDispPropsManager& instance();
    virtual ~QzDbDispPropsManager();
    bool allowDispRepDeletion() const { return mAllowDispRepDeletion; }
    void setAllowDispRepDeletion(bool allow) { mAllowDispRepDeletion = allow; }

    // ---- reading the tree from the working drawing ----------------------------------
    /// The class's representations with their system defaults (refreshing views the
    /// class node has): 15 no class or display system, 0 when the class has none.
    [[nodiscard]] virtual Korv::ErrorStatus readClassFromDwg(KvRxClass* cls, QzDbTree*& classNode, bool ownOnly) = 0;
    /// The style's (object's) overrides into the style (object) levels: 15 missing
    /// input or node, 137 no overrides (the level's control bits cleared).
    [[nodiscard]] virtual Korv::ErrorStatus readStyleOverrides(KvDbObject* style, const bool& inCurrent) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus readEntityOverrides(KvDbObject* object, const bool& inCurrent) = 0;
    /// Keeps the system's own representations and the exempt host classes.
    virtual void removeForeignDispReps(KvArray<KvDbObjectId>& ids) = 0;

    // ---- the page: views, sources, working copy -------------------------------------
    virtual bool getViewOfData(const QzDbAbstractNodeData* data, QelRmCString& viewName, KvRxClass*& viewClass) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getViewNames(const KvRxClass* cls, QzArray<CString>& names,
                                                         QzArray<bool>& active) = 0;
    virtual Source getCurrentSource(const CString& view, const bool& inCurrent) = 0;
    virtual bool changeSource(const CString& view, const Source& source) = 0;
    virtual void getCurrentDispProps(const CString& view, QzDbPropsData*& data, const bool& inCurrent) = 0;
    /// The level data of a source, made when missing (a new style level copies the
    /// system defaults, a new object level the style or the system defaults).
    virtual void getSourceDispProps(const CString& view, const Source& source, QzDbPropsData*& data,
                                    const bool& inCurrent) = 0;
    virtual bool selectStyle(const CString& style) = 0;
    virtual bool insertComponent(const int64_t& index) = 0;
    virtual bool deleteComponent(const int64_t& index) = 0;
    /// Merges the working copy into the tree (it stays in place).
    virtual bool saveCurrentContent() = 0;
    /// Discards the working copy and clones the class node again.
    virtual bool restoreContent() = 0;
    virtual void clearCurrentContent() = 0;
    /// Empties the tree for the next use.
    virtual void createDisplayPropsTree() = 0;
    /// Drops what names the class from the tree and the working copy: its class node, and the
    /// views it is the representation class of. A module's classes are removed with the module,
    /// and the tree outlives it.
    virtual void dropClass(const KvRxClass* cls) = 0;
    /// dropClass on the manager, when there is one (none is made for it).
    static void classUnregistering(const KvRxClass* cls);
    virtual bool getOtherData(const KvRxClass* cls, const CString& view, QzDbAbstractOtherData*& other,
                              const bool& inCurrent) = 0;
    /// The working copy of the class (made when `create`); null for none.
    virtual QzDbAbstractTree* getCurrentContent(const KvRxClass* cls, const bool& create) = 0;
    virtual bool getCurrentViewNames(QzArray<CString>& names) = 0;
    virtual QzDbTree* findCurrentView(const CString& view, int64_t& index) = 0;
    /// -1 for a class that is no framework object or entity.
    virtual int getViewNodes(const KvRxClass* cls, const KvRxClass* viewClass, QzArray<QzDbTree*>& nodes,
                             const bool& includeDerived) = 0;
    virtual QzArray<QzDbObjForData*> getObjForData(const bool& currentOnly) = 0;
    virtual QzArray<QzDbViewData*> getViewData(QzDbTree* classNode) = 0;
    virtual QzDbPropsData* getLevelData(const Source& source, QzDbTree* viewNode) = 0;
    virtual bool hasHatchComponents(const CString& view) = 0;
    virtual bool isUserView(const CString& view) = 0;
    /// 3 input, 15 no working copy, 358 new name taken, 357 no source view, 356/340 not made or refused.
    [[nodiscard]] virtual Korv::ErrorStatus copyView(const KvRxClass* cls, const CString& source,
                                                     const CString& newName) = 0;
    /// 3 input, 15 no working copy, 345 not user-defined; 0 also when there is no such view.
    [[nodiscard]] virtual Korv::ErrorStatus deleteView(const KvRxClass* cls, const CString& view) = 0;
    /// 3 input, 15 no working copy, 348 no such view, 358 new name taken, 352 not user-defined.
    [[nodiscard]] virtual Korv::ErrorStatus renameView(const KvRxClass* cls, const CString& oldName,
                                                       const CString& newName) = 0;
    virtual QzDbTree* findClassNode(const KvRxClass* cls, int64_t& index) = 0;

    // ---- writing back ---------------------------------------------------------------------
    /// The system-default levels into the representations' default properties;
    /// missing representations copied from a sibling of the same class; others
    /// erased only with allowDispRepDeletion. 15 no tree or display system.
    [[nodiscard]] virtual Korv::ErrorStatus applySystemDefaults(bool ownOnly) = 0;
    /// The style (object) levels of the class's views into the style's (object's)
    /// overrides: created, updated, removed. The object must be open for write
    /// (3); it may come back as a new pointer, null when it could not be reopened.
    [[nodiscard]] virtual Korv::ErrorStatus applyToStyle(KvRxClass* cls, KvDbObject*& style, bool ownOnly) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus applyToEntity(KvDbObject*& object, bool ownOnly) = 0;
    /// Level type 4 system default, 5 style, 6 object.
    virtual bool hasViewsOfLevel(int16_t levelType, QzDbTree* node) = 0;
    virtual int collectViewsOfLevel(int16_t levelType, QzDbTree* node, QzArray<QzDbTree*>& missing,
                                    KvArray<KvDbObjectId>& ids) = 0;
    /// Removes a representation from every set, from "QEL_DISP_REPS", and erases it.
    [[nodiscard]] virtual Korv::ErrorStatus deleteDispRep(const KvDbObjectId& rep) = 0;

    // ---- overrides ----------------------------------------------------------------------
    /// Opens the object's "QEL_OVERRIDES" dictionary (of its extension dictionary)
    /// in the mode; the caller closes it. 3 for a null object, otherwise the
    /// status of the open; the pointer stays null when there is no such dictionary.
    [[nodiscard]] virtual Korv::ErrorStatus getOverridesDictionary(const KvDbObject* object, KvDbDictionary*& dict,
                                                                   KvDb::OpenMode mode) = 0;
    /// Takes the properties over: on success `props` is the stored properties,
    /// open for read; 26 (still the caller's) when the representation has one.
    [[nodiscard]] virtual Korv::ErrorStatus addOverride(KvDbObject* object, QelDbDispProps*& props,
                                                        const KvDbObjectId& rep) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus removeOverride(const KvRxClass* viewClass, const CString& view,
                                                           KvDbObject* object) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus cleanOverrides(KvDbObject* object, bool erase, bool ownOnly) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus findOverrideIndex(KvDbObject* object, const KvDbObjectId& props,
                                                              int& index) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus openOverrideDispProps(KvDbObject* object, const KvRxClass* viewClass,
                                                                  const CString& view, QelDbDispProps*& props,
                                                                  KvDb::OpenMode mode) = 0;
    virtual void transformOverrides(const KvGeMatrix3d& xform, KvDbObject* object) = 0;

    // ---- defaults --------------------------------------------------------------------------
    [[nodiscard]] virtual Korv::ErrorStatus addDefaultDispProps(QelDbDispProps*& props, KvDbDatabase* db) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus removeDefaultDispProps(const KvRxClass* viewClass, const CString& view,
                                                                   KvDbDatabase* db) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus openDefaultDispProps(const KvRxClass* viewClass, const CString& view,
                                                                 QelDbDispProps*& props, KvDb::OpenMode mode) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getDefaultDispPropsKey(KvDbDictionary* dict, const KvRxClass* viewClass,
                                                                   const CString& view, CString& key) = 0;
    virtual void transformDefaultDispProps(const KvGeMatrix3d& xform) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus createDefaultDispPropDictionary(KvDbObjectId& id, KvDbDatabase* db) = 0;

    // ---- by source (1 system default, 2 style, 4 object) -------------------------------------
    [[nodiscard]] virtual Korv::ErrorStatus openDispProps(const Source& source, KvDb::OpenMode mode,
                                                          const KvDbObjectId& style, const KvRxClass* viewClass,
                                                          const CString& view, QelDbDispProps*& props,
                                                          KvDbObject* object) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus addDispProps(const KvDbObjectId& style, const KvDbObjectId& rep,
                                                         const Source& source, QelDbDispProps*& props,
                                                         KvDbObject* object) = 0;
    virtual void attachDispProps(const Source& source, QelDbDispRep* rep, QelDbDispProps* props) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus applyData(const QzDbPropsData* data, QelDbDispProps* props) = 0;

    // ---- representations, configurations and sets ---------------------------------------
    virtual QelDbDispRepConfig* openDispRepConfig(const wchar_t* name, KvDb::OpenMode mode, KvDbDatabase* db) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getDispRepConfigName(const KvDbObjectId& id, QelRmCString& name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getDispRepSetName(const KvDbObjectId& id, QelRmCString& name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getSystemDefaultDispConfig(const KvDbObjectId& object, KvDbObjectId& config,
                                                                       QelRmCString& name, KvDbDatabase* db) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getDispRepSetOfConfig(const wchar_t* config, KvDbObjectId& set,
                                                                  QelRmCString& name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus openDispRep(KvDbDatabase* db, const KvRxClass* objectClass,
                                                        const KvRxClass* viewClass, const CString& name,
                                                        QelDbDispRep*& rep, KvDb::OpenMode mode) = 0;
    virtual QelDbDispRepSet* openDispRepSet(const wchar_t* name, KvDb::OpenMode mode, KvDbDatabase* db) = 0;
    virtual KvDbObjectId getDispRepSetId(const wchar_t* name) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus getDispRepInfo(const KvDbObjectId& id, CString& name, KvRxClass*& viewClass,
                                                           KvRxClass*& objectClass) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus findDispRepId(const CString& name, const KvRxClass* objectClass,
                                                          KvDbObjectId& id) = 0;
    virtual bool isOwnDispRepSet(const KvDbObjectId& set) = 0;

protected:
    QzDbDispPropsManager() = default;

private:
    bool mAllowDispRepDeletion = false;
    static std::unique_ptr<QzDbDispPropsManager> mInstance;
};
