#pragma once
/// \file The plain record of a room group and its member record. Setters store
/// and always mark their field's bit (no comparison); filter, attribute and
/// story index have no bit, and 0x80 belongs to no setter.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "ZevaQuantitiesDb/ZevaQntDataFields.h"
#include "kvge/KvGePoint2d.h"

class ZEVA_QNTDB_API JnDbAreaRoomGroupData : public JnDbAreasData {
public:
    /// Same shape as a room's free attribute: name, value and two numbers.
    using FreeAttr = JnDbAreaRoomData::FreeAttr;

    /// One member of a room group: a room or room group of this drawing or of
    /// an external reference.
    struct ZEVA_QNTDB_API SubRoom {
        KvDbHandle handle;
        KvDbObjectId roomId;
        CString number, description;
        double area = 0.0;
        CString level;
        /// Empty for a member of the current drawing.
        CString xrefName;
        /// The texts were refreshed from the member.
        bool updated = false;
        /// The drawing named by xrefName could not be opened.
        bool xrefMissing = false;
        /// The member is an area room (not a room group); set whenever the
        /// member's object is read, never filed.
        bool isAreaRoom = false;
        KvDbObjectId xrefId;
        KvDbHandle xrefHandle;
        QzArray<KvDbHandle> refPath;

        /// Number, description, story and living area from the member object
        /// (`reduction`: the group's global reduction in percent, -1.0 for none).
        /// A drawing file that cannot be read sets xrefMissing and changes nothing else.
        void initData(const double& reduction);
    };

    enum Bits : uint64_t {
        kRoomGroupNo = 0x1,
        kDescription = 0x2,
        kGlobalReduction = 0x4,
        kFreeAttributes = 0x8,
        kSubRooms = 0x10,
        kIsGlobalReduction = 0x20,
        kStartPoint = 0x40,
        kStyleId = 0x100,
        kRotation = 0x200,
        kLevel = 0x400
    };

    ZQ_DATA_FIELD(CString, roomGroupNo, setRoomGroupNo, mRoomGroupNo, kRoomGroupNo)
    ZQ_DATA_FIELD(KvGePoint2d, startPoint, setStartPoint, mStartPoint, kStartPoint)
    ZQ_DATA_FIELD(CString, description, setDescription, mDescription, kDescription)
    ZQ_DATA_FIELD(double, globalReduction, setGlobalReduction, mGlobalReduction, kGlobalReduction)
    ZQ_DATA_FIELD(bool, isGlobalReduction, setIsGlobalReduction, mIsGlobalReduction, kIsGlobalReduction)
    ZQ_DATA_FIELD(KvDbObjectId, styleId, setStyleId, mStyleId, kStyleId)
    ZQ_DATA_FIELD(double, rotation, setRotation, mRotation, kRotation)
    ZQ_DATA_PLAIN(short, filter, setFilter, mFilter)
    ZQ_DATA_PLAIN(int, storyIndex, setStoryIndex, mStoryIndex)

    QzArray<FreeAttr>& freeAttributes() { return mFreeAttributes; }
    void setFreeAttributes(const QzArray<FreeAttr>& v) {
        mFreeAttributes = v;
        modifyState(kFreeAttributes, true);
    }
    QzArray<SubRoom>& subRooms() { return mSubRooms; }
    void setSubRooms(const QzArray<SubRoom>& v) {
        mSubRooms = v;
        modifyState(kSubRooms, true);
    }
    const CString& attribute() const { return mAttribute; }
    void setAttribute(const CString& v) { mAttribute = v; }
    CString level() const { return mLevel; }
    void setLevel(CString v) {
        mLevel = v;
        modifyState(kLevel, true);
    }

private:
    CString mRoomGroupNo = L"1";
    KvGePoint2d mStartPoint;
    CString mDescription;
    double mGlobalReduction = 3.0;
    QzArray<FreeAttr> mFreeAttributes;
    QzArray<SubRoom> mSubRooms;
    bool mIsGlobalReduction = false;
    KvDbObjectId mStyleId;
    short mFilter = 0;
    CString mAttribute;
    double mRotation = 0.0;
    int mStoryIndex = 0;
    CString mLevel;
};
