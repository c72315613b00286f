#pragma once
/// \file The railing adapter: pointed at one host railing with setObject, it answers for it in the
/// quantity take-off. It never opens, closes or owns the object.
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaQuantitiesDb/ZevaQntRx.h"
#include "kvbase/ErrorStatus.h"

#include <cstdint>

class KvDbExtents;
class KvDbObject;
class KvRxObject;
class QelDbEntity;
class QelRmCString;
class QzQuantitiesData;

class ZEVA_QNTDB_API ZevaIfRailing {
public:
    virtual ~ZevaIfRailing();
    /// The adapter singleton, created on first use.
    static ZevaIfRailing* instance();
    /// The object the following calls measure (null: none); kept unchecked.
    void setObject(KvRxObject* object) { mObject = object; }

    // Measures of the railing they are given (open for read by the caller); 46 for
    // an object that is not a railing.
    /// The length of the railing's path: 15 without path; `length` is not reset.
    [[nodiscard]] virtual Korv::ErrorStatus getLength(KvDbObject* railing, double& length);
    /// The height of what the railing's style draws in the model view (0 when the
    /// style draws nothing); the statuses of the style and the display system.
    [[nodiscard]] virtual Korv::ErrorStatus getHeight(KvDbObject* railing, double& height);
    /// The widest part of the style that is on: the rails' widths as they answer, the
    /// second rail only when the first one is on; then posts, dynamic posts, balusters.
    [[nodiscard]] virtual Korv::ErrorStatus getWidth(KvDbObject* railing, double& width);
    /// The style's name in the working drawing's railing-style dictionary: 3 null,
    /// 124 without working drawing, 335 without that dictionary, else the look-up's status.
    [[nodiscard]] virtual Korv::ErrorStatus getStyleName(KvDbObject* railing, QelRmCString& text);
    [[nodiscard]] virtual Korv::ErrorStatus getStyleDescription(KvDbObject* railing, QelRmCString& text);
    [[nodiscard]] virtual Korv::ErrorStatus getNotes(KvDbObject* object, QelRmCString& text);
    [[nodiscard]] virtual Korv::ErrorStatus getMaterial(KvDbObject* railing, QelRmCString& text, bool detailed);
    /// A new railing record (QzQntRailingData, the caller owns it) of the object set,
    /// filled under word 1 (word 2 is not read): 335 without object, 46 another kind,
    /// 6 when it cannot be allocated. The style name is filled whenever the style opens.
    [[nodiscard]] virtual Korv::ErrorStatus getQuantities(const uint64_t& word1, const uint64_t& word2,
                                                          QzQuantitiesData*& record);

protected:
    ZevaIfRailing();
    /// The world extents of the entity as the representations of the current display
    /// configuration's set for the view direction draw it (direction 6 is the model
    /// view; the configuration's default set when it has none of its own for it).
    /// 3 null entity, 335 without working drawing or configuration, open statuses as
    /// they come; an entity no representation draws leaves the box empty.
    [[nodiscard]] Korv::ErrorStatus getBoundBox(QelDbEntity* entity, int viewDirection, KvDbExtents& box);
    KvRxObject* mObject = nullptr;

private:
    static QzAutoPtr<ZevaIfRailing> mInstance;
};
