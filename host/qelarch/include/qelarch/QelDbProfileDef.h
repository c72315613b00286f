#pragma once
/// \file Profile definitions, filed by name in "QEL_PROFILE_DEFS".
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"

class KV_EXPORT QelDbProfileDef : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbProfileDef);
    QelDbProfileDef();
    ~QelDbProfileDef() override;
    const QelGeProfile& profile() const { return mProfile; }
    /// The detail index of the plan detail, the one shape the stand-in's definitions hold.
    static constexpr int kPlanDetail = 2;
    /// Fills `profile` with the definition's profile for the detail index: its profile
    /// for the plan detail; 3 (profile emptied) for any other index.
    [[nodiscard]] Korv::ErrorStatus getProfile(int detailIndex, QelGeProfile& profile) const;
    [[nodiscard]] Korv::ErrorStatus setProfile(const QelGeProfile& profile);
    /// Sets the profile and, with `withInsertionPoint`, the insertion point too
    /// (otherwise the insertion point stays).
    [[nodiscard]] Korv::ErrorStatus setProfile(const QelGeProfile& profile, bool withInsertionPoint,
                                               const KvGePoint2d& insertionPoint);
    /// The point of the shape that is placed where the definition is inserted
    /// (in the shape's coordinates; the origin by default).
    KvGePoint2d insertionPoint() const {
        assertReadEnabled();
        return mInsertion;
    }
    [[nodiscard]] Korv::ErrorStatus setInsertionPoint(const KvGePoint2d& point);
    /// The standard values of a new definition for the drawing: an empty
    /// description (the profile and insertion point are left as they are).
    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db);
    /// The drawing-dependent set-up of a new definition (none is needed in the
    /// stand-in: 0 for a drawing, 124 without one).
    [[nodiscard]] Korv::ErrorStatus subSetDatabaseDefaults(KvDbDatabase* db);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// Files a new definition under the name in the drawing's "QEL_PROFILE_DEFS"
    /// (created on demand); 23 when the name is taken.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, const QelGeProfile& profile,
                                                  KvDbObjectId& id);

private:
    QelGeProfile mProfile;
    KvGePoint2d mInsertion;
};
