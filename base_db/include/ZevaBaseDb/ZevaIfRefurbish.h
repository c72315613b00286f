#pragma once
/// \file The refurbishment service: implemented by the refurbishment module (outside the system), attached to the
/// run-time class of its settings object "ZevaDbVarsRenovation". Look it up with
/// zevaQueryService<ZevaIfRefurbish>(L"ZevaDbVarsRenovation"); null means the feature is not available.
#include "ZevaBaseDb/ZevaIfMembers.h"
#include "kvbase/KvArray.h"
#include "mfcx/CString.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
class KvDbDatabase;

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

    // The quantity calculation and its outputs call these. Each default derives its
    // answer from the operations above, so a module answers them all from one table.
    /// The refurbishment state of an object by id (0 demolished, 1 and 2 classified,
    /// other values not classified); -1 when the id does not open.
    virtual int getRefurbishState(const KvDbObjectId& id, int flag);
    /// The state of an open object in the same numbering; for a wall, state 1
    /// means that its components carry states of their own.
    virtual int getObjectRefurbishState(const KvDbObject* object, int flag);
    /// The classification of an object's state (state 1 -> 0, 0 -> 1, 2 -> 2, other -> 3).
    virtual int getRefurbishClassification(const KvDbObjectId& id, int flag);
    /// The component lists of a wall style; the first holds the components in state 2.
    [[nodiscard]] virtual Korv::ErrorStatus getComponentStates(const KvDbObject* style, KvArray<int>& first,
                                                               KvArray<int>& second);
    /// The refurbished plies of an open wall style (first list used by the outputs).
    virtual void getWallStyleRefurbishPlies(const KvDbObject* style, KvArray<short>& first, KvArray<short>& second);
    /// The same for an open slab or roof-slab style.
    virtual void getStyleRefurbishPlies(const KvDbObject* style, KvArray<short>& first, KvArray<short>& second);
    /// The value a selection criterion on the refurbishment properties 30 (area) and 31
    /// (volume) reads for a mass element. By default the break-through's area for 30 and
    /// 0 otherwise (also when the element is no break-through).
    virtual double getSelectionValue(const KvDbObject* element, int property);
    /// Whether an open object is marked as reused; false by default.
    virtual bool isReused(const KvDbObject* object);
    /// Whether the object of `id` is marked as reused (false when it does not open).
    virtual bool isReusedObject(const KvDbObjectId& id);
    /// Whether the element is marked as reused (numbered descriptions mark it).
    virtual bool isElementReused(const KvDbObjectId& id);
    /// Whether a mass element marks a profile ring of a slab or roof slab.
    virtual bool isRingMarker(const KvDbObjectId& id);
    /// The object and ring a marker mass element marks: 0, else 2 (outputs untouched).
    [[nodiscard]] virtual Korv::ErrorStatus getRingMarkerTarget(const KvDbObjectId& id, KvDbObjectId& target, int& ring,
                                                                void* reserved1, void* reserved2, void* reserved3);
    /// How numbered descriptions show the states 1, 0 and 2 (in this order): whether
    /// the text goes in front, the prefix texts and the suffix texts. All empty by default.
    virtual void getRefurbishLabels(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2, CString& prefix1,
                                    CString& prefix0, CString& prefix2, CString& suffix1, CString& suffix0,
                                    CString& suffix2, void* reserved);
    /// The same decoration as the outputs ask for it.
    virtual void getRefurbishAffixes(bool& prefixFirst1, bool& prefixFirst0, bool& prefixFirst2, CString& prefix1,
                                     CString& prefix0, CString& prefix2, CString& suffix1, CString& suffix0,
                                     CString& suffix2, int reserved);
    /// The refurbishment mode of a drawing: only zero against non-zero counts for its callers. The
    /// default answers 0, as a drawing the module never saw.
    virtual Korv::Int64 getDrawingMode(KvDbDatabase* db);

    // The display priorities ask these; the defaults answer as if nothing were classified.
    /// The object's refurbishment classification as the priorities compare it (0 demolished,
    /// 2 new); -1, none, by default.
    virtual int getClassification(const KvDbObject* object, int flag);
    /// Whether the element takes no part in plan cutting; false by default.
    virtual bool isExcludedElement(const KvDbObject* object);
    /// The objects whose cutters changed with a classification; nothing by default.
    virtual void updateObjects(const KvDbObjectIdArray& ids);

    // The conversion into plain 2D asks these.
    /// The module's veto before a drawing is converted (the conversion passes false): true stops
    /// the conversion; false by default.
    virtual bool vetoesConversion(bool flag);
    /// The module's own object of a drawing, which a conversion leaves out of its copy; null by
    /// default.
    virtual KvDbObjectId conversionObject(KvDbDatabase* db);
};

/// The refurbishment service attached to "ZevaDbVarsRenovation"; null when the
/// refurbishment module is not loaded.
ZEVA_BASEDB_API ZevaIfRefurbish* queryIfRefurbish();
