#include "qelbase/QelDrawingState.h"

#include <map>
#include <memory>

#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbObject.h"

namespace {

// Drops a drawing's state object when the drawing goes.
class StateDropper : public KvDbDatabaseReactor {
public:
    void goodbye(const KvDbDatabase* db) override;
};

struct StateRegistry {
    std::map<const KvDbDatabase*, std::unique_ptr<QelDrawingState>> states;
    StateDropper dropper;
    bool runSwitch = false;
    std::vector<bool> history;
};

StateRegistry& stateRegistry() {
    static StateRegistry* r = new StateRegistry; // outlives every drawing, never destroyed
    return *r;
}

void StateDropper::goodbye(const KvDbDatabase* db) { stateRegistry().states.erase(db); }

} // namespace

QelDrawingState* QelDrawingState::of(KvDbDatabase* db) {
    if (!db) db = kvdbHostApplicationServices()->workingDatabase();
    if (!db) return nullptr;
    StateRegistry& r = stateRegistry();
    auto it = r.states.find(db);
    if (it != r.states.end()) return it->second.get();
    db->addReactor(&r.dropper);
    return r.states.emplace(db, std::make_unique<QelDrawingState>(db)).first->second.get();
}

Korv::ErrorStatus QelDrawingState::markModified(KvDbObject* object) {
    if (object == nullptr || object->database() != mDb || !object->isWriteEnabled()) return Korv::eBadInput;
    if (!mActive) return Korv::eNotApplicable;
    object->assertWriteEnabled(true, true);
    mMarked.push_back(object->objectId());
    return Korv::eOk;
}

void QelDrawingState::setRunSwitch(bool on) {
    stateRegistry().runSwitch = on;
    stateRegistry().history.push_back(on);
}

bool QelDrawingState::runSwitch() { return stateRegistry().runSwitch; }
const std::vector<bool>& QelDrawingState::runSwitchHistory() { return stateRegistry().history; }
void QelDrawingState::clearRunSwitchHistory() { stateRegistry().history.clear(); }
