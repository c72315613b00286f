// Point monitors and the input-point manager of a document.
#include <algorithm>

#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvcore/KvEdInputPointManager.h"

KvEdInputPointMonitor::~KvEdInputPointMonitor() {
    // A monitor watches some documents only; where it was not added there is nothing to remove.
    for (KvApDocument* d : kvDocManagerPtr()->documents()) (void)d->inputPointManager()->removePointMonitor(this);
}
Korv::ErrorStatus KvEdInputPointMonitor::monitorInputPoint(const KvEdInputPoint&, KvEdInputPointMonitorResult&) {
    return Korv::eOk;
}
bool KvEdInputPointMonitor::excludeFromOsnapCalculation(const KvArray<KvDbObjectId>&, intptr_t) { return false; }

Korv::ErrorStatus KvEdInputPointManager::addPointMonitor(KvEdInputPointMonitor* m) {
    if (!m) return Korv::eNullPointer;
    if (std::find(mMonitors.begin(), mMonitors.end(), m) != mMonitors.end()) return Korv::eDuplicateKey;
    mMonitors.push_back(m);
    return Korv::eOk;
}

Korv::ErrorStatus KvEdInputPointManager::removePointMonitor(KvEdInputPointMonitor* m) {
    auto it = std::find(mMonitors.begin(), mMonitors.end(), m);
    if (it == mMonitors.end()) return Korv::eKeyAbsent;
    mMonitors.erase(it);
    return Korv::eOk;
}

// Input-context reactors hear the prompts of every document (there is one
// command line); the manager of a document is the way module code adds them.
Korv::ErrorStatus KvEdInputPointManager::addInputContextReactor(KvEdInputContextReactor* r) {
    if (!r) return Korv::eNullPointer;
    kvedAddInputContextReactor(r);
    return Korv::eOk;
}
Korv::ErrorStatus KvEdInputPointManager::removeInputContextReactor(KvEdInputContextReactor* r) {
    kvedRemoveInputContextReactor(r);
    return Korv::eOk;
}

void KvEdInputPointManager::notify(const KvGePoint3d& raw, const KvDbObjectId& picked, std::wstring* tooltip) {
    KvArray<KvDbObjectId> ids;
    if (!picked.isNull()) ids.append(picked);
    KvEdInputPoint input(mDoc, raw, kvcore::lastPoint(), ids);
    std::vector<KvEdInputPointMonitor*> copy = mMonitors;
    for (auto* m : copy) {
        if (std::find(mMonitors.begin(), mMonitors.end(), m) == mMonitors.end()) continue;
        KvEdInputPointMonitorResult result;
        (void)m->monitorInputPoint(input, result); // one monitor's status is its own: the others still run
        if (tooltip && *result.additionalTooltipString()) *tooltip += result.additionalTooltipString();
    }
}

namespace kvcore {
KvEdInputPointManager* curInputPointManager() {
    KvApDocument* d = kvDocManagerPtr()->curDocument();
    return d ? d->inputPointManager() : nullptr;
}
} // namespace kvcore
