#pragma once
/// \file The wall adapter: pointed at one host wall with setObject, it measures the wall for
/// the quantity take-off. It never opens, closes or owns the wall; the caller keeps it open
/// for read while it asks. Bodies and curves are cached per wall and operation while the
/// caches are on (a calculation run switches them on at its start and off at its end).
#include <map>
#include <memory>

#include "ZevaQuantitiesDb/ZevaIfAdapterFrame.h"
#include "kvbase/ErrorStatus.h"
#include "kvge/KvGePoint2d.h"

class KvDbObject;
class KvGeCurve3d;
class KvRxObject;
class QelDbWall;
class QelRmCString;
namespace Volumod {
class Body;
class Face;
class Plane;
}

class ZEVA_QNTDB_API ZevaIfWall {
public:
    /// The plan points of one component's two edges (left: side flag true).
    struct JnWallPoints {
        KvGePoint2d leftStart;
        KvGePoint2d leftEnd;
        KvGePoint2d rightStart;
        KvGePoint2d rightEnd;
    };
    /// A curve-cache entry: one owned wall curve or one owned component-point table.
    struct JnCurveEntry {
        std::unique_ptr<KvGeCurve3d> curve;
        std::unique_ptr<QzArray<JnWallPoints>> points;
    };

    virtual ~ZevaIfWall();
    /// The adapter singleton, created on first use.
    static ZevaIfWall* instance();
    /// The wall the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

    /// The wall style's name from the style dictionary of the wall's drawing: 3 null object,
    /// 46 not a wall; 0 otherwise (the text untouched when the dictionary cannot be read).
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* object, QelRmCString& text);
    /// The wall style's description (text emptied first): 3 null object, 46 not a wall,
    /// the style's open status when it cannot be opened.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(KvDbObject* object, QelRmCString& text);
    /// The host's notes of the wall, with the host's status.
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// The host's component bodies of the wall in its own coordinates (position = component,
    /// null for a component without body), cached per wall and switch set while the cache is
    /// on and retried once at a finer modeler epsilon: 15 without wall, 153 when the host
    /// query threw, else the host's status. The caller passes an empty list and owns the bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getIfComponentBodies(QelDbWall* wall, KvArray<void*>& bodies, bool opt3d,
                                                                 bool optC, bool optM, bool optO, bool optI,
                                                                 bool optBm, bool optOe);
    /// The host's shrink-wrap body of the wall in its own coordinates, cached and retried
    /// like the component bodies.
    [[nodiscard]] virtual Korv::ErrorStatus getIfShrinkWrapBody(QelDbWall* wall, Volumod::Body& body, bool optC,
                                                                bool optM, bool optO, bool optI, bool optBm);
    /// Cuts the body in place, keeping the part opposite the plane's normal; retried once
    /// at a finer epsilon from the untouched body. False when both cuts fail (body unchanged).
    virtual bool sectionBody(Volumod::Body& body, const Volumod::Plane& plane);
    /// Whether area and length come from the wall's own side measures (the default).
    virtual void setBCalcFromOwner(bool calc) { mCalcFromOwner = calc; }
    /// Switches body and curve caches; `clear` deletes what they hold.
    virtual void setBodyCacheActive(bool active, bool clear);

    const QzAdapterBodyCache& bodyCache() const { return mBodyCache; }
    bool isCurveCacheActive() const { return mCurveCacheActive; }
    bool calcFromOwner() const { return mCalcFromOwner; }

    /// The vertical extent of the distinct vertices on the faces' edge loops (null faces
    /// skipped): 3 for an empty list, height 0.
    [[nodiscard]] static Korv::ErrorStatus getMaximumHeight(const QzArray<Volumod::Face*>& faces, double& height);

protected:
    ZevaIfWall();
    KvRxObject* mObject = nullptr;
    QzAdapterBodyCache mBodyCache;
    std::map<JnCacheData, JnCurveEntry> mCurveCache;
    bool mCurveCacheActive = false;
    bool mCalcFromOwner = true;

private:
    static QzAutoPtr<ZevaIfWall> mInstance;
};
