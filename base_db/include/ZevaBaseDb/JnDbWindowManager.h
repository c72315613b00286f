#pragma once
/// \file The window and reveal geometry service: reveals of openings become
/// wall and opening end-cap styles and positions of the openings in their walls;
/// window-projection polylines carry a free-muntins tag.
///
/// Reveal fields of JnDbRevealsData as this service names them: distance1
/// bevel width, distance2 quoin width Q, distance3 quoin depth, distance4 bevel
/// depth, distance5 finish thickness F1, distance6 finish thickness F2,
/// distance7 and distance8 spare, angle the bevel angle, useAngle its switch.
#include <cstdint>
#include <memory>
#include <string>

#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseDb/ZevaBaseDbApi.h"

class KvDbDatabase;
class KvDbEntity;
class KvDbObject;
class KvRxClass;
class QelCustomWindowBlock;
class QelDbWindowAssembly;
class QelGeProfile;
namespace Volumod {
class Body;
}
class QelGePolyline2d;

/// The tag of one polyline of a window projection.
class ZEVA_BASEDB_API JnDbFreeMuntinsData {
public:
    KvDbObjectId windowId;        ///< the window or roof window; null in a default record
    int32_t projectionNumber = 0; ///< running number of the window's projection
    int32_t contourIndex = 0;     ///< -1 the visible outer contour, 0 and up the pane contours
};

class ZEVA_BASEDB_API JnDbWindowManager {
public:
    virtual ~JnDbWindowManager();
    /// The service, made on the first call and kept until the module unloads.
    static JnDbWindowManager& instance();

    /// Draws the window's front view at the point as tagged polylines for free
    /// muntins (see jnwindow::projectWindow); `number` is read only.
    [[nodiscard]] virtual Korv::ErrorStatus projectWindow(KvDbEntity* object, const KvGePoint3d& point,
                                                          const int32_t* number) = 0;
    /// The outer and pane contours of one projection of the window (335 unless both exist).
    [[nodiscard]] virtual Korv::ErrorStatus getProjectionContours(KvDbObjectId windowId, int projectionNumber,
                                                                  KvDbObjectIdArray& outer,
                                                                  KvDbObjectIdArray& panes) = 0;
    /// The window's body (frame, sash and glass) laid into the projection plane at the point.
    [[nodiscard]] virtual Korv::ErrorStatus getWindowBodyInProjection(KvDbObjectId windowId, const KvGePoint3d& point,
                                                                      Volumod::Body& body) = 0;
    /// Reads "FREEMUNTINS_DATA" of the object. The xrecord manager's status is
    /// passed on; 3 for an item of another code (fields read before keep their values).
    [[nodiscard]] virtual Korv::ErrorStatus readFreeMuntinsData(KvDbObject* object, JnDbFreeMuntinsData& data) = 0;
    /// Invisible temporary walls of "temp_style" along the lines; false when none was made.
    virtual bool createMuntinWalls(const KvDbObjectIdArray& lines, double width, double depth,
                                   KvDbObjectIdArray& walls) = 0;
    /// The walls' bodies cut to the first pane contour, minus the window body.
    virtual bool createMuntinBody(const KvDbObjectIdArray& walls, const KvDbObjectIdArray& paneContours,
                                  const Volumod::Body& windowBody, Volumod::Body& body) = 0;
    /// A block holding the muntin body as a free-form mass element.
    [[nodiscard]] virtual Korv::ErrorStatus createMuntinBlock(const Volumod::Body& body, const KvGePoint3d& point,
                                                              const std::wstring& baseName, KvDbObjectId windowId,
                                                              KvDbObjectId& blockId) = 0;
    /// A new custom window block for the block and pane (0: whole window), owned by the caller.
    [[nodiscard]] virtual Korv::ErrorStatus createCustomWindowBlock(KvDbObjectId blockId, int paneNumber,
                                                                    QelCustomWindowBlock*& block) = 0;
    /// Hangs the block into the window's (nonzero flag) or its style's display properties; takes it over.
    [[nodiscard]] virtual Korv::ErrorStatus attachCustomWindowBlock(KvDbObject* window, QelCustomWindowBlock* block,
                                                                    int toObject) = 0;
    /// Erases the temporary walls and "temp_style".
    virtual void eraseMuntinWalls(const KvDbObjectIdArray& walls) = 0;
    /// The pane that holds the point (from the second pane contour on), its number and contour.
    virtual bool pickPaneContour(const KvGePoint2d& point, const KvDbObjectIdArray& paneContours,
                                 const QelGeProfile* shape, int& paneNumber, KvDbObjectIdArray& picked) = 0;
    /// Reads "REVEALS_DATA" of the object (a wall end-cap style). 37 for a newer
    /// version, 3 for an item out of place; fields not read keep their values.
    [[nodiscard]] virtual Korv::ErrorStatus readRevealsData(KvDbObject* object, JnDbRevealsData& data) = 0;
    /// Gives one opening (in a wall) the reveal: its own end caps and its
    /// position. 0 without changes for a switched-off reveal or a finish on a
    /// one-layer wall; 15 without wall anchor, wall or wall style.
    [[nodiscard]] virtual Korv::ErrorStatus applyRevealsToOpening(KvDbObjectId openingId,
                                                                  const JnDbRevealsData& data) = 0;
    /// The reveal the first of the openings shows (through its anchor's override
    /// or its wall style's opening end caps); false when none shows one.
    virtual bool getRevealsDataOfSelection(const KvDbObjectIdArray& openings, JnDbRevealsData& data) = 0;
    /// Makes the wall end-cap style of the reveal on the wall (named after the
    /// opening, or after the wall and the opening class when no opening is given)
    /// and an opening end-cap style using it for the sides `side` names. 16 when a
    /// style cannot be made; the profile builder's status otherwise.
    [[nodiscard]] virtual Korv::ErrorStatus createRevealEndcapStyle(KvDbObjectId wallId, KvDbObjectId openingId,
                                                                    KvRxClass* openingClass,
                                                                    const JnDbRevealsData& data,
                                                                    KvDbObjectId& openingEndcapStyleId) = 0;

