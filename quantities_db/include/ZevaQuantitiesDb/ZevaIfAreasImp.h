#pragma once
/// \file The areas service as this module implements it; other modules find
/// it on the settings class (queryIfAreas) and go on without it when null.
#include "ZevaBaseDb/ZevaIfAreas.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"

class ZEVA_QNTDB_API ZevaIfAreasImp : public ZevaIfAreas {
public:
    ZevaIfAreasImp();
    ~ZevaIfAreasImp() override;

    /// A new dictionary object of the asked dictionary class for the drawing
    /// (the caller owns it); null for any other class, the area-room record
    /// dictionary included.
    QelDict* createDictStyle(const KvRxClass* styleClass, KvDbDatabase* database) override;
    /// The story-qualified description of an area object: its story text.
    [[nodiscard]] Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory) override;
};
