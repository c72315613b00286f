#pragma once
/// \file Quantity and surface number labels: the label entities, the hidden
/// text that carries a label's number in the drawing, and the surface record of
/// an area room (one number and one label flag per edge, per identity).
///
/// A label stores no number: it shows the number its object carries for the
/// label's identity (object, reference handle, reference path).
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeVector2d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

/// The never-shown text of a label: draws nothing, stays invisible, and what
/// it explodes into is invisible too. It files its text data like the host text.
class ZEVA_QNTDB_API ZevaDbQntMText : public KvDbMText {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbQntMText);
    ZevaDbQntMText();
    ~ZevaDbQntMText() override;
    static constexpr short kClassVersion = 1;
    bool isPlanar() const { return true; }
    [[nodiscard]] Korv::ErrorStatus audit() { return Korv::eOk; }
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }
    /// Resource text 8280.
    void displayName(QelRmCString& name) const;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    [[nodiscard]] Korv::ErrorStatus subSetVisibility(int visibility, bool doSubents) override;
    [[nodiscard]] Korv::ErrorStatus subExplode(KvArray<void*>& entitySet) const override;
};

class ZEVA_QNTDB_API ZevaDbQuantityId : public QelDbGeo {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbQuantityId);
    ZevaDbQuantityId();
    ~ZevaDbQuantityId() override;
    static constexpr short kClassVersion = 80;
    static constexpr short kDataVersion = 5;
    static const short m_QelBirthVersionZevaDbQuantityId = 20;
    static const short m_QelCurrentVersionZevaDbQuantityId = 80;
    short QelBirthVersion() const { return 20; }
    short QelCurrentVersion() const { return 80; }

    /// 16 null id, 46 another class (closed again), else the host's status.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbQuantityId*& label, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// Stores "QID_BPART" and returns its text.
    virtual const wchar_t* getLayerKey(QelRmCString& key) const;
    bool layerKey(std::wstring& key) const override;
    /// Resource text 8062 (the surface label 8067).
    virtual void displayName(QelRmCString& name) const;

    const KvDbObjectId& entityId() const {
        assertReadEnabled();
        return mEntityId;
    }
    const KvDbObjectId& xrefId() const {
        assertReadEnabled();
        return mXrefId;
    }
    const KvDbHandle& xrefHandle() const {
        assertReadEnabled();
        return mXrefHandle;
    }
    const QzArray<KvDbHandle>& refPath() const {
        assertReadEnabled();
        return mRefPath;
    }
    const KvDbHandle& handle() const {
        assertReadEnabled();
        return mHandle;
    }
    const KvDbObjectId& textObjectId() const {
        assertReadEnabled();
        return mTextObjectId;
    }
    const KvGeVector2d& labelOffset() const {
        assertReadEnabled();
        return mLabelOffset;
    }
    void setEntityId(const KvDbObjectId& id) {
        assertWriteEnabled();
        mEntityId = id;
    }
    void setXRefId(const KvDbObjectId& id) {
        assertWriteEnabled();
        mXrefId = id;
    }
    void setXRefHandle(const KvDbHandle& h) {
        assertWriteEnabled();
        mXrefHandle = h;
    }
    void setHandle(const KvDbHandle& h) {
        assertWriteEnabled();
        mHandle = h;
    }
    void setRefPath(const QzArray<KvDbHandle>& path) {
        assertWriteEnabled();
        mRefPath = path;
    }
    void setLabelOffset(const KvGeVector2d& v) {
        assertWriteEnabled();
        mLabelOffset = v;
    }
    void setLabelOffset(const KvGeVector3d& v) { setLabelOffset(KvGeVector2d(v.x, v.y)); }

    /// The number the labelled object carries for the label's identity; 0 when
    /// it cannot be read.
    virtual unsigned value() const;
    /// Makes the label's text (335 when the object has no number) or moves it to
    /// the label's location; nothing half-made is left behind.
    [[nodiscard]] Korv::ErrorStatus updateLabel();
    /// Finds the labelled object again after the references were (re)loaded;
    /// a label whose object is gone from a loaded reference erases itself.
    void updateXRefIds();
    /// Erases the label when its reference definition is in the list.
    void deleteRefToErasedXRef(const KvArray<KvDbObjectId>& erasedXrefs);
    /// Erases the label when it is seen through exactly that reference.
    void deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path);
    /// An event of another object: kind 1 modified, kind 2 erased.
    virtual void message(const KvDbObject* sender, int kind);
    /// The framework's references, then the object, the reference and the text.
    void getReferencedObjects(KvDbObjectIdArray& ids) const;

    // Persistent-reactor notifications of the labelled object, routed to message.
    void modified(const KvDbObject* sender) override;
    void erased(const KvDbObject* sender, bool erasing = true) override;

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

