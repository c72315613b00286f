#pragma once
/// \file The area-evaluation XML file ("_Fla.xml"). One object per file: the
/// constructor copies the evaluation lists and collects rooms, room groups, floor
/// areas and gross volumes of the current drawing and of the drawings it references
/// into its own records; `write` builds the document on the platform XML DOM and
/// saves it. A template index 1 to 6 names a stylesheet and puts its suffix into
/// the caller's path; 0 writes neither.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "ZevaAreasUi/JnOutputDrawings.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomData.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class QzProgressMeter;
class KvDbDatabase;
class KvDbObject;
class ZevaDbRoomGroup;
class IXMLDOMDocument;
class IXMLDOMNode;

/// A named triple: sector values (a, b, c or R, S) or, as an area total, sub-total
/// (a), total (b) and reduction (c).
struct XmlTotalSectors {
    CString name;
    double a = 0.0, b = 0.0, c = 0.0;
    /// Takes over the added name and adds the values.
    XmlTotalSectors& operator+=(const XmlTotalSectors& o);
};

struct XmlTotalRoomType {
    CString name;
    double total = 0.0;
    short count = 0;
};

struct XmlTotalAreas {
    // Named from the start, as a room's totals are: a sum that nothing was added to (no room
    // chosen directly, no group with a global reduction) still says which area it is.
    XmlTotalSectors realArea{L"Real Area"}, livingArea{L"Living Area"}, unfinishedArea{L"Unfinished Area"};
    double perimeter = 0.0;
    QzArray<XmlTotalRoomType> roomTypes, usageTypes;
};

struct XmlDistribution {
    bool flag = false;
    double a = 0.0, b = 0.0, c = 0.0;
    XmlDistribution& operator+=(const XmlDistribution& o);
};

struct XmlTotalRFL {
    CString name;
    XmlDistribution first, second;
    XmlTotalRFL& operator+=(const XmlTotalRFL& o);
};

struct XmlTotalStory {
    QzArray<XmlTotalSectors> highEntries, lowEntries, sumEntries;
    XmlTotalSectors total;
};

/// A room or room group wherever it lives: the current drawing (empty path), an
/// attached external reference (`xrefId`) or another drawing file (`path`).
struct XmlSubRoomGroup {
    KvDbObjectId id;
    KvDbHandle handle;
    CString path;
    KvDbObjectId xrefId;
    QzArray<KvDbHandle> refPath;
    /// Same path (exact), handle and reference, and nesting paths of one length
    /// whose handles all occur in the other's.
    bool sameAs(const XmlSubRoomGroup& o) const;
};

struct XmlSubAreaDissection {
    CString number, formula;
    double value = 0.0;
};

struct XmlSubArea {
    CString name;
    double area = 0.0;
    CString height;
    unsigned short factor = 0;
    /// A deduction the floor area keeps (a low-ceiling zone under a roof): living area only.
    bool livingAreaOnly = false;
    QzArray<XmlSubAreaDissection> dissections, factorDissections;
};

struct XmlRoomData {
    KvDbHandle handle;
    CString path;
    KvDbObjectId xrefId;
    QzArray<KvDbHandle> refPath;
    CString number, name, usageType, roomType, detailedUsage, NFADivision;
    wchar_t sector = 0;
    double propReduction = 0.0, fixedReduction = 0.0, areaReduction = 0.0, livingAreaReduction = 0.0;
    QzArray<JnDbAreaRoomData::FreeAttr> freeAttributes;
    double perimeter = 0.0;
    QzArray<XmlSubArea> subAreas;
    XmlTotalSectors realAreaTotal, livingAreaTotal, unfinishedAreaTotal;
    CString level;
    KvDbObjectId id;
    unsigned char pending = 0;
};

struct XmlGroupData {
    KvDbHandle handle;
    CString path, number, description;
    bool isGlobalReduction = false;
    double globalReduction = 0.0, area = 0.0, livingArea = 0.0;
    QzArray<JnDbAreaRoomData::FreeAttr> freeAttributes;
    QzArray<XmlSubRoomGroup> rooms, subGroups;
    XmlTotalAreas totals;
    CString level;
    KvDbObjectId id;
};

struct XmlStory {
    CString name = L"new";
    unsigned int number = 0xFFFFFFFFu;
    CString path;
    XmlTotalStory areaTypeTotals, nfaDivisionTotals;
};

struct XmlFloorArea {
    CString usageType, name, description;
    wchar_t sector = L'-';
    double area = 0.0;
    XmlDistribution distribution;
};

struct XmlRFLData : XmlStory {
    QzArray<XmlFloorArea> floorAreas;
    XmlTotalRFL totals[3]; ///< net, construction, gross floor area
};

struct XmlSubVolume {
    CString name;
    double area = 0.0, finishing = 0.0;
    bool isFixedFinishing = false;
    double height = 0.0;
    wchar_t sector = 0;
    double volume = 0.0;
};

struct XmlGRVData {
    CString name;
    QzArray<XmlSubVolume> subVolumes;
    XmlTotalSectors total;
    int storyIndex = -1;
};