    /// Sets the opening end-cap style override on the opening's anchor. 3 opening
    /// not opened, 15 no opening-to-wall anchor.
    [[nodiscard]] virtual Korv::ErrorStatus setOpeningEndcapStyle(KvDbObjectId openingId, KvDbObjectId styleId) = 0;
    /// Moves each opening anchored in a wall across the wall so that its frame
    /// touches the quoin plane of the reveal (openings without frame, anchor,
    /// wall or wall style are skipped). Always true.
    virtual bool applyRevealsPosition(const KvDbObjectIdArray& openings, const JnDbRevealsData& data) = 0;
    /// Applies the reveal to the openings grouped by wall: per object (nonzero
    /// flag) as end-cap overrides, else to the wall styles for the openings'
    /// classes; a reveal that needs no end cap restores or resets instead. Other
    /// objects are ignored. The first failing wall or end-cap step's status.
    [[nodiscard]] virtual Korv::ErrorStatus applyRevealsData(const JnDbRevealsData& data,
                                                             const KvDbObjectIdArray& openings, int& perObject) = 0;

protected:
    JnDbWindowManager();
};

/// The parts of the service that its operations share.
namespace jnwindow {

/// Xrecord keys.
ZEVA_BASEDB_API const wchar_t* revealsDataKey();     ///< "REVEALS_DATA"
ZEVA_BASEDB_API const wchar_t* freeMuntinsDataKey(); ///< "FREEMUNTINS_DATA"

/// Whether a reveal is switched on (quoin, bevel or finish nonzero).
ZEVA_BASEDB_API bool isRevealOn(const JnDbRevealsData& data);
/// Files the tag on the object (replacing the whole chain); false when the
/// object is not in a drawing or the manager fails.
ZEVA_BASEDB_API bool writeFreeMuntinsData(KvDbObject* object, const JnDbFreeMuntinsData& data);
/// Files "REVEALS_DATA" (version 1, fifteen items) on the object.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus writeRevealsData(KvDbObject* object, const JnDbRevealsData& data);

/// Draws the reveal into the component profiles of the wall end-cap style and
/// files the record on it. 3 wall thinner than 1e-5, 15 wall, style or end-cap
/// style not opened, 2 no builder for the combination or the builder failed.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus buildRevealEndcap(KvDbObjectId wallId, const JnDbRevealsData& data,
                                                                  KvDbObjectId endcapStyleId);
/// The part of the profile between y = y0 and y = y0 + w, moved down by y0 and
/// closed to x = 0 at both ends; the segment (0,0)-(0,w) when nothing lies in
/// the band; null for a missing profile or one without segment.
ZEVA_BASEDB_API std::unique_ptr<QelGePolyline2d> clipProfileToBand(double w, double y0, const QelGePolyline2d* profile);

/// Appends the texts of quoin, bevel, finish and side, each followed by "_".
ZEVA_BASEDB_API void buildRevealStyleName(const JnDbRevealsData& data, std::wstring& name);
/// Appends the next free number for names starting with `name` in "QEL_ENDCAP_STYLES"
/// of the working drawing (nothing when the dictionary is empty or missing).
ZEVA_BASEDB_API void makeUniqueEndcapStyleName(std::wstring& name, KvDbDatabase* db = nullptr);
/// The reveal's name with the next free number in "QEL_OPENING_ENDCAP_STYLES".
ZEVA_BASEDB_API void makeUniqueOpeningEndcapStyleName(const JnDbRevealsData& data, std::wstring& name,
                                                      KvDbDatabase* db = nullptr);
/// A new wall end-cap style named after the owner's handle (and the class text).
ZEVA_BASEDB_API bool createWallEndcapStyle(KvDbObjectId ownerId, KvRxClass* openingClass, KvDbObjectId& id);
/// A new opening end-cap style under the name in the drawing (working drawing when null).
ZEVA_BASEDB_API bool createOpeningEndcapStyle(const std::wstring& name, KvDbObjectId& id, KvDbDatabase* db = nullptr);
/// Sets the wall end-cap style for two (side 0), three (1) or all four sides (2).
/// 15 when the opening end-cap style cannot be opened for write, else 0.
[[nodiscard]] ZEVA_BASEDB_API Korv::ErrorStatus setOpeningEndcapComponents(KvDbObjectId openingEndcapStyleId,
                                                                           KvDbObjectId wallEndcapStyleId, int side);

/// The greatest frame depth over the assembly's defined elements, -1 when none
/// has one; `depth` is left as given when the style or its definitions are missing.
ZEVA_BASEDB_API void getAssemblyFrameDepth(const QelDbWindowAssembly* assembly, double& depth);

} // namespace jnwindow
