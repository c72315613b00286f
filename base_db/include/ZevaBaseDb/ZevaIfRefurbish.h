#pragma once
/// \file The refurbishment service: implemented by the refurbishment module (outside the system), attached to the
/// run-time class of its settings object "ZevaDbVarsRenovation". Look it up with
/// zevaQueryService<ZevaIfRefurbish>(L"ZevaDbVarsRenovation"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvbase/KvArray.h"
#include "mfcx/CString.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;

class ZEVA_BASEDB_API ZevaIfRefurbish : public KvRxObject {
    ZEVA_IF_DECLARE_MEMBERS(ZevaIfRefurbish);

public:
    ZevaIfRefurbish();
    ~ZevaIfRefurbish() override;
    ZevaIfRefurbish(const ZevaIfRefurbish&) = delete;
    ZevaIfRefurbish& operator=(const ZevaIfRefurbish&) = delete;

    // The 24 operations that precede these two are declared here with the refurbishment fake.
    /// Suppresses (true) or allows the refurbishment module's notifications, nested.
    virtual void pushSuppressNotification(bool suppress) = 0;
    virtual void popSuppressNotification() = 0;
    /// Whether a host mass element is a breakthrough, a new one or a closed one.
    /// The catalogue of object kinds asks these; without an answer it takes "no".
    virtual bool isBreakThrough(const KvDbObject* object);
    virtual bool isNewBreakThrough(const KvDbObjectId& id);
    virtual bool isNewBreakThrough(const KvDbObject* object);
    virtual bool isClosedBreakThrough(const KvDbObjectId& id);
    virtual bool isClosedBreakThrough(const KvDbObject* object);
    /// The index under which the refurbishment module knows an open object
    /// (display representation sets among them); -1 for one it does not know.
    virtual int findObjectIndex(const KvDbObject* object, int flag);

    // The quantity adapters call these; the defaults answer as if nothing were classified.
    /// Two lists of component numbers of a wall, slab or roof-slab style (the
    /// adapters use the first); both emptied, 0, by default.
    [[nodiscard]] virtual Korv::ErrorStatus getComponentLists(const KvDbObject* style, KvArray<int>& first,
                                                              KvArray<int>& second);
    /// The refurbishment mode of a wall, slab or roof slab; 0 by default.
    virtual int getRefurbishMode(const KvDbObject* object, int flag);
    /// The refurbishment state of an object; 0 by default.
    virtual unsigned short getRefurbishState(const KvDbObject* object);
    /// Whether the object is to be left out of measuring; false by default.
    virtual bool excludesObject(const KvDbObject* object);
    /// What a break-through (a mass element) passes through: the origin object (the wall
    /// or slab it is cut into), the component index (-1 none) and text of that object, and
    /// the break-through's area; each output may be null. 2 (outputs untouched) by default.
    [[nodiscard]] virtual Korv::ErrorStatus getBreakThroughData(const KvDbObject* element, KvDbObjectId* origin,
                                                                int flag, int* componentIndex, CString* componentText,
                                                                double* area);
};

/// The refurbishment service attached to "ZevaDbVarsRenovation"; null when the
/// refurbishment module is not loaded.
ZEVA_BASEDB_API ZevaIfRefurbish* queryIfRefurbish();
