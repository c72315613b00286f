#pragma once
/// \file The building-part side of the quantity calculation service. It binds
/// the building-part adapters, copies the measuring thresholds from the drawing's
/// settings, collects a drawing's building parts (by the standard selection or a
/// stored calculation), numbers them, hands them to the per-type calculators in a
/// fixed order and finishes the entity records; it also reads, merges and saves
/// stored building-part calculations and keeps the refurbishment filters.
///
/// The class is abstract: the room manager derives from it and the output
/// managers from that; the most derived class installs itself as the service
/// object (JnDbQntCalculationManager::installChainFactory).
#include <map>
#include <memory>
#include <set>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationStandIn.h"
#include "ZevaQuantitiesDb/QzQntData.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesDb/ZevaQntFiledObjects.h"
#include "kvbase/KvArray.h"
#include "mfcx/CString.h"
#include "qelprofile/QelGeProfile.h"

namespace zq::takeoff {
class StoryLabels;
}
class JnDbDtlCompManager;
class JnDbQntBpCalculationData;
class KvDbBlockReference;
class KvDbEntity;
class KvDbObject;
class KvDbSymbolTableRecord;
class KvGeCircArc2d;
class KvGePoint2d;
class QelDbMvBlockRef;
class QelDbWall;
class QelGeRing;
class QzAttrNode;
class QzQntPLineData;
class ZevaDbQntBpCalculation;
class ZevaDbSelection;
class ZevaIfAssembly;
class ZevaIfDormex;
class ZevaIfFilling;
class ZevaIfFreeform;
class ZevaIfGaebExport;
class ZevaIfRailing;
class ZevaIfRefurbish;
class ZevaIfRoof;
class ZevaIfSlab;
class ZevaIfStair;
class ZevaIfStructure;
class ZevaIfWall;

class ZEVA_QNTDB_API JnDbQntCalculationManagerImp : public JnDbQntCalculationStandIn {
public:
    /// Per object: the related objects an adapter found for it.
    using RelationMap = std::map<QzDbObjectId, QzArray<QzDbObjectId>>;
    /// The two flag words of each of the 22 building-part types of a range.
    using RangeWords = QzArray<unsigned int>;
    /// Open host entities of a run, parallel to their candidate ids.
    using EntityList = QzArray<KvDbEntity*>;
    /// Selected refurbishment classifications (0 to 3).
    using Classifications = QzArray<uint16_t>;

    /// A calculator's host class is not registered (409).
    static constexpr Korv::ErrorStatus kHostClassMissing = Korv::eAccessDenied;
    /// A room-side member has no measurable contact (20033).
    static constexpr Korv::ErrorStatus kNoContact = Korv::eInternalFailure;

    static constexpr int kTypeCount = 22;
    /// Word-1 bit of the wall type that asks for the wall-thickness rule.
    static constexpr unsigned int kThicknessRuleBit = 0x400;
    /// Word-1 bit that asks for the notes of an object.
    static constexpr unsigned int kNotesBit = 0x4;
    /// Word-1 bit that asks for the property-set values of an object.
    static constexpr unsigned int kPropertySetsBit = 0x40000;

    ~JnDbQntCalculationManagerImp() override;

    // ---- services and adapters ---------------------------------------------------------

    /// Binds every adapter and looks the outside services up again; always 0.
    [[nodiscard]] Korv::ErrorStatus bindAdapters();
    /// Copies the thresholds (and the refurbishment labels) from the working
    /// drawing's settings object: 15 when there is none.
    [[nodiscard]] Korv::ErrorStatus readSettings();

    ZevaIfGaebExport* gaebExport() const { return gaebExportService; }
    ZevaIfRefurbish* refurbish() const { return refurbishService; }

    // ---- measuring thresholds (copied from the settings at every run) ------------------

