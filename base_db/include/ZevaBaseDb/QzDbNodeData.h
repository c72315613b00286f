#pragma once
/// \file The data of the display-properties tree's nodes: the class a subtree is
/// for, one display representation of it, and the display-component settings
/// of one level (system default, style, object) of that representation.
#include <cstdint>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbTree.h"
#include "ZevaBaseDb/QzDispCompData.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"

class KvRxClass;
class QelDbDispProps;
class QzDbAbstractOtherData;

/// The levels of display properties; the level nodes of the tree carry their names.
struct ZEVA_BASEDB_API QzDispPropSourceData {
    enum Source : int { kSysDef = 1, kStyle = 2, kEntity = 4 };
    /// "kSysDef", "kStyle", "kEntity"; null for another value.
    static const wchar_t* levelName(Source source);
};

/// Node data without content.
class ZEVA_BASEDB_API QzDbNodeData : public QzDbAbstractNodeData {
public:
    QzDbNodeData() = default;
    QzDbAbstractNodeData* clone() const override { return new QzDbNodeData(); }
};

/// The run-time class a subtree is for.
class ZEVA_BASEDB_API QzDbObjForData : public QzDbAbstractNodeData {
public:
    explicit QzDbObjForData(KvRxClass* object = nullptr) : mObject(object) {}
    ~QzDbObjForData() override;
    QzDbAbstractNodeData* clone() const override { return new QzDbObjForData(mObject); }
    void clear() override { mObject = nullptr; }
    virtual KvRxClass* object() const { return mObject; }
    virtual void setObject(KvRxClass* object);

private:
    KvRxClass* mObject;
};

/// One display representation of a class.
class ZEVA_BASEDB_API QzDbViewData : public QzDbAbstractNodeData {
public:
    enum Control : int16_t { kSysDefControl = 1, kStyleControl = 2, kEntityControl = 4 };
    QzDbViewData(const wchar_t* viewName = nullptr, KvRxClass* viewClass = nullptr, const bool& isActive = false);
    ~QzDbViewData() override;
    QzDbAbstractNodeData* clone() const override;
    void clear() override;

    virtual KvRxClass* viewClass() const { return mViewClass; }
    virtual const wchar_t* viewName() const { return mViewName; }
    virtual bool isActive() const { return mIsActive; }
    virtual int16_t controlled() const { return mControlled; }
    virtual void setViewClass(KvRxClass* cls);
    /// A null or empty name keeps the stored one (the node is marked still).
    virtual void setViewName(const wchar_t* name);
    virtual void setIsActive(const bool& active);
    virtual void setControlled(const Control& bits, const bool& on);
    virtual void setControlFlag(const int16_t& flags);
    bool userRep() const { return mUserRep; }
    void setUserRep(const bool& userRep);
    /// The node data of the level children of the node holding this view data.
    QzDbPropsData* systemDispPropsData() const;
    QzDbPropsData* styleDispPropsData() const;
    QzDbPropsData* entityDispPropsData() const;

private:
    QzDbPropsData* level(const wchar_t* name) const;
    wchar_t* mViewName = nullptr;
    bool mIsActive = false;
    bool mUserRep = false;
    int16_t mControlled = kSysDefControl;
    KvRxClass* mViewClass = nullptr;
};

/// Custom-block components of one name.
struct ZEVA_BASEDB_API QzCustomBlockData {
    QzCustomBlockData() = default;
    QzCustomBlockData(const QzCustomBlockData&) = delete;
    virtual ~QzCustomBlockData();
    virtual QzCustomBlockData* clone() const;
    virtual void clear();
    virtual QzCustomBlockData& operator=(const QzCustomBlockData& other);
    void setName(const wchar_t* name);

    wchar_t* name = nullptr;
    QzArray<QzDispCompData*> components;
};

/// The display components and other settings of one level of one display
/// representation: a plain list, custom blocks grouped by name, other data.
/// Everything taken is copied and everything handed out is a new copy.
class ZEVA_BASEDB_API QzDbPropsData : public QzDbAbstractNodeData {
public:
    typedef QzDispPropSourceData::Source Source;
    explicit QzDbPropsData(const Source& source = QzDispPropSourceData::kSysDef);
    ~QzDbPropsData() override;
    QzDbPropsData(const QzDbPropsData&) = delete;
    QzDbPropsData& operator=(const QzDbPropsData&) = delete;
    QzDbAbstractNodeData* clone() const override;
    /// Deletes every component, custom block and the other data; the source stays.
    void clear() override;
    /// Reads the components and custom blocks of host display properties,
    /// replacing the content (the node is not marked): 15 for null properties.
    [[nodiscard]] virtual Korv::ErrorStatus getData(QelDbDispProps* props);
    /// Writes the content into host display properties (upgraded to write when
    /// needed), their custom and muntins blocks rebuilt from the data; data
    /// without content leaves them untouched. 15 for null properties, else the
    /// status of the upgrade.
    [[nodiscard]] virtual Korv::ErrorStatus applyData(QelDbDispProps* props) const;

