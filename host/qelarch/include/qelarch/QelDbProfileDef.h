#pragma once
/// \file Profile definitions, filed by name in "QEL_PROFILE_DEFS".
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeProfile.h"

class KV_EXPORT QelDbProfileDef : public QelDbDictRecord {
public:
    KV_DECLARE_MEMBERS(QelDbProfileDef);
    QelDbProfileDef();
    ~QelDbProfileDef() override;
    const QelGeProfile& profile() const { return mProfile; }
    [[nodiscard]] Korv::ErrorStatus setProfile(const QelGeProfile& profile);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

    /// Files a new definition under the name in the drawing's "QEL_PROFILE_DEFS"
    /// (created on demand); 23 when the name is taken.
    [[nodiscard]] static Korv::ErrorStatus create(KvDbDatabase* db, const wchar_t* name, const QelGeProfile& profile,
                                    KvDbObjectId& id);

private:
    QelGeProfile mProfile;
};
