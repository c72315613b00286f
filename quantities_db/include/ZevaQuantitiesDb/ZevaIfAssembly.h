#pragma once
/// \file The grid-assembly adapter (curtain walls, curtain-wall units, door and window
/// assemblies): pointed at one host object with setObject, it answers plan outlines,
/// bodies and the frame width. The adapter refers to the object; it never opens, closes
/// or owns it.
#include <map>
#include <memory>

#include "ZevaBaseDb/QzArray.h"
#include "ZevaBaseDb/QzDbCacheManager.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGeMatrix3d.h"
#include "kvge/KvGePoint2d.h"
#include "kvge/KvGePoint3d.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelbase/QelRmCString.h"
#include "qelprofile/QelGeProfile.h"

class KvDbObject;
class KvRxObject;
class QelDbCurtainWallLayout;
class QelDbGridAssembly;
class QelDbWall;
class QelDbWindowAssembly;
class QelWallCutLine;
class QzQuantitiesData;
namespace Volumod {
class Body;
}
namespace qzadapters {
class AdapterObjectWatch;
}

class ZEVA_QNTDB_API ZevaIfAssembly {
public:
    virtual ~ZevaIfAssembly();
    /// The adapter singleton, created on first use.
    static ZevaIfAssembly* instance();

    /// The object the following calls work on (null: none). A drawing object is forgotten
    /// when it is deleted (with its drawing or on its own).
    virtual void setObject(KvRxObject* object);
    /// Adds the plan outline of a curtain wall in drawing coordinates: the band between the
    /// offsets of its baseline at plus and minus getOffset (half its depth when its style
    /// does not open), arcs exact (a circular reference
    /// curve gives two rings, its halves; a reference curve of another class than line, arc,
    /// circle or lightweight polyline gives none). Window assemblies and curtain-wall units
    /// add nothing (status 0). 3 for a null assembly, 46 another object, 335 a reference curve
    /// that does not open or has no offsets.
    [[nodiscard]] virtual Korv::ErrorStatus getAssemblyProfile(const QelDbGridAssembly* assembly,
                                                               QelGeProfile& profile);
    /// The solid of the current object with the cells of its grid that hold an infill or
    /// a panel closed by plates 0.001 thick on the baseline (a plate the modeler refuses is
    /// left out): 15 no object, 46 not a grid assembly, 153 no body.
    [[nodiscard]] virtual Korv::ErrorStatus getBodyWithoutHoles(Volumod::Body& body);
    /// The frame width of the current grid assembly: the width of the member of the first
    /// edge of its frame layout that is not excluded (335 when that edge or its member
    /// definition is missing); without a frame layout the assembly's own frame width. 0
    /// with status 0 when the style does not open; 15 and 46 as above.
    [[nodiscard]] virtual Korv::ErrorStatus getFrameWidth(double& width);
    /// Half the thickness the plan outline is drawn with (at least 1e-5): from the frame
    /// layout's members (half the width of the widest, or of the first that lies half its
    /// depth up), without a frame layout half the assembly's depth; 0 when the assembly's
    /// style does not open. 3 for a null assembly.
    [[nodiscard]] Korv::ErrorStatus getOffset(QelDbGridAssembly* assembly, double& offset);
    /// The part of the current curtain wall's or window assembly's elevation contour that
    /// faces a room: between the points where the room's boundary meets it (P1, P2 in the
    /// room's coordinates; equal points: the whole length) and between the room's bottom
    /// and top (equal heights: the whole height). `xform` carries the assembly's drawing
    /// into the room's. The profile stays in the elevation's coordinates (X along the
    /// assembly, Y up from its location). 15 no object, 46 another kind (curtain-wall units
    /// too), 15 when a free-curve baseline does not open.
    [[nodiscard]] virtual Korv::ErrorStatus getAssemblyContour(double bottom, double top, const KvGePoint3d& p1,
                                                               const KvGePoint3d& p2, QelGeProfile& profile,
                                                               const KvGeMatrix3d& xform);
    /// Area, height and width of that contour; its statuses.
    [[nodiscard]] virtual Korv::ErrorStatus getRoomParameters(double bottom, double top, const KvGePoint3d& p1,
                                                              const KvGePoint3d& p2, double& area, double& height,
                                                              double& width, const KvGeMatrix3d& xform);