    double getLengthPrecision() const { return lengthPrecision; }
    double getAreaPrecision() const { return areaPrecision; }
    double getVolumePrecision() const { return volumePrecision; }
    bool getWallArea() const { return wallArea; }
    double getMinWallArea() const { return minWallArea; }
    bool getWallVolume() const { return wallVolume; }
    double getMinWallVolume() const { return minWallVolume; }
    bool getFloorSlabArea() const { return floorSlabArea; }
    double getMinFloorSlabArea() const { return minFloorSlabArea; }
    bool getFloorSlabVolume() const { return floorSlabVolume; }
    double getMinFloorSlabVolume() const { return minFloorSlabVolume; }
    double getMinWallWidth() const { return minWallWidth; }
    bool getVob2006() const { return vob2006; }
    /// Walls measured along their middle (true) or on their outer side (false).
    bool isManual() const { return manual; }
    void setManual(bool on) { manual = on; }
    const QelGeProfile& getExteriorContour() const { return exteriorContour; }
    const QzDbObjectId& getContourWallId() const { return contourWallId; }

    // ---- progress meter and detail-component manager -----------------------------------

    /// The meter a run steps; a subclass may keep its own.
    virtual QzProgressMeter* currentProgressMeter() const { return progressMeter(); }
    /// Holds the detail-component manager of the UI framework (which owns it);
    /// null lets go of it. Nothing is ever deleted here.
    void adoptHelperObject(JnDbDtlCompManager* manager) override;
    JnDbDtlCompManager* getDtlCompManager() const { return dtlCompManager; }

    // ---- body caches and relation maps -------------------------------------------------

    [[nodiscard]] Korv::ErrorStatus activateBodyCaches() override;
    [[nodiscard]] Korv::ErrorStatus deactivateBodyCaches() override;
    bool areCachesActive() const { return cachesActive; }
    const RelationMap& getWallRelations() const { return wallRelations; }
    const RelationMap& getSlabColumns() const { return slabColumns; }
    const RelationMap& getRoofSlabMassElements() const { return roofSlabMassElements; }
    const RelationMap& getRoofMassElements() const { return roofMassElements; }
    const QzArray<QzDbObjectId>& getLabelledIds() const { return labelledIds; }

    // ---- refurbishment filters ---------------------------------------------------------

    /// The classification of a refurbishment state: 1 -> 0, 0 -> 1, 2 -> 2, other -> 3.
    static uint16_t classificationOfState(int state);
    /// Whether `classification` is among `selected`.
    static bool isClassificationSelected(const Classifications& selected, int classification);

    // The host-id filters and filterIdsByRefurbishSettings (mode 0: room-material
    // switches, else contour switches) are the interface's; these take ids seen
    // through references. All walk from the last id to the first and remove in
    // place; without the refurbishment service they keep every id.
    /// Ignoring demolished objects drops state 0, else state 2 goes.
    [[nodiscard]] Korv::ErrorStatus filterIdsByRefurbishState(bool ignoreDemolished,
                                                              QzArray<QzDbObjectId>& ids) override;
    /// Removes every object whose classification is not among `selected`.
    [[nodiscard]] Korv::ErrorStatus filterIdsAndTypesByRefurbishState(const Classifications& selected,
                                                                      QzArray<QzDbObjectId>& ids) override;

    // ---- reserved slots -----------------------------------------------------------------

    /// Takes two arguments, does nothing, answers 1.
    [[nodiscard]] virtual Korv::ErrorStatus reservedB(void* first, void* second);
    [[nodiscard]] Korv::ErrorStatus reservedOperation2() override { return reservedB(nullptr, nullptr); }

    // ---- output --------------------------------------------------------------------------
    // outputPropertySets, outputRoomObject and outputEntityQuantities are the
    // interface's; the output managers, deeper in the chain, fill them.

    // ---- collection and type dispatch ----------------------------------------------------