class KV_EXPORT JnUiXMLOutput {
public:
    /// One drawing that contributes floor areas.
    struct JnGFA_XL_Dwgs {
        KvDbObjectId id;
        CString dwgName;
        KvDbHandle handle;
    };
    struct SubVolumeInfo;

    /// Keeps `outputPath` (the suffix of the template goes into it), copies the
    /// lists, initialises COM for the thread and collects everything.
    JnUiXMLOutput(CString* outputPath, int templateIndex, const QzArray<AreaEvalData>& rooms,
                  const QzArray<AreaEvalData>& groups, QzArray<VolumeEvalData> volumes,
                  QzArray<VolumeEvalData> moreVolumes);
    /// Ends COM (when it was begun) and deletes the drawings read from files.
    virtual ~JnUiXMLOutput();
    JnUiXMLOutput(const JnUiXMLOutput&) = delete;
    JnUiXMLOutput& operator=(const JnUiXMLOutput&) = delete;

    void setProgressMeter(QzProgressMeter* meter) { progressMeter_ = meter; }
    QzProgressMeter* progressMeter() const { return progressMeter_; }
    /// Builds and saves the document: 0 on success, 1 when saving failed (message
    /// 4036), the negative code when no document could be made (4037) or built (4038).
    int write();

    /// The stylesheet of a template index (empty for 0) under an interface language
    /// (the framework's abbreviation, "Deu" …; by default the current one), and the
    /// template's file-name suffix.
    static CString stylesheetOf(int templateIndex);
    static CString stylesheetOf(int templateIndex, const CString& language);
    static CString suffixOf(int templateIndex);
    /// Adds a line to a tally: to the first entry of the same name, else appended.
    static void tallyRoomType(QzArray<XmlTotalRoomType>& list, const XmlTotalRoomType& line);
    /// The room record a reference designates (copied into `room`); `clearPending`
    /// clears that record's pending flag.
    bool findRoom(const XmlSubRoomGroup& ref, XmlRoomData& room, bool clearPending);

    // The collected records, read by tests and the document writer.
    const QzArray<XmlRoomData>& rooms() const { return rooms_; }
    const QzArray<XmlGroupData>& groups() const { return groups_; }
    const QzArray<XmlStory>& stories() const { return stories_; }
    const QzArray<CString>& dwgPaths() const { return dwgPaths_; }
    const QzArray<XmlSubRoomGroup>& subRoomGroups() const { return subRoomGroups_; }
    const QzArray<XmlSubRoomGroup>& roomRefs() const { return roomRefs_; }
    const QzArray<XmlRFLData>& rflData() const { return rflData_; }
    const QzArray<JnGFA_XL_Dwgs>& rflDwgs() const { return rflDwgs_; }
    const XmlTotalRFL* rflTotals() const { return rflTotals_; }
    const QzArray<XmlGRVData>& grvData() const { return grvData_; }
    const QzArray<XmlStory>& grvStories() const { return grvStories_; }
    const XmlTotalSectors& grvTotal() const { return grvTotal_; }
    const XmlTotalAreas& roomTotals() const { return roomTotals_; }
    const XmlTotalAreas& globalReductionTotals() const { return globalReductionTotals_; }
    const XmlTotalAreas& notAttachedTotals() const { return notAttachedTotals_; }
    const XmlTotalStory& areaTypeTotals() const { return areaTypeTotals_; }
    const XmlTotalStory& nfaDivisionTotals() const { return nfaDivisionTotals_; }
    int collectionType() const { return collectionType_; }
    bool sumDissections() const { return sumDissections_; }

private:
    struct Reached;
    // ---- collection ----
    void collect();
    void collectSettings();
    /// An area as the file states it: rounded to the drawing's area rounding step where the
    /// setting is on (as the forms and the room stamp show it), else to the area precision.
    double statedArea(double value) const;
    /// The figures the file states for a room's sub-areas (`areas`, one per sub-area) and for their
    /// shapes (`shapes`, one list per sub-area, of its plain `dissections`), each as `statedArea`.
    /// With the area rounding in steps the sub-areas the floor area counts are stated so that they
    /// add up to the room's floor area rounded once, and each such sub-area's shapes so that they
    /// add up to its stated figure: each step the parts miss by goes to the part rounding moved
    /// furthest the other way (`shownCellParts`).
    void statedParts(const XmlRoomData& room, std::vector<double>& areas,
                     std::vector<std::vector<double>>& shapes) const;
    void collectSubRoomGroups(QzArray<XmlSubRoomGroup>& refs);
    void collectNestedGroups(ZevaDbRoomGroup* group, KvDbDatabase* db, QzArray<XmlSubRoomGroup>& found,
                             QzArray<KvDbObjectId>& chain);
    void collectRooms(QzArray<AreaEvalData> rooms, QzArray<AreaEvalData> groups, QzArray<XmlRoomData>& out);
    void collectGroupRooms(ZevaDbRoomGroup* group, int index, QzArray<XmlSubRoomGroup>& found);
    void readRoom(const XmlSubRoomGroup& ref, QzArray<XmlRoomData>& out);
    void collectGroups(QzArray<XmlSubRoomGroup> refs, QzArray<XmlGroupData>& out);
    void collectDwgPaths(QzArray<XmlRoomData> rooms, QzArray<XmlGroupData> groups);
    void collectStories(QzArray<XmlRoomData> rooms, QzArray<XmlGroupData> groups);
    QzArray<XmlStory> collectGRVStories() const;
    bool collectFloorAreas(QzArray<XmlRFLData>& rflData);
    void addFloorAreaDwg(const wchar_t* dwgName, KvDbHandle handle, KvDbObjectId id);
    bool collectFloorAreasOfDwg(int dwgIndex, QzArray<XmlRFLData>& rflData);
    void collectGrossVolumes(QzArray<XmlGRVData>& grvData);
    void computeTotals(QzArray<XmlRoomData>& rooms, QzArray<XmlGroupData>& groups, QzArray<XmlRFLData>& rflData,
                       QzArray<XmlGRVData>& grvData);
    void fillStoryTotals(XmlTotalStory& totals, const QzArray<XmlRoomData>& rooms, bool byUsage) const;
    // The drawing of a file (read once per output, denying writes to others); the
    // handle, when not null, resolved into `id`. Null when it cannot be read.
    KvDbDatabase* getExternalDatabase(CString path, KvDbHandle handle, KvDbObjectId& id);
    // The database of an attached external reference with the object of `handle`
    // opened for read in `object`; null (nothing open) on failure.
    KvDbDatabase* openXrefObject(KvDbObjectId xrefId, KvDbHandle handle, KvDbObject*& object);
    // Opens a room or group for read wherever it lives: through the attached reference
    // (`xrefId`), in its drawing file (`path`; `id` becomes the resolved one) or by `id`;
    // false when it cannot be reached. `pathText` is the path the files show for it.
    bool openReferenced(const CString& path, bool missing, const KvDbObjectId& xrefId, const KvDbHandle& handle,
                        KvDbObjectId& id, KvDbObject*& object, CString& pathText);
    // The attachment path of an external reference's drawing.
    static CString xrefPathOf(KvDbObjectId xrefId);

