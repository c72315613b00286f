#pragma once
/// \file Profile definitions: named two-dimensional shapes with an insertion
/// point in a drawing's profile-definition dictionary ("QEL_PROFILE_DEFS"),
/// read, written and created through the profile manager.
#include <memory>

#include "ZevaBaseDb/ZevaBaseDbApi.h"
#include "kvbase/ErrorStatus.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint2d.h"
#include "qelbase/QelRmCString.h"

class QelDbProfileDef;
class QelGeProfile;

/// One definition's content. Copies share the profile object; the record that
/// made it (the first dataSetProfile) frees it, so copies must not outlive it.
struct ZEVA_BASEDB_API QzDbProfileDefData {
    QelRmCString name;
    QelGeProfile* profile = nullptr;
    KvGePoint2d insertionPoint;

    QzDbProfileDefData();
    QzDbProfileDefData(const QzDbProfileDefData& other);
    QzDbProfileDefData& operator=(const QzDbProfileDefData& other);
    ~QzDbProfileDefData();
    /// Overwrites the record's profile (made on the first call) with a copy of `source`.
    void dataSetProfile(const QelGeProfile* source);

private:
    std::unique_ptr<QelGeProfile> mOwned; ///< set only in the record that made the profile
};

class ZEVA_BASEDB_API QzDbProfileMgr {
public:
    virtual ~QzDbProfileMgr();
    /// The manager, made on the first call and kept until the module unloads.
    static QzDbProfileMgr& instance();

    /// The definition's (open for read) profile and insertion point; the name stays. 0.
    [[nodiscard]] virtual Korv::ErrorStatus getProfileDefData(QelDbProfileDef* definition,
                                                              QzDbProfileDefData& data) = 0;
    /// The record's insertion point and (when it has one) profile into the
    /// definition (open for write). 0 whatever the steps report.
    [[nodiscard]] virtual Korv::ErrorStatus setProfileDefData(QelDbProfileDef* definition,
                                                              const QzDbProfileDefData& data) = 0;
    /// Files the profile under the name in the working drawing, overwriting a
    /// definition of that name. 3 empty name, 6 no dictionary or definition.
    [[nodiscard]] virtual Korv::ErrorStatus createProfileDefinition(const QelGeProfile* profile,
                                                                    const QelRmCString& name,
                                                                    const KvGePoint2d& insertionPoint,
                                                                    KvDbObjectId& id) = 0;

protected:
    QzDbProfileMgr() = default;

private:
    static std::unique_ptr<QzDbProfileMgr> mInstance;
};
