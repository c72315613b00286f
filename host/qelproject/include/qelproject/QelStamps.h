#pragma once
/// \file Stamps of spaces and zones: the anchor that ties a multi-view block
/// reference (a stamp) to the object it labels, and the attribute update that
/// fills the stamp's "<set>:<property>" attributes from that object's property sets.
///
/// Host rules (register): the update reads, for every attribute whose tag has a
/// colon, the property set of the labelled object whose definition name equals the
/// part before the colon and the property named after it (both without regard to
/// case): the set's own value, else the definition's value for the object
/// (automatic properties ask the query registry; real numbers with two decimals);
/// attributes without such a set or property keep their text. A stamp without
/// tag anchor changes nothing (22).
#include "qelbase/QelDbAnchor.h"

class QelDbMvBlockRef;

class KV_EXPORT QelDbAnchorTagToEnt : public QelDbAnchor {
public:
    KV_DECLARE_MEMBERS(QelDbAnchorTagToEnt);
    QelDbAnchorTagToEnt();
    ~QelDbAnchorTagToEnt() override;
    /// The object the tag labels.
    KvDbObjectId referencedElementId() const override {
        assertReadEnabled();
        return mEntity;
    }
    [[nodiscard]] Korv::ErrorStatus setReferenceEntity(KvDbObjectId entity);
    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;

private:
    KvDbObjectId mEntity;
};

namespace qelproject {
/// Fills the stamp's (open for write) attributes from the labelled object's property sets.
[[nodiscard]] KV_EXPORT Korv::ErrorStatus updateStampAttributes(QelDbMvBlockRef* stamp);
/// Registers the anchor class (idempotent).
KV_EXPORT void initStampClasses();
} // namespace qelproject
