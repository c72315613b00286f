#pragma once
// The implementation of the display-properties manager, shared by the files
// that build it: the page and working copy, reading from the drawing, and the
// look-ups of representations, configurations and sets.
#include "ZevaBaseDb/QzDbDispPropsManager.h"

class QzDbDispPropsManagerImp : public QzDbDispPropsManager {
public:
    QzDbDispPropsManagerImp();
    ~QzDbDispPropsManagerImp() override;

    Korv::ErrorStatus readClassFromDwg(KvRxClass* cls, QzDbTree*& classNode, bool ownOnly) override;
    Korv::ErrorStatus readStyleOverrides(KvDbObject* style, const bool& inCurrent) override;
    Korv::ErrorStatus readEntityOverrides(KvDbObject* object, const bool& inCurrent) override;
    void removeForeignDispReps(KvArray<KvDbObjectId>& ids) override;

    bool getViewOfData(const QzDbAbstractNodeData* data, QelRmCString& viewName, KvRxClass*& viewClass) override;
    Korv::ErrorStatus getViewNames(const KvRxClass* cls, QzArray<CString>& names, QzArray<bool>& active) override;
    Source getCurrentSource(const CString& view, const bool& inCurrent) override;
    bool changeSource(const CString& view, const Source& source) override;
    void getCurrentDispProps(const CString& view, QzDbPropsData*& data, const bool& inCurrent) override;
    void getSourceDispProps(const CString& view, const Source& source, QzDbPropsData*& data,
                            const bool& inCurrent) override;
    bool selectStyle(const CString&) override { return false; }
    bool insertComponent(const int64_t&) override { return true; }
    bool deleteComponent(const int64_t&) override { return true; }
    bool saveCurrentContent() override;
    bool restoreContent() override;
    void clearCurrentContent() override;
    void createDisplayPropsTree() override;
    void dropClass(const KvRxClass* cls) override;
    bool getOtherData(const KvRxClass* cls, const CString& view, QzDbAbstractOtherData*& other,
                      const bool& inCurrent) override;
    QzDbAbstractTree* getCurrentContent(const KvRxClass* cls, const bool& create) override;
    bool getCurrentViewNames(QzArray<CString>& names) override;
    QzDbTree* findCurrentView(const CString& view, int64_t& index) override;
    int getViewNodes(const KvRxClass* cls, const KvRxClass* viewClass, QzArray<QzDbTree*>& nodes,
                     const bool& includeDerived) override;
    QzArray<QzDbObjForData*> getObjForData(const bool& currentOnly) override;
    QzArray<QzDbViewData*> getViewData(QzDbTree* classNode) override;
    QzDbPropsData* getLevelData(const Source& source, QzDbTree* viewNode) override;
    bool hasHatchComponents(const CString& view) override;
    bool isUserView(const CString& view) override;
    Korv::ErrorStatus copyView(const KvRxClass* cls, const CString& source, const CString& newName) override;
    Korv::ErrorStatus deleteView(const KvRxClass* cls, const CString& view) override;
    Korv::ErrorStatus renameView(const KvRxClass* cls, const CString& oldName, const CString& newName) override;
    QzDbTree* findClassNode(const KvRxClass* cls, int64_t& index) override;
    Korv::ErrorStatus getOverridesDictionary(const KvDbObject* object, KvDbDictionary*& dict,
                                             KvDb::OpenMode mode) override;

    Korv::ErrorStatus applySystemDefaults(bool ownOnly) override;
    Korv::ErrorStatus applyToStyle(KvRxClass* cls, KvDbObject*& style, bool ownOnly) override;
    Korv::ErrorStatus applyToEntity(KvDbObject*& object, bool ownOnly) override;
    bool hasViewsOfLevel(int16_t levelType, QzDbTree* node) override;
    int collectViewsOfLevel(int16_t levelType, QzDbTree* node, QzArray<QzDbTree*>& missing,
                            KvArray<KvDbObjectId>& ids) override;
    Korv::ErrorStatus deleteDispRep(const KvDbObjectId& rep) override;
    Korv::ErrorStatus addOverride(KvDbObject* object, QelDbDispProps*& props, const KvDbObjectId& rep) override;
    Korv::ErrorStatus removeOverride(const KvRxClass* viewClass, const CString& view, KvDbObject* object) override;
    Korv::ErrorStatus cleanOverrides(KvDbObject* object, bool erase, bool ownOnly) override;
    Korv::ErrorStatus findOverrideIndex(KvDbObject* object, const KvDbObjectId& props, int& index) override;
    Korv::ErrorStatus openOverrideDispProps(KvDbObject* object, const KvRxClass* viewClass, const CString& view,
                                            QelDbDispProps*& props, KvDb::OpenMode mode) override;
    void transformOverrides(const KvGeMatrix3d& xform, KvDbObject* object) override;
    Korv::ErrorStatus addDefaultDispProps(QelDbDispProps*& props, KvDbDatabase* db) override;
    Korv::ErrorStatus removeDefaultDispProps(const KvRxClass* viewClass, const CString& view,
                                             KvDbDatabase* db) override;
    Korv::ErrorStatus openDefaultDispProps(const KvRxClass* viewClass, const CString& view, QelDbDispProps*& props,
                                           KvDb::OpenMode mode) override;
    Korv::ErrorStatus getDefaultDispPropsKey(KvDbDictionary* dict, const KvRxClass* viewClass, const CString& view,
                                             CString& key) override;
    void transformDefaultDispProps(const KvGeMatrix3d& xform) override;
    Korv::ErrorStatus createDefaultDispPropDictionary(KvDbObjectId& id, KvDbDatabase* db) override;
    Korv::ErrorStatus openDispProps(const Source& source, KvDb::OpenMode mode, const KvDbObjectId& style,
                                    const KvRxClass* viewClass, const CString& view, QelDbDispProps*& props,
                                    KvDbObject* object) override;
    Korv::ErrorStatus addDispProps(const KvDbObjectId& style, const KvDbObjectId& rep, const Source& source,
                                   QelDbDispProps*& props, KvDbObject* object) override;
    void attachDispProps(const Source& source, QelDbDispRep* rep, QelDbDispProps* props) override;
    Korv::ErrorStatus applyData(const QzDbPropsData* data, QelDbDispProps* props) override;

