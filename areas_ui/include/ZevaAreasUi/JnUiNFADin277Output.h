#pragma once
/// \file The DIN 277 net-floor-area form. The constructor collects the rooms of
/// the evaluation (listed directly, in evaluated groups, through attached
/// references and in other drawing files) into plain rows with their sub-areas,
/// height classes and numbered dissection formulas, and orders the stories
/// across drawings; `run` then fills the two sheets of the drawing's DIN 277
/// edition story by story, with room blocks and summaries, without touching the
/// drawing again (apart from the room pictures).
#include <functional>

#include <vector>

#include "ZevaAreasUi/JnOutputDrawings.h"
#include "ZevaAreasUi/JnUiExcelAutomation.h"
#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "kvbase/export.h"
#include "mfcx/CString.h"

class CWnd;
class KvDbDatabase;
class KvDbObject;
class ZevaDbAreaRoom;
class ZevaDbRoomGroup;

/// One shape of a room's area dissection.
struct KV_EXPORT SubAreaDissection {
    CString number;  ///< running number within the room, as decimal text
    CString formula; ///< sign, blank and the shape's formula
    double area = 0.0;
};

/// One area entry of a room: its main area first, then its counted sub-areas.
struct KV_EXPORT SubArea {
    CString name;
    double area = 0.0; ///< signed: subtracted sub-areas are negative
    CString heightClass;
    QzArray<SubAreaDissection> dissections;
    QzArray<double> edgeReductions;
};

/// One row of the output: one room.
struct KV_EXPORT NFADin277Output {
    CString roomNumber, description, usageType, detailedUsage, nfaDivision;
    wchar_t sector = 0;
    double propReduction = 0.0;
    double fixedReduction = 0.0;
    QzArray<double> edgeReductions;
    double reductionArea = 0.0;
    /// With the area rounded in steps, the proportional reduction as printed (`printedRows`):
    /// what the room's area and its reduced area, each rounded once, leave between them (negative).
    double printedReduction = 0.0;
    bool reductionPrinted = false;
    CString story;
    CString drawingPath; ///< empty for the current drawing
    QzArray<SubArea> subAreas;
    KvDbObjectId roomId;
    KvDbHandle roomHandle;
};

/// One entry of the ordered story list.
struct KV_EXPORT Story {
    CString name;
    unsigned index = 0;
    CString drawingPath;
};

class KV_EXPORT JnUiNFADin277Output {
public:
    /// The two height-class texts.
    static const wchar_t* const kHigh;
    static const wchar_t* const kLow;

    /// Copies the texts and lists, starts COM for the thread, reads the settings
    /// and collects the rows, drawing paths and stories.
    JnUiNFADin277Output(const CString& templatePath, const CString& outputPath, const QzArray<AreaEvalData>& rooms,
                        const QzArray<AreaEvalData>& groups, CWnd* evalSheet);
    virtual ~JnUiNFADin277Output();
    JnUiNFADin277Output(const JnUiNFADin277Output&) = delete;
    JnUiNFADin277Output& operator=(const JnUiNFADin277Output&) = delete;

    /// Fills the sheets of the drawing's edition; failures are reported and
    /// shown, and end the run with what was written so far.
    void run();

    const QzArray<NFADin277Output>& rows() const { return m_rows; }
    const QzArray<Story>& stories() const { return m_stories; }
    const QzArray<CString>& drawingPaths() const { return m_drawingPaths; }
    const JnOutputDrawings& drawings() const { return m_drawings; }

