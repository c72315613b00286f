#pragma once
/// \file The architecture settings of a drawing: per-drawing switches of the
/// building objects. Filed as "QEL_VARS_ARCHBASE" in the "QEL_VARS" dictionary;
/// made on first `open` with `create` (standard values).
#include "qelbase/QelDbVars.h"

class KV_EXPORT QelDbVarsArchBase : public QelDbVars {
public:
    KV_DECLARE_MEMBERS(QelDbVarsArchBase);
    QelDbVarsArchBase();
    ~QelDbVarsArchBase() override;

    /// Opens the settings of `db`, making them when the drawing has none and
    /// `create` is set. 124 null drawing, 22 none and not `create`; otherwise the
    /// open status. `object` is null on failure.
    [[nodiscard]] static Korv::ErrorStatus open(KvDbDatabase* db, QelDbVarsArchBase*& object, KvDb::OpenMode mode,
                                                bool create = true);

    /// Whether objects related to a changed object (openings to their wall,
    /// spaces to their bounding objects) are to be updated at once (on by default).
    bool autoUpdateRelated() const;
    [[nodiscard]] Korv::ErrorStatus setAutoUpdateRelated(bool on);

    [[nodiscard]] Korv::ErrorStatus setToStandard(KvDbDatabase* db) override;
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    bool mAutoUpdateRelated = true;
};