    // ---- quantities (each measuring operation: 3 null object, 46 another class) ----------
    /// The host's notes of a grid assembly (46 for a null object).
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// The shape code of a window assembly's style; 15 when the style does not open.
    [[nodiscard]] virtual Korv::ErrorStatus getShape(KvDbObject* object, QelOpenShape::ShapeType& type);
    /// The name of the profile definition of a window assembly's style (emptied first);
    /// 3 without one.
    [[nodiscard]] virtual Korv::ErrorStatus getProfile(KvDbObject* object, QelRmCString& name);
    /// Style name and description of the three kinds; 335 when the style dictionary is not usable.
    [[nodiscard]] virtual Korv::ErrorStatus getStyle(KvDbObject* object, QelRmCString& name, QelRmCString& description);
    [[nodiscard]] virtual Korv::ErrorStatus getLength(KvDbObject* object, double& length);
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(KvDbObject* object, double& height);
    /// A window assembly's rise when its style's shape has one (the arches 5, 6, 7, the peak 10) and it has no
    /// custom shape; else 0.
    [[nodiscard]] virtual Korv::ErrorStatus getRise(KvDbObject* object, double& rise);
    /// The area of the elevation contour.
    [[nodiscard]] virtual Korv::ErrorStatus getArea(KvDbObject* object, double& area);
    /// A window assembly's volume (area x wall depth) and the volume it removes from each
    /// component of its wall.
    [[nodiscard]] virtual Korv::ErrorStatus getVolume(KvDbObject* object, double& volume, QzArray<double>& volumes);
    /// The boundary length of the elevation contour.
    [[nodiscard]] virtual Korv::ErrorStatus getCircumference(KvDbObject* object, double& circumference);
    /// The material text of the object with its style (emptied first); the style's open status.
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents);
    /// The record of the current object under the first flag word: 46 not one of the three
    /// kinds, 6 no record; else 0.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const unsigned long long& flags1,
                                                          const unsigned long long& flags2, QzQuantitiesData*& record);
    virtual void setBCalcFromOwner(bool calc) { mCalcFromOwner = calc; }
    /// Switches the contour cache; `clear` deletes what it holds.
    virtual void setDataCacheActive(bool active, bool clear);

    /// The elevation contour (X along the assembly, Y up, lower left at the origin); cached
    /// per object while the data cache is on. Nothing for a null assembly.
    void getAssemblyContour(QelDbGridAssembly* assembly, QelGeProfile& contour);
    /// The points of a cut line evaluated for (length, height), or the straight edge at the
    /// height (top) or at 0 when there is none. Always true.
    bool generateCutline(const QelWallCutLine* line, double length, double height, bool top,
                         KvArray<KvGePoint2d>& points);
    [[nodiscard]] Korv::ErrorStatus getCurtainWallHeight(QelDbCurtainWallLayout* wall, double& height);
    /// Whether the style's primary grid is a custom grid: height and length (0 first) are
    /// the extents of all its cell boundaries, a side below 0.001 taking the other's value;
    /// false when either stays below 0.001 or the style has no custom grid.
    bool isCustomGrid(const QelDbGridAssembly*& assembly, const KvDbObjectId& styleId, double& height, double& length);
    /// The owning wall, opened for read (the caller closes it): 3 null, 335 no wall anchor.
    [[nodiscard]] Korv::ErrorStatus getWall(const QelDbWindowAssembly* assembly, QelDbWall*& wall);
    [[nodiscard]] Korv::ErrorStatus getWallDepth(QelDbWindowAssembly* assembly, double& depth);
    /// The wall depth, 0 with status 0 when there is no wall.
    [[nodiscard]] Korv::ErrorStatus getDepth(QelDbWindowAssembly* assembly, double& depth);
    /// The opening body of the current window assembly in world coordinates: the contour
    /// four wall depths thick, centred on the assembly's plane; 46 for other objects.
    [[nodiscard]] Korv::ErrorStatus getBody(Volumod::Body& body);
    /// The opening areas per wall component on the wall's left and right side; without a
    /// wall the assembly's area once in each list.
    [[nodiscard]] Korv::ErrorStatus getArea(QzArray<double>& left, QzArray<double>& right);
    bool calcFromOwner() const { return mCalcFromOwner; }
    bool isDataCacheActive() const { return mDataCacheActive; }

protected:
    ZevaIfAssembly();
    /// The current object as a grid assembly: 15 without object, 46 for another class.
    [[nodiscard]] Korv::ErrorStatus current(const QelDbGridAssembly*& assembly) const;

private:
    KvRxObject* mObject = nullptr;
    std::unique_ptr<qzadapters::AdapterObjectWatch> mWatch;
    std::map<JnCacheData, std::unique_ptr<QelGeProfile>> mDataCache;
    bool mDataCacheActive = false;
    bool mCalcFromOwner = true;
};
