/// \file Grips through display representations: the base representation has
/// none; the editor's grip protocol asks the representation that the display
/// set of the current view direction assigns to the object's class.
#include "kvcore/KvEdGrips.h"
#include "qeldisplay/QelDbDispRep.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "qeldisplay/QelDispRepManager.h"

Korv::ErrorStatus QelDbDispRep::getGripPoints(const QelDbEntity*, KvArray<KvGePoint3d>&, KvArray<int>&,
                                              KvArray<int>&) const {
    return Korv::eOk;
}
Korv::ErrorStatus QelDbDispRep::moveGripPointsAt(QelDbEntity*, const KvArray<int>&, const KvGeVector3d&) const {
    return Korv::eOk;
}
Korv::ErrorStatus QelDbDispRep::getStretchPoints(const QelDbEntity*, KvArray<KvGePoint3d>&) const { return Korv::eOk; }
Korv::ErrorStatus QelDbDispRep::moveStretchPointsAt(QelDbEntity*, const KvArray<int>&, const KvGeVector3d&) const {
    return Korv::eOk;
}

namespace {

// Runs `fn` with the representation in force for a framework object (opened
// for read); eOk without one, as for an object without grips.
template <class Fn>
Korv::ErrorStatus withRepFor(const KvDbEntity* entity, Fn fn) {
    if (entity == nullptr || !entity->isKindOf(QelDbEntity::desc())) return Korv::eOk;
    // A drag's temporary copy is in no drawing: it is drawn and edited as its source is.
    KvDbDatabase* db = entity->database();
    if (db == nullptr) db = static_cast<const QelDbEntity*>(entity)->dragSourceId().database();
    if (db == nullptr) return Korv::eOk;
    QelDbDispRepSet* set = nullptr;
    const KvDbObjectId setId = QelDispRepManager::displaySetFor(db, QelDispRepManager::currentViewDirection());
    if (kvdbOpenObject(set, setId, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const KvDbObjectId repId = set->dispRepFor(entity->isA());
    set->close();
    QelDbDispRep* rep = nullptr;
    if (kvdbOpenObject(rep, repId, KvDb::kForRead) != Korv::eOk) return Korv::eOk;
    const Korv::ErrorStatus es = fn(rep);
    rep->close();
    return es;
}

QelDbEntity* framework(KvDbEntity* e) { return static_cast<QelDbEntity*>(e); }
const QelDbEntity* framework(const KvDbEntity* e) { return static_cast<const QelDbEntity*>(e); }

struct InstallGripProvider {
    InstallGripProvider() {
        kvgrips::Provider p;
        p.getGripPoints = [](const KvDbEntity* e, KvArray<KvGePoint3d>& points, KvArray<int>& modes,
                             KvArray<int>& ids) {
            return withRepFor(e,
                              [&](QelDbDispRep* rep) { return rep->getGripPoints(framework(e), points, modes, ids); });
        };
        p.moveGripPointsAt = [](KvDbEntity* e, const KvArray<int>& indices, const KvGeVector3d& offset) {
            return withRepFor(e,
                              [&](QelDbDispRep* rep) { return rep->moveGripPointsAt(framework(e), indices, offset); });
        };
        p.getStretchPoints = [](const KvDbEntity* e, KvArray<KvGePoint3d>& points) {
            return withRepFor(e, [&](QelDbDispRep* rep) { return rep->getStretchPoints(framework(e), points); });
        };
        p.moveStretchPointsAt = [](KvDbEntity* e, const KvArray<int>& indices, const KvGeVector3d& offset) {
            return withRepFor(
                e, [&](QelDbDispRep* rep) { return rep->moveStretchPointsAt(framework(e), indices, offset); });
        };
        kvgrips::setProvider(p);
        kvgrips::setDragSourceHook([](KvDbEntity* copy, KvDbObjectId source) {
            if (copy != nullptr && copy->isKindOf(QelDbEntity::desc())) framework(copy)->setDragSourceId(source);
        });
    }
} gInstallGripProvider;

} // namespace
