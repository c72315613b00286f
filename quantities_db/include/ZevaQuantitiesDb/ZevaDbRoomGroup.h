#pragma once
/// \file The room group: area rooms and other room groups (of the drawing, its
/// external references or other drawing files) under a number and a
/// description, with a style, free attributes and four totals.
#include <string>
#include <utility>
#include <vector>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomGroupData.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelRmCString.h"

class KvDbDxfFiler;

class ZEVA_QNTDB_API ZevaDbRoomGroup : public QelDbGeo {
public:
    ZQ_DECLARE_MEMBERS(ZevaDbRoomGroup);
    ZevaDbRoomGroup();
    ~ZevaDbRoomGroup() override;
    const std::wstring& level() const {
        assertReadEnabled();
        return mLevel;
    }
    [[nodiscard]] Korv::ErrorStatus setLevel(const wchar_t* level);
    const QelRmCString& description() const {
        assertReadEnabled();
        return mDescription;
    }
    void setDescription(const QelRmCString& v) {
        assertWriteEnabled();
        mDescription = v;
    }
    const QelRmCString& roomGroupNumber() const {
        assertReadEnabled();
        return mNumber;
    }
    void setRoomGroupNumber(const QelRmCString& v) {
        assertWriteEnabled();
        mNumber = v;
    }
    const QzArray<JnDbAreaRoomData::FreeAttr>& freeAttributes() const {
        assertReadEnabled();
        return mFreeAttributes;
    }
    void setFreeAttributes(const QzArray<JnDbAreaRoomData::FreeAttr>& v) {
        assertWriteEnabled();
        mFreeAttributes = v;
    }

    // Further fields (ZevaDbRoomGroupAccess.cpp): getters need read access, setters write access.
    double globalReduction() const;
    void setGlobalReduction(double v);
    bool isGlobalReduction() const;
    void setIsGlobalReduction(bool v);
    const QzArray<JnDbAreaRoomGroupData::SubRoom>& subRooms() const;
    void setSubRooms(const QzArray<JnDbAreaRoomGroupData::SubRoom>& v);
    const KvGePoint2d& startPoint() const;
    void setStartPoint(const KvGePoint2d& v);
    /// The number of room groups that hold this group as a member.
    unsigned short parents() const;
    void incrementParents();
    /// Never below 0.
    void decrementParents();
    double area() const;
    void setArea(double v);
    double livingArea() const;
    void setLivingArea(double v);
    double unfinishedArea() const;
    void setUnfinishedArea(double v);
    double perimeter() const;
    void setPerimeter(double v);
    const KvDbHandle& acceptDragFrom() const;
    void setAcceptDragFrom(const KvDbHandle& v);
    // Scratch state of grip editing.
    const KvDbObjectId& getTempId() const;
    void setTempId(const KvDbObjectId& v);
    const KvDbObjectId& getTempXRefId() const;
    void setTempXRefId(const KvDbObjectId& v);
    const QzArray<KvDbHandle>& getTempRefPath() const;
    void setTempRefPath(const QzArray<KvDbHandle>& v);
    double defRotation() const;
    void setDefRotation(double v);
    /// "ROOMGROUP".
    const wchar_t* getLayerKey(QelRmCString& key) const;
    /// Text 8070 of the module's resources.
    static std::wstring displayName();

    static constexpr short kBirthVersion = 20;
    static constexpr short kCurrentVersion = 80;
    /// The own data version the group files.
    static constexpr short kDataVersion = 11;

    /// Opens `id` as a room group: 16 null id, 46 another class (a proxy
    /// included); `out` null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(ZevaDbRoomGroup*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                bool openErased = false);
    /// The same through the transaction manager of the id's drawing (3 without one).
    [[nodiscard]] static Korv::ErrorStatus openTrans(ZevaDbRoomGroup*& out, const KvDbObjectId& id, KvDb::OpenMode mode,
                                                     bool openErased = false);
    /// The stored style when it still opens, else the standard room-group style of the working drawing.
    KvDbObjectId styleId() const;
    /// 16 null id, 34 not a room-group style; the same id changes nothing.
    [[nodiscard]] Korv::ErrorStatus setStyleId(const KvDbObjectId& id);
    KvRxClass* styleClass() const;

    // ---- members (ZevaDbRoomGroup.cpp) --------------------------------------------------
    /// Every member group gets one more parent.
    [[nodiscard]] Korv::ErrorStatus incrementChildsParent();
    void deleteRefToErasedXRef(const KvArray<KvDbObjectId>& erasedBlocks);
    void deleteRefToErasedXRefReference(const KvDbHandle& xrefHandle, const QzArray<KvDbHandle>& path);
    /// Re-finds the members seen through external references. Members of a
    /// reference that is not resolved stay until it resolves again.
    void updateXRefIds();
    /// The style, then per member its room id (members of this drawing or its
    /// references) and its reference block.
    void getReferencedObjects(KvArray<KvDbObjectId>& ids) const;
    /// A related object was modified (kind 1) or is being erased (kind 2).
    void message(const KvDbObject* related, int kind);
    /// "Room Group No." and "Description" with their values.
    void summaryInfo(std::vector<std::pair<std::wstring, std::wstring>>& entries) const;

    /// LIST's lines of the group: number, name, storey, its members' numbers and the stored
    /// totals (ZevaDbRoomGroupTotals.cpp).
    void list(std::vector<std::wstring>& lines) const override;

    // ---- totals (ZevaDbRoomGroupTotals.cpp) ---------------------------------------------
    /// Story, the four totals and each member's living area, anew.
    void updateData();
    /// Reads of other drawing files so far (for measurements).
    static long long fileReads();

    // ---- life cycle and filing (ZevaDbRoomGroupFiling.cpp) ------------------------------
    [[nodiscard]] Korv::ErrorStatus copyFrom(const KvRxObject* other) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;
    /// Erasing (and unerasing) lowers (raises) the parent count of member
    /// groups and takes the group out of the grouping manager.
    [[nodiscard]] Korv::ErrorStatus subErase(bool erasing) override;
    /// MOVE and the like move start point and geometry; ROTATE only the
    /// geometry; MIRROR only the start point.
    [[nodiscard]] Korv::ErrorStatus transformBy(const KvGeMatrix3d& xform) override;

    /// The totals of the members (recursing into member groups and other
    /// files; a group or file met again on the way adds nothing).
    struct Totals {
        double area = 0.0, livingArea = 0.0, unfinishedArea = 0.0, perimeter = 0.0;
    };

private:
    void relinkStyledAttributes();

    KvDbObjectId mStyleId;
    std::wstring mLevel;
    QelRmCString mDescription, mNumber;
    QzArray<JnDbAreaRoomData::FreeAttr> mFreeAttributes;
    double mGlobalReduction = 0.0;
    bool mIsGlobalReduction = false;
    QzArray<JnDbAreaRoomGroupData::SubRoom> mSubRooms;
    KvGePoint2d mStartPoint;
    unsigned short mParents = 0;
    double mArea = 0.0, mLivingArea = 0.0, mUnfinishedArea = 0.0, mPerimeter = 0.0;
    KvDbHandle mAcceptDragFrom;
    KvDbObjectId mTempId, mTempXRefId;
    QzArray<KvDbHandle> mTempRefPath;
    double mDefRotation = 0.0;
};
