#pragma once
/// \file Geometry helpers of the building objects: profile extrusion, profile
/// filing, the section tool and the solid stream.
#include "kvdb/KvDbDatabase.h"
#include "kvge/KvGePlane.h"
#include "qelbase/QelStreamKorv.h"
#include "qelprofile/QelGeProfile.h"
#include "volumod/Body.h"

class KvDbDwgFiler;

namespace qelarch {
/// Chords of a full turn when an arc becomes facets of a body under the standard
/// faceting settings; a drawing's own settings (QelDbVarsFaceting) decide for
/// the bodies of its objects.
constexpr int kArcChordsPerTurn = 32;
/// The prism of a profile (its XY plane) from z = 0 to z = height: the union of
/// the counter-clockwise rings minus the clockwise ones (arcs faceted by the
/// faceting settings of `db`, the standard ones without a drawing). eBadInput for
/// an empty profile or a height that is not positive and finite; eModelerFailed
/// when the modeler refuses.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus extrudeProfile(const QelGeProfile& profile, double height,
                                                         Volumod::Body& body, const KvDbDatabase* db = nullptr);
/// Files a profile (rings of start point and bulge per segment) and reads it back.
KV_EXPORT void writeProfile(KvDbDwgFiler* filer, const QelGeProfile& profile);
KV_EXPORT void readProfile(KvDbDwgFiler* filer, QelGeProfile& profile);
/// The point-side test of a plane: true when the point lies on the side the plane's
/// normal points to (signed distance above 0); false on the plane and behind it.
KV_EXPORT bool isOnNormalSide(const KvGePlane& plane, const KvGePoint3d& point);
} // namespace qelarch

/// Section of a body by a horizontal plane: the outline where the plane cuts the
/// solid, as a profile in world XY (holes clockwise), with area and extents.
class KV_EXPORT QelSectionTool {
public:
    /// eOk with a profile (empty when the plane misses the body); eModelerFailed
    /// when the modeler fails.
    [[nodiscard]] static Korv::ErrorStatus section(const Volumod::Body& body, double z, QelGeProfile& profile);
};

/// The section stream: cuts bodies by one plane at a time into profiles. Used as:
/// reset, set the plane, section a body (a copy of it is cut), take the profile.
/// Only horizontal planes are cut (the stand-in's section tool works at a height).
class KV_EXPORT QelSectionStream {
public:
    QelSectionStream() = default;
    ~QelSectionStream();
    QelSectionStream(const QelSectionStream&) = delete;
    QelSectionStream& operator=(const QelSectionStream&) = delete;
    /// Forgets the plane and the profile not yet taken.
    void reset();
    /// 3 for a plane that is not horizontal (the plane is then forgotten).
    [[nodiscard]] Korv::ErrorStatus setPlane(const KvGePlane& plane);
    /// Sections a copy of the body by the plane, replacing the profile held so far:
    /// 3 without a plane, else the section tool's status (an empty profile when the
    /// plane misses the body).
    [[nodiscard]] Korv::ErrorStatus sectionBody(const Volumod::Body& body);
    /// Hands the profile of the last section to the caller (an empty profile when
    /// there is none); the stream holds none afterwards.
    QelGeProfile* takeProfile();

private:
    bool mHasPlane = false;
    double mHeight = 0.0;
    QelGeProfile* mProfile = nullptr;
};

/// The solid stream: a graphics stream for one drawing that unites every body
/// streamed into it into one modeler body. Used as: create for a drawing, set
/// the display set, stream an object, take the body, release the stream.
class KV_EXPORT QelStreamSolid : public QelStreamKorv {
public:
    KV_DECLARE_MEMBERS(QelStreamSolid);
    QelStreamSolid();
    explicit QelStreamSolid(KvDbDatabase* db);
    ~QelStreamSolid() override;
    bool isCollectingStream() const override { return true; }
    void setDisplaySet(KvDbObjectId set);
    /// Streams the object (collect: keep what was collected before).
    void streamObject(const KvDbEntity* object, bool collect = true);
    /// The united body so far; with `keep` false the stream forgets it.
    void getBody(Volumod::Body& body, bool keep = false);
    void streamWcs(const Volumod::Body& body, QelStreamColorToPropsMap* map) override;
    void streamWcsOwned(Volumod::Body&& body, QelStreamColorToPropsMap* map) override;
    using QelStreamKorv::streamWcs;

private:
    Volumod::Body mBody;
    bool mHaveSet = false;
};