    /// Every building part of the working drawing with all flags set (bit 0x400 of
    /// the wall words clear): 124 without a working drawing.
    [[nodiscard]] Korv::ErrorStatus collectEntitiesByStandardSelection(QzArray<QzQntEntityData>& records) override;
    /// What the stored calculation's range and selection (or its own list of
    /// building parts) decide: 3 null id, an open's status, 2 when the selection
    /// selects nothing.
    [[nodiscard]] Korv::ErrorStatus collectEntitiesOfCalculation(const KvDbObjectId& calculation,
                                                                 QzArray<QzQntEntityData>& records) override;
    /// The run both entry points share.
    [[nodiscard]] Korv::ErrorStatus runTakeOff(const RangeWords& word1, const RangeWords& word2,
                                               const QzArray<QzDbObjectId>& candidates,
                                               const QzArray<ZevaQntEntity>& stored, bool explicitParts,
                                               const Classifications& classifications,
                                               QzArray<QzQntEntityData>& records);
    /// The labelling pass: every candidate and the objects that belong to it carry a quantity number.
    [[nodiscard]] Korv::ErrorStatus ensureQuantityNumbers(const QzArray<QzDbObjectId>& candidates,
                                                          Classifications classifications, bool explicitParts);
    /// Opens every candidate for read; one that does not open is removed from `ids`.
    [[nodiscard]] Korv::ErrorStatus openEntities(QzArray<QzDbObjectId>& ids, EntityList& entities);
    /// Closes every entity of the list and empties it.
    void closeEntities(EntityList& entities);
    /// Sets the modified mask of every record and of its sub-areas to nothing modified.
    void clearModifiedMarks(QzArray<QzQntEntityData>& records);
    /// The fields every quantity record has: quantity number, notes, story, object id,
    /// property-set values. 3 without entity or record.
    [[nodiscard]] Korv::ErrorStatus fillCommonFields(KvDbEntity* entity, const uint64_t& word1, const uint64_t& word2,
                                                     QzQuantitiesData* record, const QzDbObjectId& id);
    /// The story text of an object for fillCommonFields.
    CString storyTextOf(const QzDbObjectId& id) const;

    // Per-type calculators (the dispatcher takes them in a fixed order). Each walks
    // `entities` (parallel to `ids`), takes the objects of exactly its host class,
    // appends one record per object taken and removes it from both lists.
    /// Walls (type 0): the whole word lists.
    [[nodiscard]] Korv::ErrorStatus calculateWallQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                            const RangeWords& word1, const RangeWords& word2,
                                                            QzArray<QzQntEntityData>& records, bool explicitParts,
                                                            const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus calculateCurtainWallQuantities(EntityList& entities,
                                                                           QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                           uint64_t& word2,
                                                                           QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateCurtainWallUnitQuantities(EntityList& entities,
                                                                               QzArray<QzDbObjectId>& ids,
                                                                               uint64_t& word1, uint64_t& word2,
                                                                               QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateWindowQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                      uint64_t& word1, uint64_t& word2,
                                                                      QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateDoorQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                    uint64_t& word1, uint64_t& word2,
                                                                    QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateOpeningQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                       uint64_t& word1, uint64_t& word2,
                                                                       QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateWindowAssemblyQuantities(EntityList& entities,
                                                                              QzArray<QzDbObjectId>& ids,
                                                                              uint64_t& word1, uint64_t& word2,
                                                                              uint64_t& further1, uint64_t& further2,
                                                                              QzArray<QzQntEntityData>& records);
    /// The style name of the window assembly or curtain wall an anchor ties a filling
    /// to, for the description suffix of doors and windows: 0 with an empty name when
    /// the anchor refers to no element; 3 null anchor; 335 without the style
    /// dictionary; else the status of the opens and of the name look-up.
    [[nodiscard]] Korv::ErrorStatus getAssemblyStyleNameOfAnchor(const KvDbObjectId& anchorId, CString& name);
    [[nodiscard]] virtual Korv::ErrorStatus calculateColumnQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                      uint64_t& word1, uint64_t& word2,
                                                                      QzArray<QzQntEntityData>& records,
                                                                      bool explicitParts,
                                                                      const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus calculateBeamQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                    uint64_t& word1, uint64_t& word2,
                                                                    QzArray<QzQntEntityData>& records,
                                                                    bool explicitParts,
                                                                    const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus calculateSlabQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                    uint64_t& word1, uint64_t& word2,
                                                                    QzArray<QzQntEntityData>& records,
                                                                    bool explicitParts,
                                                                    const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus
    calculateRoofSlabQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
                                QzArray<QzQntEntityData>& records, bool explicitParts,
                                const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus calculateRoofQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                    uint64_t& word1, uint64_t& word2,
                                                                    QzArray<QzQntEntityData>& records,
                                                                    bool explicitParts,
                                                                    const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus
    calculateCompositeRoofQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
                                     QzArray<QzQntEntityData>& records, bool explicitParts,
                                     const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus
    calculateDormerRoofQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
                                  QzArray<QzQntEntityData>& records, bool explicitParts,
                                  const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus
    calculateMassElementQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
                                   QzArray<QzQntEntityData>& records, bool explicitParts,
                                   const Classifications& classifications);
    [[nodiscard]] virtual Korv::ErrorStatus calculateMassGroupQuantities(EntityList& entities,
                                                                         QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                         uint64_t& word2,
                                                                         QzArray<QzQntEntityData>& records);
    /// New or closed breakthroughs (the range's breakthrough columns).
    [[nodiscard]] virtual Korv::ErrorStatus
    calculateBreakThroughQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids, uint64_t& word1, uint64_t& word2,
                                    QzArray<QzQntEntityData>& records, QzRangeBpType rangeType);
    [[nodiscard]] virtual Korv::ErrorStatus calculateStairQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                     uint64_t& word1, uint64_t& word2,
                                                                     QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateRailingQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                       uint64_t& word1, uint64_t& word2,
                                                                       QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateMvBlockQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                       uint64_t& word1, uint64_t& word2,
                                                                       QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculateBlockQuantities(EntityList& entities, QzArray<QzDbObjectId>& ids,
                                                                     uint64_t& word1, uint64_t& word2,
                                                                     QzArray<QzQntEntityData>& records);
    [[nodiscard]] virtual Korv::ErrorStatus calculate2dElementQuantities(EntityList& entities,
                                                                         QzArray<QzDbObjectId>& ids, uint64_t& word1,
                                                                         uint64_t& word2,
                                                                         QzArray<QzQntEntityData>& records);

