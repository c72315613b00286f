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
    /// Description and number of rooms (with "story-" in front when the room's
    /// style asks for it) and groups; 15 for other objects.
    [[nodiscard]] Korv::ErrorStatus getDescription(const KvDbObject* object, CString& text, bool withStory) override;
    [[nodiscard]] Korv::ErrorStatus getDescription(const KvDbObjectId& id, CString& text, bool withStory) override;
    [[nodiscard]] Korv::ErrorStatus getNumber(const KvDbObject* object, CString& text, bool withStory) override;
    [[nodiscard]] Korv::ErrorStatus getNumber(const KvDbObjectId& id, CString& text, bool withStory) override;
    bool getHatching(bool& rooms, bool& floorAreas, bool& groups) override;
    /// False when the record cannot be opened, or cannot be opened for write when a switch changes.
    bool setHatching(bool rooms, bool floorAreas, bool groups) override;
    /// Only items at the positions the record defines are read; a shorter record answers false / -1.
    bool getTakeFromStory(const KvDbObject* object) override;
    int getVolumePartIndex(const KvDbObject* object) override;
    bool getUseVmrStory() override;
    void scaleVars(const QelScaleInfo& info) override;
    /// Data records of the stamp fields (exact classes); null for other components.
    QzDispCompData* getFieldCompData(const QelDispComp* comp, const wchar_t* name) override;
    void setDispCompData(QelDispComp* comp, QzDispCompData*& data) override;
};
