#pragma once
// Services of the architecture core: line-weight names as the framework shows
// them, and the drawing comparison with its state per document.
#include <cstddef>
#include <map>
#include <vector>

#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

class KvApDocument;
class KvDbDatabase;

// The drawing comparison's state of one document.
class KV_EXPORT QelDwgCompareState {
public:
    bool isActive() const { return mActive; }
    void setActive(bool active) { mActive = active; }

private:
    bool mActive = false;
};

// The drawing-comparison service: a state per document, made on first use
// (inactive); tests switch it on.
class KV_EXPORT QelDwgCompareService {
public:
    // The document's state; null for a null document.
    QelDwgCompareState* stateFor(KvApDocument* document);
    // Forgets the state of a document that goes away (or all with null).
    void forget(KvApDocument* document);

private:
    std::map<KvApDocument*, QelDwgCompareState> mStates;
};

namespace QelCore {
// The display name of a line weight: "0,25 mm" (hundredths of a millimetre with
// a decimal comma and two decimals), "VonLayer", "VonBlock", "Vorgabe". Written
// into `buffer` (cut to its size, always terminated); false for a value that is
// no line weight or a buffer that cannot hold a character.
KV_EXPORT bool lineWeightName(KvDb::LineWeight weight, wchar_t* buffer, size_t size);
// The drawing-comparison service of the core (always there).
KV_EXPORT QelDwgCompareService* dwgCompareService();
// The identifier of the block-table record of that name in the drawing (the
// null identifier when there is none).
KV_EXPORT KvDbObjectId blockId(KvDbDatabase* db, const wchar_t* name);
} // namespace QelCore

class KvRxClass;
class KvDbDatabase;

// An object-selection prompt of the framework: the run-time classes it accepts.
class KV_EXPORT QelUiPrEntitySet {
public:
    QelUiPrEntitySet();
    ~QelUiPrEntitySet();
    // Accepts objects of the class (and, unless `exactMatch`, of classes derived
    // from it); a class given twice is kept once. False for null.
    bool addAllowedClass(KvRxClass* objectClass, bool exactMatch);
    const std::vector<KvRxClass*>& allowedClasses() const { return mClasses; }
    // Whether an object of the class is accepted (any class while none is given).
    bool isAllowed(const KvRxClass* objectClass) const;

private:
    std::vector<KvRxClass*> mClasses;
    std::vector<bool> mExact;
};