    /// The attribute tags, prompts and values of a block reference, one per line (values
    /// on one line each): its definition's prompts, constant definitions and attributes;
    /// nothing for a block of an external reference. The definition's open status.
    [[nodiscard]] Korv::ErrorStatus collectBlockAttributes(const KvDbBlockReference* reference, CString& tags,
                                                           CString& prompts, CString& values);
    /// The same for a multi-view block reference's attribute entries (values keep their
    /// line feeds); 0.
    [[nodiscard]] Korv::ErrorStatus collectMvBlockAttributes(const QelDbMvBlockRef* reference, CString& tags,
                                                             CString& prompts, CString& values);

    // ---- numbered descriptions -----------------------------------------------------------

    /// Turns every standard description into a numbered one per kind (style or shape
    /// behind the number, refurbishment decoration); changed descriptions keep their
    /// wording. Walls, slabs and roof slabs then have their sub-areas numbered. 0.
    virtual int numberEntityDescriptions(QzArray<QzQntEntityData>& records);
    /// Numbers the standard names of the sub-areas of one building part; 0.
    virtual int numberSubAreaNames(QzArray<QzQntSubAreaData>& subAreas);
    /// The shape designation of an opening, mass-element or roof record (empty for
    /// others); 3 for a null record.
    int getShapeText(const QzQuantitiesData* record, CString& text) const;

    // ---- stored building-part calculations -----------------------------------------------

    /// Fills `data` from the stored calculation named `data.name()`: 124 no working
    /// drawing, 2 no dictionary, the look-up's or open's status.
    [[nodiscard]] Korv::ErrorStatus getBpCalculationData(JnDbQntBpCalculationData& data) override;
    /// Writes `data` into the stored calculation of its name, made when new.
    [[nodiscard]] Korv::ErrorStatus saveBpCalculation(JnDbQntBpCalculationData& data) override;
    /// Merges new entity records into the stored calculation's entity list.
    [[nodiscard]] Korv::ErrorStatus updateBpCalculationEntities(const KvDbObjectId& calculation,
                                                                const QzArray<QzQntEntityData>& records) override;
    /// Reads the stored calculation into `data` (ranges, selection, building parts).
    [[nodiscard]] Korv::ErrorStatus getBpCalculationEntities(const KvDbObjectId& calculation,
                                                             JnDbQntBpCalculationData& data) override;
    /// Stored calculation (open for read) -> data record.
    [[nodiscard]] Korv::ErrorStatus readBpCalculationData(const ZevaDbQntBpCalculation* calculation,
                                                          JnDbQntBpCalculationData& data);
    /// Data record -> stored calculation (open for write); also sets `manual`.
    [[nodiscard]] Korv::ErrorStatus applyBpCalculationData(ZevaDbQntBpCalculation* calculation,
                                                           const JnDbQntBpCalculationData& data);
    /// Merges new records into stored entities (matched by their only quantity number).
    void mergeEntities(QzArray<ZevaQntEntity>& stored, const QzArray<QzQntEntityData>& records) const;
    /// Merges the sub-areas of one new record (record type `typeCode`) into stored ones.
    void mergeSubAreas(QzArray<ZevaQntSubArea>& stored, const QzArray<QzQntSubAreaData>& subAreas,
                       QzQntEntityType typeCode) const;
    /// The values of a quantity record by record type (the list a stored sub-area
    /// keeps and a sub-area's area list): 3 and an empty list for a null record.
    [[nodiscard]] static Korv::ErrorStatus getQuantityValueList(const QzQuantitiesData* record,
                                                                QzQntEntityType typeCode, QzArray<double>& values);

