#pragma once
/// \file The roof service as the roof module implements it, attached to the run-time class of
/// the roof settings while the module is loaded. Operations it does not override answer as
/// the service's defaults do.
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaRoofDb/ZevaRoofRx.h"

class ZEVA_ROOFDB_API ZevaIfDormexRwImp : public ZevaIfDormex {
public:
    ZevaIfDormexRwImp();
    ~ZevaIfDormexRwImp() override;

    [[nodiscard]] Korv::ErrorStatus convertDormerToLayoutGrid(KvDbObject* blockRecord, KvDbObject* dormer,
                                                              KvDbObjectId& gridId) override;
    [[nodiscard]] Korv::ErrorStatus
    remapDormerElementIds(KvDbObject* dormer, const std::map<KvDbObjectId, KvDbObjectId>* idMap) override;
    bool updateDormerIfDirty(KvDbObject* dormer) override;
    /// The body's upward faces (the unit normal's z at least 1e-5), in face order.
    bool getBodyTopFaces(const Volumod::Body& body, QzArray<Volumod::Face*>& faces) override;
};