    Source source() const { return mSource; }
    void setSource(const Source& source);
    void addData(const QzDispCompData* comp);
    QzArray<QzDispCompData*> data() const;
    QzArray<QzCustomBlockData*> customBlockData() const;

    // Flat index: the plain list, then each custom block's components.
    int64_t numComponents() const;
    bool getDataAt(const int64_t& index, QzDispCompData*& out) const;
    bool setDataAt(const int64_t& index, const QzDispCompData* comp);
    bool removeDataAt(const int64_t& index);
    /// Below 0: the front; past the end: the end of the last custom block, or of
    /// the plain list when there is none.
    bool insertDataAt(const int64_t& index, const QzDispCompData* comp);

    /// A copy of a plain-list component whose name matches (names cut before a
    /// "(" that is not their first character), or null.
    QzDispCompData* data(const wchar_t* name, const int64_t& index) const;
    /// A copy of a component of the named custom block; null for no such block
    /// or an index outside it.
    QzDispCompData* customData(const wchar_t* name, const int64_t& index) const;

    int getDispCompData(QzArray<QzDispCompData>& out) const;
    void setDispCompData(const QzArray<QzDispCompData>& in);
    int getDispCompEntData(QzArray<QzDispCompEntData>& out) const;
    void setDispCompEntData(const QzArray<QzDispCompEntData>& in);
    int getDispCompHatchData(QzArray<QzDispCompHatchData>& out) const;
    void setDispCompHatchData(const QzArray<QzDispCompHatchData>& in);
    int getDispCompWindowMuntinsBlockData(QzArray<QzDispCompWindowMuntinsBlockData>& out) const;
    void setDispCompWindowMuntinsBlockData(const QzArray<QzDispCompWindowMuntinsBlockData>& in);
    int getDispCompCustomMemberData(QzArray<QzDispCompCustomMemberBlockData>& out) const;
    void setDispCompCustomMemberData(const QzArray<QzDispCompCustomMemberBlockData>& in);
    /// Window and opening-filler blocks, as new copies the caller owns.
    int getDispCompCustomWindowBlockData(QzArray<QzDispCompCustomOpeningBlockData*>& out) const;
    void setDispCompCustomWindowBlockData(const QzArray<QzDispCompCustomOpeningBlockData*>& in);

    bool getEntDataAt(const int64_t& index, QzDispCompEntData& out) const;
    bool setEntDataAt(const int64_t& index, const QzDispCompEntData& value);
    bool getHatchDataAt(const int64_t& index, QzDispCompHatchData& out) const;
    bool setHatchDataAt(const int64_t& index, const QzDispCompHatchData& value);
    int numComponentsOfType(const QzDispCompData::Type& type) const;
    int numEntComponents() const;
    int numHatchComponents() const;

    bool hasOtherData() const { return mOther != nullptr; }
    /// A new copy the caller owns, or null.
    QzDbAbstractOtherData* otherData() const;
    void setOtherData(const QzDbAbstractOtherData& other);

protected:
    /// Empties the muntins and custom-block lists of the properties.
    void removeCustomData(QelDbDispProps*& props) const;
    /// Adds custom blocks and muntins blocks made from the data.
    void applyCustomData(QelDbDispProps*& props) const;
    /// Files the component itself into the custom block of its name.
    void addCustomBlockData(QzDispCompData* comp);
    void copyDispCompData(QzArray<QzDispCompData*>& out) const;
    void copyCustomBlockData(QzArray<QzCustomBlockData*>& out) const;

private:
    template <class T>
    int getPlain(QzDispCompData::Type type, QzArray<T>& out) const;
    template <class T>
    void setPlain(QzDispCompData::Type type, const QzArray<T>& in);
    void deleteCustomBlocks();
    // Where a flat index lies: the plain list (block -1) or a block, and the position there.
    bool locate(int64_t index, INT_PTR& block, INT_PTR& pos) const;

    Source mSource;
    QzArray<QzDispCompData*> mComps;
    QzArray<QzCustomBlockData*> mBlocks;
    QzDbAbstractOtherData* mOther = nullptr;
};

/// A non-owning handle to props data; whoever filled it deletes the data.
class ZEVA_BASEDB_API QzDbPropsDataPtr {
public:
    explicit QzDbPropsDataPtr(QzDbPropsData* p = nullptr) : mPtr(p) {}
    QzDbPropsDataPtr(const QzDbPropsDataPtr&) = default;
    QzDbPropsDataPtr& operator=(const QzDbPropsDataPtr&) = default;
    ~QzDbPropsDataPtr() { mPtr = nullptr; }
    QzDbPropsData* get() const { return mPtr; }
    QzDbPropsData* operator->() const { return mPtr; }

private:
    QzDbPropsData* mPtr;
};
