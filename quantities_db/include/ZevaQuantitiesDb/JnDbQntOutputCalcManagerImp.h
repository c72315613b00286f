#pragma once
/// \file The building-part side of the quantity output: turns the entity records
/// of a take-off into the attribute tree the quantities plug-in writes to its
/// spreadsheets. One branch per building-part type ("_Walls", "_CurtainWalls",
/// ...), below it story, element, ply and sub-area nodes with typed cells;
/// lengths, areas and volumes are multiplied by the drawing's length factor, its
/// square and its cube. Equal building parts become one element whose "_Number"
/// counts them and whose "_ID" lists their quantity numbers.
///
/// Services (tender export, refurbishment) are looked up at the start of every
/// output call, never kept between calls: the module offering one may unload
/// while this service object lives.
#include <unordered_map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaQuantitiesDb/JnDbQntRoomCalculationManager.h"
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class ZevaIfRefurbish;

/// The class the output managers build on: the room calculation manager.
using JnDbQntOutputCalcBase = JnDbQntRoomCalculationManager;

/// Results of the output operations.
namespace qntout {
constexpr Korv::ErrorStatus kDone = Korv::eOk;
/// An empty record list.
constexpr Korv::ErrorStatus kNothingToWrite = Korv::eNotApplicable;
/// A type without writer, or a null node.
constexpr Korv::ErrorStatus kNoWriter = Korv::eBadInput;
/// A leaf could not be allocated.
constexpr Korv::ErrorStatus kNoMemory = Korv::eNotCreated;
/// A null record.
constexpr Korv::ErrorStatus kNullRecord = Korv::eKeyOrClassMissing;
} // namespace qntout

class ZEVA_QNTDB_API JnDbQntOutputCalcManagerImp : public JnDbQntOutputCalcBase {
public:
    /// One story of the type being written, with the style names of its records.
    struct ZEVA_QNTDB_API JnStoryData {
        CString name;
        int sortIndex = 0;
        QzArray<CString> styleNames;
    };

    ~JnDbQntOutputCalcManagerImp() override;

