#pragma once
// Helpers the roof adapter's sources share.
#include <initializer_list>
#include <string>
#include <utility>

#include "EpsAbsScope.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/KvArray.h"
#include "kvdb/KvDbObjectId.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbObject;
class KvRxObject;
namespace Volumod {
class Body;
}

namespace qzroof {

// The operation's name followed by the letters of each set switch, in parameter order.
inline CString cacheText(const wchar_t* name, std::initializer_list<std::pair<bool, const wchar_t*>> switches) {
    CString text(name);
    for (const auto& [on, letters] : switches)
        if (on) text += letters;
    return text;
}

// Runs the host query (an exception counts as 153); on any failure `reset` empties the
// output and the query runs once more at modeler epsilon 1e-11, the old epsilon put back.
template <class Query, class Reset>
Korv::ErrorStatus queryWithRetry(Query query, Reset reset) {
    auto guarded = [&]() {
        try {
            return query();
        } catch (...) {
            return Korv::eModelerFailed;
        }
    };
    Korv::ErrorStatus es = guarded();
    if (es == Korv::eOk) return es;
    reset();
    EpsAbsScope fine(1e-11);
    return guarded();
}

// The style's name in the roof-slab style dictionary of the drawing; false when there is none.
bool roofSlabStyleName(KvDbDatabase* db, const KvDbObjectId& styleId, std::wstring& name);

// Deletes the bodies and empties the list.
void freeBodies(KvArray<Volumod::Body*>& bodies);
// The object's drawing, else the working drawing.
KvDbDatabase* drawingOf(const KvDbObject* object);
// A body that is there and not empty.
bool present(const Volumod::Body* body);

// Points the adapter at the object a measure was asked about for the measure's duration,
// so that the operations it calls on the current object measure that object.
class CurrentObject {
public:
    CurrentObject(KvRxObject*& slot, KvRxObject* object) : mSlot(slot), mOld(slot) { slot = object; }
    ~CurrentObject() { mSlot = mOld; }
    CurrentObject(const CurrentObject&) = delete;
    CurrentObject& operator=(const CurrentObject&) = delete;

private:
    KvRxObject*& mSlot;
    KvRxObject* mOld;
};

} // namespace qzroof
