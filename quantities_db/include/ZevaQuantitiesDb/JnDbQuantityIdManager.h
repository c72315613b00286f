#pragma once
/// \file The numbering service of the take-off: quantity numbers of counted
/// objects (one per identity under which an object is seen, in the object's
/// "QUANTITYID_2003" xrecord), surface numbers of area rooms (in the room's
/// "SURFACEID_2003" record), the two drawing counters they come from, the
/// labels that show them and the text style of those labels.
///
/// Quantity-number xrecord: one entry per identity, each a code-90 number
/// followed by the identity: code 1000 reference handle (hex text), code 70
/// path length n, n code-1000 path handles. Entries are only appended; the last
/// entry of an identity wins. A code-90 item without identity items behind it
/// (the older single-number form) is read only under an explicit key.
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbEntity;
class KvDbObject;
class ZevaDbSurfaceIdRecord;
class KvGeCircArc3d;
class KvGePoint3d;

class ZEVA_QNTDB_API JnDbQuantityIdManager {
public:
    virtual ~JnDbQuantityIdManager();
    /// The one implementation, made on first use and kept until the module unloads.
    static JnDbQuantityIdManager& instance();

    /// Appends an entry (number, identity) to the object's quantity-number
    /// xrecord, under the document lock of the object's drawing. 15 without
    /// object; the store's status (a store that failed never answers 0).
    [[nodiscard]] virtual Korv::ErrorStatus writeQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& identity,
                                                                   const unsigned& number) = 0;
    /// Gives the object its number for the identity and labels it: 26 when a
    /// label exists already; 15 without object, 124 without working drawing.
    [[nodiscard]] virtual Korv::ErrorStatus createQuantityId(KvDbEntity* object, const QzDbObjectId& identity,
                                                             bool forceNewNumber) = 0;
    /// Takes the drawing's next quantity number (a counter of 0 counts as 1; after
    /// the highest number the counter starts at 1). 124 without drawing, 15
    /// without settings object.
    [[nodiscard]] virtual Korv::ErrorStatus allocateQuantityId(KvDbDatabase* database, unsigned& number) = 0;
    /// The identity's number; with an explicit key the first code-90 item of
    /// that xrecord. 15 without object, 137 no entry, else the read's status.
    [[nodiscard]] virtual Korv::ErrorStatus readQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& identity,
                                                                  unsigned& number, CString key = CString()) = 0;
    /// The same as allocateQuantityId on the counter of computed records.
    [[nodiscard]] virtual Korv::ErrorStatus allocateInternalQuantityId(KvDbDatabase* database, unsigned& number) = 0;
    virtual bool isAvailable() = 0;
    virtual CString quantityIdStyleName() = 0;
    virtual CString textStyleName() = 0;
    virtual CString fontFileName() = 0;
    /// 0.2 × labelScale.
    virtual double defaultTextSize() = 0;
    virtual unsigned maxQuantityId() = 0;
    /// Makes the label text style in the working drawing when it lacks it (an
    /// existing one is left alone). 124 without working drawing.
    [[nodiscard]] virtual Korv::ErrorStatus ensureTextStyle() = 0;
    /// The label text style of the working drawing, or null.
    virtual KvDbObjectId textStyleId() = 0;
    /// One metre in drawing units (1 without working drawing).
    virtual double labelScale() = 0;
    /// 0.1 × labelScale.
    virtual double frameMargin() = 0;
    /// Gives repeated numbers, and numbers the counter has not handed out yet, new ones.
    [[nodiscard]] virtual Korv::ErrorStatus makeQuantityIdsUnique() = 0;
    /// Numbers the edges of the room's first ring and labels the numbered ones.
    [[nodiscard]] virtual Korv::ErrorStatus createSurfaceIds(const QzDbObjectId& room) = 0;
    /// The surface number of one edge: 0 with it, 2 when the edge has none, 3 for
    /// an index outside the list or no data for the identity.
    [[nodiscard]] virtual Korv::ErrorStatus getSurfaceIdData(const QzDbObjectId& room, const int& edgeIndex,
                                                             unsigned& number) = 0;
    /// The surface numbers of the room's edges along the object: 335 without the
    /// wall adapter, 2 an object of a class not examined, 3 no surface data.
    [[nodiscard]] virtual Korv::ErrorStatus getSurfaceIdsAlongObject(const QzDbObjectId& room,
                                                                     const QzDbObjectId& boundingObject,
                                                                     QzArray<unsigned>& numbers) = 0;
    /// Opens the object's surface record in `mode` (the caller closes it): 3
    /// without object, 44 object not open, else the look-up's status.
    [[nodiscard]] virtual Korv::ErrorStatus getSurfaceIdXRecord(KvDbObject* object, ZevaDbSurfaceIdRecord*& record,
                                                                KvDb::OpenMode mode) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus
    getSurfaceIdXRecordById(const KvDbObjectId& id, ZevaDbSurfaceIdRecord*& record, KvDb::OpenMode mode) = 0;
    /// An empty surface record for the object (open for write): 3 without
    /// object, 45 not open for write, 26 when it has one.
    [[nodiscard]] virtual Korv::ErrorStatus ensureSurfaceIdRecord(KvDbObject* object) = 0;
    /// New numbers for every numbered edge of the room in its own drawing.
    [[nodiscard]] virtual Korv::ErrorStatus updateSurfaceIds(KvDbObject* room) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus updateSurfaceIdsOfRoom(const KvDbObjectId& room) = 0;
    /// Old "QUANTITYID" xrecords and "SURFACEID" records take the current names;
    /// the counter moves above every old number.
    virtual void convertOldQuantityIds() = 0;
    /// Single-number label xrecords of builds before 119 get an empty identity.
    virtual void repairQuantityIdsOfOldBuilds() = 0;
    virtual void convertOldSurfaceIds() = 0;