    /// Fills `node` with the branch of the building-part type `*typeCode`
    /// from those of `records` that have that type. `*wpWritten` tells whether
    /// a work-position value was written. 2 for no records, 3 for a type
    /// without writer (or a null code or node), 6 when a record copy, node or
    /// cell could not be made (the tree misses a figure), else 0.
    [[nodiscard]] Korv::ErrorStatus outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                           const QzQntEntityType* typeCode, QzAttrNode* node,
                                                           bool* wpWritten) override;
    /// Appends one "_PropertySets" node per property set of the record. 506 for
    /// a null record, 3 for a null node, else 0.
    [[nodiscard]] Korv::ErrorStatus outputPropertySets(const QzQuantitiesData* quantities, QzAttrNode* node) override;

    // ---- typed cells: each appends a leaf with a null identifier; 3 without node, 6 without memory
    [[nodiscard]] static Korv::ErrorStatus addVariantLeaf(const CString& key, const VARIANT& value, QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addTextLeaf(const CString& key, const CString& value, QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addShortLeaf(const CString& key, short value, QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addIntLeaf(const CString& key, int value, QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addRealLeaf(const CString& key, double value, QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addIdListLeaf(const CString& key, const QzArray<unsigned int>& ids,
                                                         QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addUInt64Leaf(const CString& key, unsigned long long value,
                                                         QzAttrNode* node);
    [[nodiscard]] static Korv::ErrorStatus addBoolLeaf(const CString& key, bool value, QzAttrNode* node);

    /// "%u" per number joined by ", ".
    static CString formatIdList(const QzArray<unsigned int>& ids);
    /// "%f" per number without trailing zeros and point, joined by ", ".
    static CString formatRealList(const QzArray<double>& values);
    /// Half away from zero.
    static int roundToInt(double x);

    const QzArray<JnStoryData>& stories() const { return mStories; }
    double lengthFactor() const { return mLengthFactor; }

protected:
    JnDbQntOutputCalcManagerImp();

    /// Looks the refurbishment service up afresh (at the start of each output call).
    void lookUpServices();
    ZevaIfRefurbish* outputRefurbish() const { return mRefurbish; }

    /// Rebuilds the story list of one type: project-level order, own drawing first.
    Korv::ErrorStatus collectStories(const QzArray<QzQntEntityData>& records, QzQntEntityType typeCode);
    /// The working drawing's length factor to metres, its square and cube.
    void initUnitFactors();
    /// "_RefurbishState" text of an object.
    CString refurbishStateText(const KvDbObjectId& object) const;
    /// The element's style text: the style, with the re-use text when it is re-used.
    CString styleText(const CString& style, const KvDbObjectId& object) const;
    /// Clones of the type's quantity records, equal ones merged (mainIds joined).
    /// The caller deletes the clones. 2 for a type that is not merged this way,
    /// 6 when a record could not be copied (the clones made so far are kept).
    Korv::ErrorStatus groupEqualRecords(const QzArray<QzQntEntityData>& records, QzQntEntityType typeCode,
                                        QzArray<QzQuantitiesData*>& merged) const;
    /// Copies of the type's entity records, those with equal sub-areas merged; kNoMemory where a
    /// copy lost its record (the grouping stops there), else kDone.
    Korv::ErrorStatus groupEqualSubAreaRecords(const QzArray<QzQntEntityData>& records, QzQntEntityType typeCode,
                                               QzArray<QzQntEntityData>& merged) const;
    /// Whether the story list holds a story named `story` that lists `style`.
    bool storyHolds(const JnStoryData& story, const QzQuantitiesData& record) const;
    /// Gives the records from `from` on (mass elements, curtain-wall units, which
    /// the story collection leaves out) their stories: for each story they name,
    /// in record order, the first entry of that name gains their styles, or a new
    /// entry (sort index 0, their styles) is appended. The list is not sorted again.
    void addStoriesOf(const QzArray<QzQuantitiesData*>& records, INT_PTR from);

    // ---- writers
    Korv::ErrorStatus outputWalls(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputCurtainWalls(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputSlabs(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputRoofSlabs(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputRoofs(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputStairs(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputRailings(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus output3DSolids(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputDoors(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputWindows(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputOpenings(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputWindowAssemblies(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                             bool* wpWritten);
    Korv::ErrorStatus outputNewBreakThroughs(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                             bool* wpWritten);
    Korv::ErrorStatus outputClosedBreakThroughs(const QzArray<QzQntEntityData>& records, QzAttrNode* node,
                                                bool* wpWritten);
    Korv::ErrorStatus outputColumns(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputBeams(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus output2dElements(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputBlocks(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    Korv::ErrorStatus outputMVBlocks(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    /// The description of the first record whose entity is the object; empty when none is.
    static CString descriptionOf(const QzArray<QzQntEntityData>& records, const KvDbObjectId& object);
    /// The position of the first record of each first quantity number.
    using RecordIndex = std::unordered_map<unsigned int, INT_PTR>;
    static RecordIndex indexRecords(const QzArray<QzQntEntityData>& records);
    /// For each wall identifier after the first, the identifiers of the like
    /// cutting objects (sub-areas of `subEntity`) of that wall, appended once.
    static void collectSubAreaIds(const QzArray<QzQntEntityData>& records, const RecordIndex& index,
                                  const QzArray<unsigned int>& wallIds, int subEntity, QzArray<unsigned int>& ids);

    double mLengthFactor = 1.0, mAreaFactor = 1.0, mVolumeFactor = 1.0;

private:
    /// Slabs and roof slabs: one algorithm over their record and ply classes.
    template <class Slab>
    Korv::ErrorStatus outputLayered(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    /// Doors, windows and openings: one algorithm over their record classes.
    template <class Filling>
    Korv::ErrorStatus outputFillings(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    /// Stairs, railings and solids.
    template <class Part>
    Korv::ErrorStatus outputSingleParts(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    /// Columns and beams.
    template <class Member>
    Korv::ErrorStatus outputMembers(const QzArray<QzQntEntityData>& records, QzAttrNode* node, bool* wpWritten);
    /// New and closed breakthroughs.
    Korv::ErrorStatus outputBreakThroughs(const QzArray<QzQntEntityData>& records, QzQntEntityType code,
                                          const wchar_t* key, QzAttrNode* node, bool* wpWritten);

    QzArray<JnStoryData> mStories;
    ZevaIfRefurbish* mRefurbish = nullptr;
};