    // ---- row selections and sums (records only) ----
    /// Inserts the rows of the story into `selected`, ordered by room number as text.
    static void rowsOfStory(const Story& story, const QzArray<NFADin277Output>& rows,
                            QzArray<NFADin277Output>& selected);
    static void usageTypesOfHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                        QzArray<CString>& list);
    static void usageTypesByHeightClass(const QzArray<NFADin277Output>& rows, QzArray<CString>& list);
    static void divisionsOfHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                       int collectionType, QzArray<CString>& list);
    static void divisionsByHeightClass(const QzArray<NFADin277Output>& rows, int collectionType,
                                       QzArray<CString>& list);
    /// The sums add each area as `shown` gives it (the form: as its cell prints it); without
    /// `shown` they add the areas themselves.
    using Shown = std::function<double(double)>;
    static void sumOfUsageAndHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                         const CString& usage, wchar_t sector, bool areaSource, double& sum,
                                         const Shown& shown = {});
    static void sumOfUsage(const QzArray<NFADin277Output>& rows, const CString& usage, wchar_t sector, bool areaSource,
                           double& sum, const Shown& shown = {});
    static void sumOfDivisionAndHeightClass(const QzArray<NFADin277Output>& rows, const CString& heightClass,
                                            const CString& division, wchar_t sector, bool areaSource,
                                            int collectionType, double& sum, const Shown& shown = {});
    static void sumOfDivision(const QzArray<NFADin277Output>& rows, const CString& division, wchar_t sector,
                              bool areaSource, int collectionType, double& sum, const Shown& shown = {});
    /// The rows with each room's entries and shapes as the form prints them: each room's figure
    /// (the sum of its entries, or of its shapes) is rounded once and its printed entries, and
    /// its printed shapes, add up to it (`shownCellParts`), so the room, story and building sums
    /// that add printed figures give the room the figure every other file gives it. Rounded in
    /// steps, each entry's shapes add up to the entry's printed figure and a proportional
    /// reduction is printed as the stamp takes it (`shownSteppedRoomParts`, `shownSteppedReduction`).
    static QzArray<NFADin277Output> printedRows(const QzArray<NFADin277Output>& rows, double precision,
                                                short roundingType);

    // ---- sheets ----
    void writeSheetHeader(IDispatch* sheet);
    void prepareSheet(IDispatch* sheet);
    void writeSheet(const QzArray<NFADin277Output>& rows, IDispatch* sheet);

protected:
    // ---- collection ----
    void collectRows(QzArray<AreaEvalData> roomEntries, QzArray<AreaEvalData> groupEntries,
                     QzArray<NFADin277Output>& rows);
    /// Appends a reference for every area room of the open group, walking
    /// nested groups; `chain` holds the groups on the way down, so a group that
    /// contains itself ends there.
    void collectGroupRooms(ZevaDbRoomGroup* group, KvDbDatabase* db, SubRoomGroupList& rooms,
                           std::vector<KvDbObjectId>& chain);
    KvDbDatabase* openDrawingOfPath(const CString& path, const KvDbHandle& handle, KvDbObjectId& id);
    static KvDbDatabase* openThroughXRef(const KvDbObjectId& xrefId, const KvDbHandle& handle, KvDbObject*& object);
    static void collectDrawingPaths(const QzArray<NFADin277Output>& rows, QzArray<CString>& paths);
    void collectStories(const QzArray<NFADin277Output>& rows, QzArray<Story>& stories);

private:
    /// One row from a room reference; false when the room cannot be read.
    bool collectRow(const SubRoomGroup& reference, NFADin277Output& row);
    void writeStoryBlock(const Story& story, const QzArray<NFADin277Output>& rows, IDispatch* sheet, bool first,
                         int collectionType, int calculationType, int& r);
    void writeRoomBlock(const NFADin277Output& row, IDispatch* sheet, bool first, int collectionType,
                        int calculationType, int& r);
    void writeSummary(const QzArray<NFADin277Output>& rows, const Story* story, IDispatch* sheet, bool first,
                      int collectionType, int calculationType, int& r);
    /// Writes an area cell; the area as the cell shows it.
    double number(IDispatch* sheet, const CString& address, double value) const;
    double shown(double value) const;
    wchar_t col(wchar_t letter, bool withSketch = true, bool withEdition = false) const;

    JnUiExcelAutomation::Apartment m_apartment;
    CString m_templatePath;
    CString m_outputPath;
    QzArray<AreaEvalData> m_roomEntries;
    QzArray<AreaEvalData> m_groupEntries;
    QzArray<NFADin277Output> m_rows;
    QzArray<Story> m_stories;
    QzArray<CString> m_drawingPaths;
    double m_minArea = 0.0;
    bool m_neglectSmall = false;
    bool m_sketchColumn = false;
    short m_sketchOffset = 0;
    short m_edition2016 = 0;
    CWnd* m_evalSheet = nullptr;
    bool m_refurbishFilter = false;
    bool m_ignoreDemolished = false;
    int m_calculationType = 0;
    JnOutputDrawings m_drawings;
    QzArray<KvDbHandle> m_handlePath;
    double m_areaPrecision = 2.0;
    double m_lengthPrecision = 2.0;
    short m_rounding = 0;
};