protected:
    JnDbQuantityIdManager();

private:
    static std::unique_ptr<JnDbQuantityIdManager> mInstance;
};

/// While one is held for a drawing, its quantity number counter is counted in memory
/// (`allocateQuantityId`, `releaseQuantityId`) and stored once when the last one goes: a
/// run that numbers many objects writes the drawing's settings object, which grows with
/// the drawing, once instead of once per number, and leaves the same counter. Nothing else
/// reads or sets the counter while one is held.
class ZEVA_QNTDB_API JnDbQuantityNumberRun {
public:
    explicit JnDbQuantityNumberRun(KvDbDatabase* database);
    ~JnDbQuantityNumberRun();
    JnDbQuantityNumberRun(const JnDbQuantityNumberRun&) = delete;
    JnDbQuantityNumberRun& operator=(const JnDbQuantityNumberRun&) = delete;
};

class ZEVA_QNTDB_API JnDbQuantityIdManagerImp : public JnDbQuantityIdManager {
public:
    JnDbQuantityIdManagerImp();
    ~JnDbQuantityIdManagerImp() override;

    [[nodiscard]] Korv::ErrorStatus writeQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& identity,
                                                           const unsigned& number) override;
    [[nodiscard]] Korv::ErrorStatus createQuantityId(KvDbEntity* object, const QzDbObjectId& identity,
                                                     bool forceNewNumber) override;
    [[nodiscard]] Korv::ErrorStatus allocateQuantityId(KvDbDatabase* database, unsigned& number) override;
    [[nodiscard]] Korv::ErrorStatus readQuantityIdXRecord(KvDbObject* object, const QzDbObjectId& identity,
                                                          unsigned& number, CString key = CString()) override;
    [[nodiscard]] Korv::ErrorStatus allocateInternalQuantityId(KvDbDatabase* database, unsigned& number) override;
    bool isAvailable() override { return true; }
    CString quantityIdStyleName() override { return CString(L"QUANTITYID_2003"); }
    CString textStyleName() override { return CString(L"TrelvoQID"); }
    CString fontFileName() override { return CString(L"simplex.shx"); }
    double defaultTextSize() override { return 0.2 * labelScale(); }
    unsigned maxQuantityId() override { return 4294967295u; }
    [[nodiscard]] Korv::ErrorStatus ensureTextStyle() override;
    KvDbObjectId textStyleId() override;
    double labelScale() override;
    double frameMargin() override { return 0.1 * labelScale(); }
    [[nodiscard]] Korv::ErrorStatus makeQuantityIdsUnique() override;
    [[nodiscard]] Korv::ErrorStatus createSurfaceIds(const QzDbObjectId& room) override;
    [[nodiscard]] Korv::ErrorStatus getSurfaceIdData(const QzDbObjectId& room, const int& edgeIndex,
                                                     unsigned& number) override;
    [[nodiscard]] Korv::ErrorStatus getSurfaceIdsAlongObject(const QzDbObjectId& room,
                                                             const QzDbObjectId& boundingObject,
                                                             QzArray<unsigned>& numbers) override;
    [[nodiscard]] Korv::ErrorStatus getSurfaceIdXRecord(KvDbObject* object, ZevaDbSurfaceIdRecord*& record,
                                                        KvDb::OpenMode mode) override;
    [[nodiscard]] Korv::ErrorStatus getSurfaceIdXRecordById(const KvDbObjectId& id, ZevaDbSurfaceIdRecord*& record,
                                                            KvDb::OpenMode mode) override;
    [[nodiscard]] Korv::ErrorStatus ensureSurfaceIdRecord(KvDbObject* object) override;
    [[nodiscard]] Korv::ErrorStatus updateSurfaceIds(KvDbObject* room) override;
    [[nodiscard]] Korv::ErrorStatus updateSurfaceIdsOfRoom(const KvDbObjectId& room) override;
    void convertOldQuantityIds() override;
    void repairQuantityIdsOfOldBuilds() override;
    void convertOldSurfaceIds() override;
    /// "SURFACEID_2003".
    virtual CString surfaceIdStyleName() { return CString(L"SURFACEID_2003"); }

    /// Gives the last quantity number back (when storing it failed); a counter at
    /// the highest number stays.
    [[nodiscard]] Korv::ErrorStatus releaseQuantityId(KvDbDatabase* database);
    /// The quantity label (not a surface label) of the identity, or null; always 0.
    Korv::ErrorStatus findQuantityIdLabel(const QzDbObjectId& identity, KvDbObjectId& label);
    /// Sets the room's label flags of the identity from the surface labels that exist.
    [[nodiscard]] Korv::ErrorStatus refreshSurfaceIdFlags(KvDbObject* room, const QzDbObjectId& identity);
    /// False for an edge made by an object of the excluded surface class.
    bool isNumberedSurface(const KvDbObjectId& creator);
    /// On the arc within 1e-6 and between its ends.
    bool isPointOnArc(const KvGeCircArc3d& arc, const KvGePoint3d& point);
};

/// The set of numbers of one renumbering run: insert answers 0 when the
/// number was added, 2 when it was there already, 1 when it could not be added.
class ZEVA_QNTDB_API JnRBTree {
public:
    JnRBTree();
    ~JnRBTree();
    JnRBTree(const JnRBTree&) = delete;
    JnRBTree& operator=(const JnRBTree&) = delete;
    int insert(unsigned number);
    size_t size() const;

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
