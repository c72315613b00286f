#pragma once
/// \file The object-kind catalogue: the 106 kinds of objects the system handles
/// (host entities, architecture objects, the system's own entities, refined
/// mass-element kinds and the style kinds), each with its run-time class, its
/// companion (style or entity) kind, style dictionary, plies flag, display name
/// and the database code stored data holds instead of the in-memory number.
#include <list>
#include <map>
#include <memory>

#include "ZevaBaseDb/JnBPProp.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbObject;
class KvRxClass;
class QelDbGeo;
class QelDbMassElem;

/// One row of the catalogue's static table.
struct ZEVA_BASEDB_API QzDbObjectKindData {
    const wchar_t* className;
    CString displayName;
    const wchar_t* styleDictName;
    bool hasPlyes;
    int companion;
    int nameId;
    KvRxClass* rxClass;
    int dbCode;
    int propertyList;
};

class ZEVA_BASEDB_API QzDbDefinesManager {
public:
    /// Kinds 0 to 105; -1 is no kind. Only the numbers are fixed; the names
    /// below are those the framework's own code uses.
    typedef int Object;
    enum : int {
        kNone = -1,
        kLine = 12,
        kBlockReference = 37,
        kWall = 41,
        kWindow = 43,
        kOpening = 44,
        kSlab = 49,
        kRoofSlab = 50,
        kRoof = 51,
        kMassElement = 54,
        kMassElementPart = 63,
        kComplexRoof = 71,
        kNewBreakThrough = 72,
        kClosedBreakThrough = 73,
        k2dElements = 74,
        kFirstStyle = 75,
        kWallStyle = 75,
        kMassElementStyle = 81,
        kMassElementPartStyle = 96,
    };
    /// The two object lists: building parts, and curve entities taken as 2D elements.
    enum ObjectList : int { kBuildingParts = 0, kCurves2d = 1 };
    /// Number of object kinds in the static table (kinds 0 to 105).
    static const int kObjectKindCount = 106;

    /// The text lists: 0 to 17 names read from the working drawing, 18 to 31
    /// fixed texts. Only the numbers are fixed.
    enum StringList : int {
        kBlockNames = 0,
        kWallStyles = 1,
        kProfileNames = 16,
        kRoomDescriptions = 17,
        kYesNo = 18,
        kFirstFixedList = 18,
        kOperators0 = 28,
        kPropertyNames = 31,
        kStringListCount = 32,
    };
    /// Values of the yes/no list.
    enum ResultType : int { kNo = 0, kYes = 1 };

    /// The catalogue, created on the first call.
    static QzDbDefinesManager& instance();
    ~QzDbDefinesManager();
    QzDbDefinesManager(const QzDbDefinesManager&) = delete;
    QzDbDefinesManager& operator=(const QzDbDefinesManager&) = delete;

    /// The kind's run-time class (null outside 0..105 or when not registered at construction).
    KvRxClass* objectClass(Object kind) const;
    /// The class name ("QelDbWall" for 41); null outside 0..105, "" for kinds without a class.
    const wchar_t* objectDbName(Object kind) const;
    /// The display name; null outside 0..105.
    const wchar_t* objectName(Object kind) const;
    /// The database code of a kind; -1 outside 0 to 105.
    int objectDbCode(Object kind) const;
    /// The kind whose database code is `code`; -1 when no kind has it.
    Object objectFromDbCode(int code) const;
    /// The kind of a class (a class several rows share gives its first row); -1 when none.
    Object objectFromClass(const KvRxClass* cls) const;
    /// The entity kind whose style class this is; -1 when none.
    Object objectFromStyleClass(const KvRxClass* cls) const;
    /// The companion: for an entity kind its style kind, for a style kind its entity kind.
    Object objectStyle(Object kind) const;
    Object objectFromStyle(Object kind) const { return objectStyle(kind); }
    /// The companion's class; null without a companion.
    KvRxClass* objectStylePtr(Object kind) const;
    /// The style dictionary: of the companion for kinds below 75, the row's own
    /// from 75 on; null when that row is outside 0..105, "" for rows without one.
    const wchar_t* objectStyleDictName(Object kind) const;
    /// Objects of the kind consist of plies (walls, slabs, roof slabs and their styles).
    bool objectHasPlyes(Object kind) const;
    /// The kinds of an object list; null for another list number.
    const std::list<int>* objectList(int list) const;
    /// Appends the class of every kind of the list (null ones only without `skipMissing`).
    void getClassList(int list, std::list<KvRxClass*>& out, bool skipMissing) const;
    /// The kind of an object; with `refine` curves become 2D elements (74), mass
    /// elements composite roofs, breakthroughs or parts, their style kind 96.
    Object objectFromKvDbObject(const KvDbObject* object, bool refine) const;
    /// As above for an identifier (not erased); -1 when it cannot be opened.
    Object objectFromKvDbObject(const KvDbObjectId& id, bool refine) const;

    /// The refurbishment module's answers for host mass elements; false without it.
    static bool isBreakThrough(const KvDbObject* object);
    static bool isNewBreakThrough(const KvDbObject* object);
    static bool isClosedBreakThrough(const KvDbObject* object);
    /// A mass element that is a composite roof (by its "ZINTARELX2000_PROPS"
    /// record or, unless `strict`, by its dormer anchor).
    static bool isComplexRoof(const QelDbMassElem* element, bool strict, bool excludeType16, bool requireRoofService);
    /// A mass element or mass group that is a volume room of the areas module.
    static bool isVolumeRoom(const QelDbGeo* object, bool requireAreasService);

    // ---- selection properties and text lists ------------------------------------------
    /// The properties a selection can test on the kind; null outside 0..105 or without a list.
    const JnDbObjectBPPropData_Array* objectProperties(Object kind) const;
    /// The property's record; property 0's for a number outside 0..31.
    const JnDbBPPropData& propertyData(JnBPPropCodes::BPProperty property) const;
    /// The record's operators; null for a set outside 0..2.
    const JnDbResourceData_Array* propertyDataOperators(const JnDbBPPropData& data) const;
    /// The list; list 0 for a number outside 0..31.
    const QzArray<CString>& resourceStringList(int list) const;
    /// Entry `index` of the list; null outside the lists or the entries.
    const wchar_t* resourceString(int list, int index) const;
    /// The values and resource texts of a fixed list (18..31); null for any other.
    const JnDbResourceData_Array* resourceDataList(int list) const;
    /// Rebuilds lists 0 to 17 from the working drawing and, the first time,
    /// fills lists 18 to 31 from the "ZevaBaseDb" resources. A null drawing is
    /// the working drawing; without one nothing changes.
    void resetStringList(KvDbDatabase* database);

private:
    QzDbDefinesManager();
    QzArray<CString> mStringLists[kStringListCount];
    const QzDbObjectKindData* row(Object kind) const;

    std::map<int, int> mCodeIndex;
    std::list<int> mObjectLists[2];
    std::map<const KvRxClass*, int> mClassIndex;
    std::map<const KvRxClass*, int> mStyleClassIndex;

    static std::unique_ptr<QzDbDefinesManager> mInstance;
};
