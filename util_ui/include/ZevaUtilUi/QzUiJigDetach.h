#pragma once
/// \file The section detach: the chosen objects (or every visible object of the model space)
/// are drawn through the detach stream into a new, numbered detail block, and the user drags a
/// reference of it to its place.
#include <vector>

#include "kvbase/export.h"
#include "kvcore/KvEdJig.h"
#include "kvdb/KvDbObjectId.h"
#include "kvge/KvGePoint3d.h"

class KvDbBlockReference;
class KvDbDatabase;
class KvDbObject;

class KV_EXPORT QzUiJigDetach : public KvEdJig {
public:
    QzUiJigDetach();
    /// A reference still in memory is deleted; one that went into a drawing is left there.
    ~QzUiJigDetach() override;
    QzUiJigDetach(const QzUiJigDetach&) = delete;
    QzUiJigDetach& operator=(const QzUiJigDetach&) = delete;

    /// The whole command: selection, detail block, drag, placement.
    void run();

    /// Fills `ids` from the selection prompt (Enter or the keyword: every visible entity of the
    /// model space). True when the command ends (cancelled, or the model space unreadable).
    static bool selectDetachObjects(std::vector<KvDbObjectId>& ids);
    /// Draws the objects into a new detail block and makes the jig's reference to it.
    [[nodiscard]] static Korv::ErrorStatus buildDetailBlock(QzUiJigDetach& jig, const std::vector<KvDbObjectId>& ids,
                                                            KvDbBlockReference*& reference);
    /// The drawing's current display configuration, open for read (the caller closes it), or null.
    static KvDbObject* openDisplayConfiguration(KvDbDatabase* db);
    /// The detail blocks' name prefix; the counter behind the numbers lives with the module.
    static std::wstring detailPrefix();
    static void resetNameCounter();

    DragStatus sampler() override;
    bool update() override;
    KvDbEntity* entity() const override;

private:
    KvDbBlockReference* mEntity = nullptr;
    KvGePoint3d mPoint;
};
