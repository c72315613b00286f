#pragma once
/// \file The roof service: implemented by ZevaRoofDb, attached to the
/// run-time class of its settings object "ZevaDbVarsRoof". Look it up with
/// zevaQueryService<ZevaIfDormex>(L"ZevaDbVarsRoof"); null means the feature is not available.
#include <map>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvge/KvGePlane.h"
#include "volumod/Body.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGeMatrix3d.h"
#include "mfcx/CString.h"

class KvDbObject;
class QelDbWindow;
class QelGeProfile;

class ZEVA_BASEDB_API ZevaIfDormex : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfDormex);

public:
    ZevaIfDormex();
    ~ZevaIfDormex() override;
    ZevaIfDormex(const ZevaIfDormex&) = delete;
    ZevaIfDormex& operator=(const ZevaIfDormex&) = delete;

    /// The roof-window block of the drawing's roof settings (the working drawing when null): the block that
    /// holds the host windows roof windows wrap; a null id without roof settings. Returns `out`. The
    /// default answers the null id.
    virtual KvDbObjectId& getRoofWindowBlockId(KvDbObjectId& out, KvDbDatabase* db = nullptr);
    /// A new host window, in no drawing, with the defaults of the roof window's drawing and the style, width,
    /// height, rise and size setting of the host window the roof window wraps; owned by the caller. Null when
    /// the object is no roof window or has none (the default).
    virtual QelDbWindow* getHostWindow(const KvDbObject* roofWindow);
    /// The roof window's (window) style into `styleId`; the default leaves the null id.
    virtual void getRoofWindowStyleId(KvDbObjectId& styleId, const KvDbObject* roofWindow);
    /// Whether a roof window opens on its lower or upper side: `sides` set, 0; 15 (and
    /// `sides` unchanged) for an object that is no roof window, which is all the default knows.
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowOpeningSides(const KvRxObject* roofWindow, bool& sides);
    /// Whether the object is a wall of a dormer (its anchor ties it to one); the default answers false.
    virtual bool isDormerWall(const KvDbObject* object);
    /// Empties `walls`; for an outline with rings, lists the dormer walls the roof module finds for it
    /// (also those of external references) whose height range holds `*height`, each with the
    /// transformation it is seen through. The default lists none.
    virtual void getDormerWallsAtHeight(const QelGeProfile& outline, const double* height,
                                        KvArray<KvDbObjectId>& walls, QzArray<KvGeMatrix3d>& transforms,
                                        bool withXRefs);
    /// Takes the plan outlines of the dormers found for the profile, transformed, out of it. The
    /// default leaves the profile as it is.
    virtual void transformDormer(QelGeProfile& profile, const KvGeMatrix3d& transform);
    // The further operations of the roof module are declared here by that module.

    // Dormers for modules that do not link the roof module; the defaults change nothing.
    /// A plain host layout grid made from the dormer (open for read), appended to the block table
    /// record (upgraded to write when needed); its id into `gridId`. 3 for a missing argument, 46
    /// when the object is no dormer, else the first failing status. The default: 1, the null id.
    [[nodiscard]] virtual Korv::ErrorStatus convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* dormer,
                                                                      KvDbObjectId& gridId);
    /// Gives the dormer (open for write) the roof, wall and window ids that a clone operation made
    /// of its own (`idMap`: old id to new id; ids without an entry stay), then regenerates it.
    /// 15 for a missing argument, 3 for an object that is no dormer or not open for write, else the
    /// regeneration's status. The default: 1.
    [[nodiscard]] virtual Korv::ErrorStatus remapDormerElementIds(KvDbObject* dormer,
                                                                  const std::map<KvDbObjectId, KvDbObjectId>* idMap);
    /// Regenerates the dormer when it is marked dirty and clears the mark; false when the object is
    /// no dormer (always, by default).
    virtual bool updateDormerIfDirty(KvDbObject* dormer);

    // The quantity adapters call these; the defaults answer as if the module were not loaded.
    /// The planes of the dormer roof that cut a wall anchored to a dormer (a
    /// point and a normal each; a section keeps the part below). Empties
    /// `planes`; false (none) by default.
    virtual bool getDormerWallCuttingPlanes(KvDbObject* wall, QzArray<KvGePlane>& planes);
    /// The dormers (roof windows) whose master roof is `object`; `ids` emptied
    /// first. With `filterBySettings` or a non-zero `state` the refurbishment
    /// settings filter them; with `byStates` and not `noStateFilter` only those
    /// whose refurbishment state is in `states` stay. False for a null object;
    /// by default true with none.
    virtual bool getDormersOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, int state, bool filterBySettings,
                                  bool byStates, bool noStateFilter, QzArray<unsigned short> states);
    virtual bool getRoofWindowsOfRoof(const KvDbObject* object, KvDbObjectIdArray& ids, int state,
                                      bool filterBySettings, bool byStates, bool noStateFilter,
                                      QzArray<unsigned short> states);
    /// Appends one cut body (drawing coordinates, the caller's) per listed dormer
    /// that cuts `object`, with one flag per body; nothing by default.
    virtual void getDormerBodiesForObject(const KvDbObject* object, const KvDbObjectIdArray& ids,
                                          KvArray<Volumod::Body*>& bodies, KvArray<bool>& flags, bool a, bool b,
                                          bool c);
    /// Appends one cut body per listed roof window for a roof of the thickness; nothing by default.
    virtual void getRoofWindowCutBodies(const KvDbObjectIdArray& ids, double thickness,
                                        KvArray<Volumod::Body*>& bodies);
    /// Subtracts the opening and cut bodies of the roof's dormers and roof windows
    /// from the face bodies (roof coordinates) they overlap; a refused subtraction
    /// leaves the face body. Nothing by default.
    virtual void subtractOpeningBodies(const KvDbObject* roof, const double& thickness,
                                       QzArray<Volumod::Body*>& faceBodies, bool noStateFilter,
                                       QzArray<unsigned short> states);
    /// The dormer whose roof the mass element is; the null id by default.
    virtual KvDbObjectId getDormerOfRoof(const KvDbObject* massElement);
    /// The slopes of a dormer's roof as its shape defines them: degrees without
    /// trailing zeros joined by ", " (or "---" for some shapes); empty when the
    /// roof belongs to no dormer or the dormer cannot be opened (always, by default).
    virtual CString getDormerRoofText(const KvDbObject* roof);
    /// The object's style id; the null id by default.
    virtual KvDbObjectId getObjectStyleId(const KvDbObject* object);
    /// The thickness of a roof made of a mass element (measured through its body from an
    /// upward face, plus 1e-6), at the point when given; false and 0 by default.
    virtual bool getRoofThickness(const KvDbObject* roof, double& thickness, const KvGePoint3d* point);
    /// The upward-looking faces of a body (pointers into it); none by default.
    virtual void getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces);
    /// Whether the mass element is the roof of a dormer; false by default.
    virtual bool isRoofOfDormer(const KvDbObject* object);

    // What the building-part take-off asks of roof windows.
    /// Makes the object the service's current roof window when it is one (and its
    /// current dormer when it is one); nothing by default.
    virtual void setCurrentObject(const KvDbObject* object);
    /// The volume the current roof window cuts out of its master roof, starting
    /// from 0: 335 when there is no current roof window (always, by default),
    /// otherwise the status of reading the master roof.
    [[nodiscard]] virtual Korv::ErrorStatus getRoofWindowCutVolume(double& volume);

    // What the roof-line collector of the areas plug-in asks.
    /// The plan sections at `height` of the dormer bodies of the roof (the alternate
    /// bodies with `alternate`), owned by the caller; the list is emptied first and
    /// stays empty by default.
    virtual void getBodySections(const KvDbObject* roof, double height, KvArray<QelGeProfile*>& sections,
                                 bool alternate);
};

/// The roof service attached to "ZevaDbVarsRoof", looked up on every call; null
/// when the roof module is not loaded.
ZEVA_BASEDB_API ZevaIfDormex* queryIfDormex();
