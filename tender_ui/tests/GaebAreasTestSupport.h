#pragma once
// An areas service for the tender tests, with room names and room groups by table, and
// its installation for the life of a scope. Free of the quantity records, so that the
// tests of the selection records can use it too.
#include <vector>

#include "ZevaBaseDb/ZevaIfAreas.h"
#include "kvdb/KvDbObject.h"
#include "kvrx/KvRxDictionary.h"

namespace gaebbilltest {

// An areas service that numbers and describes rooms by a table.
class GaebRoomAreas : public ZevaIfAreas {
public:
    Korv::ErrorStatus getNumber(const KvDbObject* object, CString& text, bool) override {
        return lookUp(object, text, true);
    }
    Korv::ErrorStatus getDescription(const KvDbObject* object, CString& text, bool) override {
        return lookUp(object, text, false);
    }
    Korv::ErrorStatus getSubRoomIds(const KvDbObject* object, KvDbObjectIdArray& ids) override {
        ids.setLogicalLength(0);
        for (const Group& g : groups)
            if (object != nullptr && object->objectId() == g.id) {
                for (const KvDbObjectId& room : g.rooms) ids.append(room);
                return Korv::eOk;
            }
        return Korv::eNothingThere;
    }
    struct Names {
        KvDbObjectId id;
        CString number, description;
    };
    std::vector<Names> names;
    /// Room groups: the object standing for the group and the rooms it holds.
    struct Group {
        KvDbObjectId id;
        std::vector<KvDbObjectId> rooms;
    };
    std::vector<Group> groups;

private:
    Korv::ErrorStatus lookUp(const KvDbObject* object, CString& text, bool number) {
        for (const Names& n : names)
            if (object != nullptr && object->objectId() == n.id) {
                text = number ? n.number : n.description;
                return Korv::eOk;
            }
        return Korv::eNothingThere;
    }
};

// Installs an areas service (a plain one, or none) for the life of the object.
class GaebAreasScope {
public:
    explicit GaebAreasScope(bool present, ZevaIfAreas* service = nullptr) {
        KvRxDictionary* classes = kvrxClassDictionary();
        mHolder = classes ? dynamic_cast<KvRxClass*>(classes->at(L"ZevaDbVarsAreasQuantities")) : nullptr;
        if (mHolder == nullptr) return;
        mKept = mHolder->delX(ZevaIfAreas::desc());
        if (present) (void)mHolder->addX(ZevaIfAreas::desc(), service != nullptr ? service : &mService);
    }
    ~GaebAreasScope() {
        if (mHolder == nullptr) return;
        (void)mHolder->delX(ZevaIfAreas::desc());
        if (mKept != nullptr) (void)mHolder->addX(ZevaIfAreas::desc(), mKept);
    }
    GaebAreasScope(const GaebAreasScope&) = delete;
    GaebAreasScope& operator=(const GaebAreasScope&) = delete;

private:
    ZevaIfAreas mService;
    KvRxClass* mHolder = nullptr;
    KvRxObject* mKept = nullptr;
};

} // namespace gaebbilltest
