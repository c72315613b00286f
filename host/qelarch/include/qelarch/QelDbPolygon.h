#pragma once
/// \file Polygons: a flat outline profile in the object's XY plane with a polygon style.
///
/// In plan the polygon draws every ring of its outline as a closed point list of type 4 (a
/// filled outline) and the outline's area as one shell, the shell through the polygon's fill
/// representation: the plan representation is a kind of that fill class, so whoever asks
/// whether a polygon is drawn filled finds the fill class among the representations in use.
#include "qelbase/QelDbGeo.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qelprofile/QelGeProfile.h"

class KV_EXPORT QelDbPolygon : public QelDbGeo {
public:
    KV_DECLARE_MEMBERS(QelDbPolygon);
    /// Layer key "POLYGON".
    bool layerKey(std::wstring& key) const override;
    QelDbPolygon();
    ~QelDbPolygon() override;

    /// The outline in object coordinates (rings, the first the outer one).
    const QelGeProfile& profile() const {
        assertReadEnabled();
        return mProfile;
    }
    /// 3 for an outline without rings or with a ring of no area.
    [[nodiscard]] Korv::ErrorStatus setProfile(const QelGeProfile& profile);

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    QelGeProfile mProfile;
};

/// The polygon's fill representation: draws the outline's area as one shell (a face per ring,
/// holes as further faces of the same shell).
class KV_EXPORT QelDbDispRepPolygonFill : public QelDbDispRep {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepPolygonFill);
    QelDbDispRepPolygonFill();
    ~QelDbDispRepPolygonFill() override;
    KvRxClass* worksWith() const override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

/// The polygon's plan representation: the closed type-4 outline of every ring, then the fill.
class KV_EXPORT QelDbDispRepPolygonPlan : public QelDbDispRepPolygonFill {
public:
    KV_DECLARE_MEMBERS(QelDbDispRepPolygonPlan);
    QelDbDispRepPolygonPlan();
    ~QelDbDispRepPolygonPlan() override;
    void draw(const KvDbEntity* object, QelStreamKorv* stream, const QelDbDispProps* props) const override;
};

namespace qelarch {
/// Registers the polygon, its fill and its plan representation (idempotent).
KV_EXPORT void initPolygonClasses();
} // namespace qelarch