    // ---- wall quantities -----------------------------------------------------------------

    /// Sets `outerSide` when a segment of the profile's first ring decides it.
    [[nodiscard]] Korv::ErrorStatus findOuterWallSide(KvDbEntity* wall, const QelGeProfile& profile, bool& outerSide);
    /// Whether the wall's start and end lie open on the profile.
    [[nodiscard]] Korv::ErrorStatus findOpenWallEnds(KvDbEntity* wall, const QelGeProfile& profile, bool& startOpen,
                                                     bool& endOpen);
    bool isPointOnArc(const KvGeCircArc2d& arc, const KvGePoint2d& point) const;
    bool isPointNearRing(const QelGeRing& ring, const KvGePoint2d& point, double tolerance) const;
    bool containsPoint2d(const QzArray<KvGePoint2d>& points, const KvGePoint2d& point, double tolerance) const;
    /// Sorts the record's quantity numbers ascending (unsigned), in place.
    void sortQuantityIds(QzQuantitiesData* record) const;

    // ---- entity quantities, plies and work positions -----------------------------------------

    /// Net quantities of an entity from its sub-areas: 0, or 2 for a type without
    /// sub-area rules or an entity without sub-areas (left untouched).
    int calculateEntityQuantities(QzQntEntityData& record) override;
    /// Work-position amounts and quantities of the record and its plies.
    [[nodiscard]] Korv::ErrorStatus calculatePlyQuantities(short typeCode, QzQuantitiesData* record) override;
    /// The area and volume lists of a sub-area for an entity of `typeCode`.
    [[nodiscard]] int getSubAreaQuantityLists(QzQntSubAreaData& subArea, QzQntEntityType typeCode,
                                              QzArray<double>& areas, QzArray<double>& volumes);
    /// Same quantity numbers in the same order (and the same ply for slab and roof-slab sub-areas).
    virtual bool isSameSubArea(const QzQntSubAreaData& subArea, const ZevaQntSubArea& stored) const;

    // ---- carrying stored edits into new results -------------------------------------------

    /// Carries stored descriptions and sub-areas over to the fresh records; 0.
    [[nodiscard]] Korv::ErrorStatus applyStoredEntityData(const QzArray<ZevaQntEntity>& stored,
                                                          QzArray<QzQntEntityData>& records);
    /// Carries the stored sub-areas of one entity into the fresh record's list; 0.
    [[nodiscard]] Korv::ErrorStatus restoreStoredSubAreas(const QzArray<ZevaQntSubArea>& stored,
                                                          QzQntEntityType typeCode,
                                                          QzArray<QzQntSubAreaData>& subAreas);
    /// A new quantity record of a free sub-area from its stored values (null for other types).
    [[nodiscard]] Korv::ErrorStatus createFreeSubAreaQuantities(const QzArray<double>& values, QzQntEntityType typeCode,
                                                                QzQuantitiesData*& record);
    /// Appends a wall's deduction unless an equal one is there already: that one then takes
    /// the new record's first quantity number (its numbers kept ascending).
    void mergeDeduction(const QzQntSubAreaData& sub, QzArray<QzQntSubAreaData>& subs) const;
    /// A new polyline record of a polyline sub-area (length, area, quantity number).
    [[nodiscard]] Korv::ErrorStatus calculatePolylineSubAreaQuantities(const QzDbObjectId& polylineId,
                                                                       QzQntPLineData*& record);

protected:
    JnDbQntCalculationManagerImp();
    /// The wall's deductions of one slab related to it: one sub-area per slab ply with the
    /// slab-ply/wall-ply pairs (the chosen side's areas in contour mode).
    void addSlabDeductions(QelDbWall* wall, const QzDbObjectId& wallId, const QzDbObjectId& slabId,
                           const QzQntWallData& wallRecord, bool filterPairs, const KvArray<int>& stateTwoComponents,
                           bool sideB, const Classifications& classifications, QzArray<QzQntSubAreaData>& subs);
    // The walk, hole naming and merging the slab and roof-slab calculators share.
    class SlabRun;
    friend class SlabRun;

