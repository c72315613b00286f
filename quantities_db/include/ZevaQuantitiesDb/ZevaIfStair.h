#pragma once
/// \file The stair adapter: pointed at one host stair with setObject, it answers for it in the
/// quantity take-off. It never opens, closes or owns the object.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"
#include "kvcom/oleauto.h"

#include <cstdint>

class KvDbObject;
class KvRxObject;
class QelRmCString;
class QzQuantitiesData;

class ZEVA_QNTDB_API ZevaIfStair {
public:
    virtual ~ZevaIfStair();
    /// The adapter singleton, created on first use.
    static ZevaIfStair* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

    // Measures of the stair they are given: each resets its result, answers 3 for a
    // null object and 46 for one that is not a stair (getNotes takes any object).
    // Most values come from the stair query "QelQueryQelDbStair" (500 width, 505
    // riser height, 506 tread depth, 507 risers); a value of another type than
    // expected leaves the result 0 with status 0.
    /// The length of the stair's path: 3 without path.
    [[nodiscard]] virtual Korv::ErrorStatus getLength(KvDbObject* object, double& length);
    /// The material text of the stair and its style (with component names when asked).
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* object, QelRmCString& text, bool withComponents);
    /// The style's name in the drawing's stair-style dictionary: 335 when that is not there.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* object, QelRmCString& text);
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(KvDbObject* object, QelRmCString& text);
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    /// The width the stair answers; when its answer is not a real, the longest
    /// straight (two-point) boundary of its flights.
    [[nodiscard]] virtual Korv::ErrorStatus getWidth(KvDbObject* object, double& width);
    /// Risers times riser height; risers that do not convert to a number count as none.
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(KvDbObject* object, double& height);
    [[nodiscard]] virtual Korv::ErrorStatus getSteps(KvDbObject* object, int& steps);
    [[nodiscard]] virtual Korv::ErrorStatus getRiserHeight(KvDbObject* object, double& height);
    [[nodiscard]] virtual Korv::ErrorStatus getTreadDepth(KvDbObject* object, double& depth);
    /// A new stair record (QzQntStairData, the caller owns it) of the object set,
    /// filled under word 1 (word 2 is not read): 335 without object, 46 another kind,
    /// 6 when it cannot be allocated. The style name is filled whenever the style opens.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const uint64_t& word1, const uint64_t& word2,
                                                          QzQuantitiesData*& record);

protected:
    ZevaIfStair();
    /// One property of the object through the named query class: 335 without query
    /// registry, class or registered query, else the query's status.
    [[nodiscard]] Korv::ErrorStatus getData(const KvDbObject* object, const QelRmCString& queryClass, const int& number,
                                            VARIANT& value);
    /// The area of the stair's plan outline.
    [[nodiscard]] Korv::ErrorStatus getFloorArea(KvDbObject* object, double& area);

private:
    template <class T>
    [[nodiscard]] Korv::ErrorStatus queryNumber(KvDbObject* object, int number, VARTYPE type, T& out);

protected:
    KvRxObject* mObject = nullptr;

private:
    static QzAutoPtr<ZevaIfStair> mInstance;
};