    // ---- document ----
    long buildDocument(IXMLDOMDocument* doc);
    long writeStory(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlStory& story);
    long writeGroup(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlGroupData& group);
    long writeRoom(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlRoomData& room);
    long writeAreaTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalAreas& totals, bool isGroup);
    long writeStoryTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalStory& totals, bool part1);
    long writeRFLTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalRFL& totals);
    long writeGRVTotals(IXMLDOMDocument* doc, IXMLDOMNode* parent, const XmlTotalSectors& totals);
    QzArray<XmlGroupData> selectStoryGroups(const XmlStory& story, QzArray<XmlGroupData> groups) const;
    QzArray<XmlRoomData> selectStoryRooms(const XmlStory& story, QzArray<XmlRoomData> rooms) const;
    CString storyList() const;
    QzArray<XmlGRVData> collectStoryGRV(int storyIndex, XmlTotalSectors& sum) const;
    void step();
    // The index of the first room record a reference designates, -1 for none.
    INT_PTR findRoomIndex(const XmlSubRoomGroup& ref) const;

    QzArray<AreaEvalData> groupsForAreaEval_, roomsForAreaEval_;
    CString* outputPath_ = nullptr;
    QzArray<XmlRoomData> rooms_;
    QzArray<XmlGroupData> groups_;
    QzArray<XmlStory> stories_;
    QzArray<CString> dwgPaths_;
    QzArray<XmlSubRoomGroup> subRoomGroups_;
    XmlTotalAreas roomTotals_, globalReductionTotals_;
    QzArray<XmlSubRoomGroup> roomRefs_;
    XmlTotalAreas notAttachedTotals_;
    XmlTotalStory areaTypeTotals_, nfaDivisionTotals_;
    bool sumDissections_ = true;
    double negligibleArea_ = 0.0;
    bool neglectBelowFlag_ = false;
    // Decimals of the drawing's lengths, areas and volumes: every number is written to them.
    double lengthPrecision_ = 2.0, areaPrecision_ = 2.0, volumePrecision_ = 2.0;
    /// The area rounding (0 = to `areaPrecision_`), its step, and the decimals areas are written with.
    short areaRounding_ = 0;
    double areaStep_ = 0.0, areaDecimals_ = 2.0;
    int templateIndex_ = 0;
    QzArray<JnGFA_XL_Dwgs> rflDwgs_;
    QzArray<XmlRFLData> rflData_;
    XmlTotalRFL rflTotals_[3];
    QzArray<VolumeEvalData> volumesForAreaEval_;
    QzArray<XmlGRVData> grvData_;
    QzArray<XmlStory> grvStories_;
    XmlTotalSectors grvTotal_;
    QzProgressMeter* progressMeter_ = nullptr;
    JnOutputDrawings extDrawings_; ///< drawing files read once per path
    QzArray<KvDbHandle> refPath_;
    int collectionType_ = 0;
    bool comStarted_ = false;
    int calculationType_ = 0;
    // Room records by handle value, so that a reference finds its candidates
    // without walking every record.
    std::unordered_multimap<unsigned long long, INT_PTR> roomIndex_;
};