protected:
    /// Erasing or unerasing the label does the same to its text.
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    /// Labels are copied only where a set of objects is cloned (context 8).
    [[nodiscard]] Korv::ErrorStatus subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                                 bool primary) const override;
    /// Erases the label (upgrading the open for it when needed).
    void eraseSelf();

private:
    KvDbObjectId mEntityId, mXrefId, mTextObjectId;
    KvDbHandle mXrefHandle, mHandle;
    QzArray<KvDbHandle> mRefPath;
    KvGeVector2d mLabelOffset{0.0, 0.0};
};

class ZEVA_QNTDB_API ZevaDbSurfaceId : public ZevaDbQuantityId {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbSurfaceId);
    ZevaDbSurfaceId();
    ~ZevaDbSurfaceId() override;
    static constexpr short kDataVersion = 1;
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbSurfaceId*& label, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// Stores "QID_ROOM" and returns its text.
    const wchar_t* getLayerKey(QelRmCString& key) const override;
    void displayName(QelRmCString& name) const override;
    /// The number of the anchor's edge for the label's room identity; 0 when none.
    unsigned value() const override;
    /// The anchor's edge index; -1 when the anchor cannot be opened.
    int edgeIndex() const;
    /// A modified room turns the offset to the left of the edge, or erases the
    /// label when the edge is gone.
    void message(const KvDbObject* sender, int kind) override;
    /// Frees the label from its room and clears its edge's label flag.
    virtual void releaseAnchor();

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

protected:
    /// Also clears the edge's label flag (the next numbering sets it from the labels).
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
};

/// The surface numbers of an area room under one identity (the room in its
/// own drawing: null handle and empty path; else the reference's handle and
/// path): one number per edge (0: none) and one label flag per edge.
struct ZEVA_QNTDB_API QzDbSurfIdData {
    KvDbHandle xrefHandle;
    QzArray<KvDbHandle> refPath;
    QzArray<unsigned> idArray;
    QzArray<bool> ownerArray;
};

/// The surface-identifier record of an area room (in the room's extension
/// dictionary under "SURFACEID_2003").
class ZEVA_QNTDB_API ZevaDbSurfaceIdRecord : public QelDbDictRecord {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbSurfaceIdRecord);
    ZevaDbSurfaceIdRecord();
    ~ZevaDbSurfaceIdRecord() override;
    static constexpr short kDataVersion = 2;
    short QelBirthVersion() const override { return 20; }
    short QelCurrentVersion() const override { return 80; }
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbSurfaceIdRecord*& record, KvDbObjectId id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// A copy of the first element of that identity; false when there is none.
    bool getSurfaceIdRec(QzDbSurfIdData& data, const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) const;
    /// Replaces the first element of that identity (nothing when there is none).
    void setSurfaceIdRec(const QzDbSurfIdData& data, const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path);
    void appendSurfaceIdRec(const QzDbSurfIdData& data);
    int numSurfaceIdRecs() const {
        assertReadEnabled();
        return static_cast<int>(mData.GetSize());
    }

    /// Reading refuses lists of unequal length and counts past the data (358)
    /// and keeps what was there before.
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    int find(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path) const;
    QzArray<QzDbSurfIdData> mData;
};