    QelDbDispRepConfig* openDispRepConfig(const wchar_t* name, KvDb::OpenMode mode, KvDbDatabase* db) override;
    Korv::ErrorStatus getDispRepConfigName(const KvDbObjectId& id, QelRmCString& name) override;
    Korv::ErrorStatus getDispRepSetName(const KvDbObjectId& id, QelRmCString& name) override;
    Korv::ErrorStatus getSystemDefaultDispConfig(const KvDbObjectId& object, KvDbObjectId& config, QelRmCString& name,
                                                 KvDbDatabase* db) override;
    Korv::ErrorStatus getDispRepSetOfConfig(const wchar_t* config, KvDbObjectId& set, QelRmCString& name) override;
    Korv::ErrorStatus openDispRep(KvDbDatabase* db, const KvRxClass* objectClass, const KvRxClass* viewClass,
                                  const CString& name, QelDbDispRep*& rep, KvDb::OpenMode mode) override;
    QelDbDispRepSet* openDispRepSet(const wchar_t* name, KvDb::OpenMode mode, KvDbDatabase* db) override;
    KvDbObjectId getDispRepSetId(const wchar_t* name) override;
    Korv::ErrorStatus getDispRepInfo(const KvDbObjectId& id, CString& name, KvRxClass*& viewClass,
                                     KvRxClass*& objectClass) override;
    Korv::ErrorStatus findDispRepId(const CString& name, const KvRxClass* objectClass, KvDbObjectId& id) override;
    bool isOwnDispRepSet(const KvDbObjectId& set) override;

    virtual void setCurrentClass(const KvRxClass* cls);
    virtual QzDbTree* getClassNode(const KvRxClass* cls);

    /// Types of the tree's nodes: the root, a class and a view (a level's type is levelType).
    static constexpr int16_t kRootType = 0, kClassType = 2, kViewType = 3;

    // Node makers (new detached nodes the caller owns) and conversions.
    static QzDbTree* newClassNode(const KvRxClass* cls);
    static QzDbTree* newLevelNode(Source source);
    static QzDbTree* newLevelNode(const QzDbPropsData& data);
    static QzDbTree* newViewNode(const QzDbViewData& data);
    static QzDbTree* newViewNode(const wchar_t* name, KvRxClass* repClass, bool active, bool userRep);
    static int16_t levelType(Source source);
    static Source sourceOf(const wchar_t* levelName);
    static Source effectiveSource(int16_t controlled);
    /// The view of that view name below a class node (type 2), or null.
    static QzDbTree* viewBelow(QzDbTree* classNode, const CString& view, int64_t* index = nullptr);
    /// The level node of a source below a view node (type 3), or null.
    static QzDbTree* levelOf(QzDbTree* viewNode, Source source);

protected:
    /// The shared body of applyToEntity and applyToStyle.
    Korv::ErrorStatus applyToObject(const KvRxClass* cls, KvDbObject*& object, bool ownOnly, Source source,
                                    const KvRxClass* excludedRep);
    /// Step 8 of the write-back: a new override for the representation with the level data.
    void addNewOverride(KvDbObject*& object, QelDbDispRep* rep, const QzDbPropsData* data);
    /// The view in the working copy (inCurrent) or below the current class's node.
    QzDbTree* viewNode(const CString& view, bool inCurrent);

    QzDbTree* mTree = nullptr;
    QzDbAbstractTree* mCurrent = nullptr;
    const KvRxClass* mCurrentClass = nullptr;
};