    /// Runs the calculators in the fixed order over the opened candidates.
    void dispatchCalculators(EntityList& entities, QzArray<QzDbObjectId>& ids, EntityList& opened,
                             QzArray<QzDbObjectId>& openings, QzArray<QzDbObjectId>& otherAnchored,
                             const RangeWords& word1, const RangeWords& word2, bool explicitParts,
                             const Classifications& classifications, QzArray<QzQntEntityData>& records);
    /// Traces the exterior contour from `contourWallId` into `exteriorContour`.
    void buildExteriorContour();
    /// A selection of all stories, layers or classifications takes the drawing's present ones.
    void refreshAllFlaggedLists(ZevaDbSelection* selection);

    // Services of other modules (null when not loaded); looked up again at every run.
    ZevaIfGaebExport* gaebExportService = nullptr;
    ZevaIfRefurbish* refurbishService = nullptr;
    // Building-part adapters, bound at every run.
    ZevaIfWall* wallAdapter = nullptr;
    ZevaIfStructure* structureAdapter = nullptr;
    ZevaIfSlab* slabAdapter = nullptr;
    ZevaIfRoof* roofAdapter = nullptr;
    ZevaIfDormex* roofService = nullptr;
    ZevaIfFreeform* freeformAdapter = nullptr;
    ZevaIfFilling* fillingAdapter = nullptr;
    ZevaIfAssembly* assemblyAdapter = nullptr;
    ZevaIfRailing* railingAdapter = nullptr;
    ZevaIfStair* stairAdapter = nullptr;
    // Thresholds and switches of the settings object (these values count before the first run).
    double lengthPrecision = 0.01;
    double areaPrecision = 0.01;
    double volumePrecision = 0.01;
    bool wallArea = true;
    double minWallArea = 2.5;
    bool wallVolume = true;
    double minWallVolume = 0.5;
    bool floorSlabArea = true;
    double minFloorSlabArea = 0.1;
    bool floorSlabVolume = false;
    double minFloorSlabVolume = 0.5;
    double minWallWidth = 0.175;
    bool vob2006 = true;
    // Measuring mode and the exterior contour of contour mode.
    bool manual = true;
    QelGeProfile exteriorContour;
    QzDbObjectId contourWallId;
    // Owned detail-component manager of the 2D-element and block calculators.
    JnDbDtlCompManager* dtlCompManager = nullptr;
    // Caches and what they let a series of runs keep.
    bool cachesActive = false;
    RelationMap wallRelations;
    RelationMap slabColumns;
    RelationMap roofSlabMassElements;
    RelationMap roofMassElements;
    QzArray<QzDbObjectId> labelledIds;
    std::set<QzDbObjectId> labelledSet; // the same ids, for look-ups
    // The story labels of the drawing, taken once per run.
    std::shared_ptr<const zq::takeoff::StoryLabels> runStoryLabels;
    // Refurbishment decoration of numbered descriptions, per state 1, 0 and 2.
    bool refurbishPrefixFirst[3] = {false, false, false};
    CString refurbishPrefix[3];
    CString refurbishSuffix[3];
};

/// The name of a symbol-table record (a block definition), a new text the caller
/// releases with kvutDelString; 3 for a null record.
[[nodiscard]] ZEVA_QNTDB_API Korv::ErrorStatus getSymbolTableRecordName(const KvDbSymbolTableRecord* record,
                                                                        wchar_t*& name);
