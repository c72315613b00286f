// The framework's grip root class, its grip parts, the registry of grip factories
// and the editor's grip edits.
#include "qelbase/QelGrip.h"

#include <algorithm>
#include <map>

#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/kernel.h"

KV_DEFINE_MEMBERS(QelGrip, KvRxObject)

QelGripDim::QelGripDim(QelGrip* grip, std::shared_ptr<QelGripDimSetValue> deltaHandler,
                       std::shared_ptr<QelGripDimSetValue> valueHandler, double referenceValue,
                       const KvGeVector3d& first, const KvGeVector3d& second, const KvGeVector3d& third, double offset,
                       bool editable)
    : mGrip(grip), mDelta(std::move(deltaHandler)), mValue(std::move(valueHandler)),
      mReference(referenceValue), mDirections{first, second, third}, mOffset(offset), mEditable(editable) {}

QelGrip::QelGrip(QelGripFactory* factory, const KvDbEntity* entity) : mFactory(factory) {
    if (entity != nullptr) mEntity = entity->objectId();
}

Korv::ErrorStatus QelGrip::applyDrag(KvDbEntity*, const KvGeVector3d&) { return Korv::eNotApplicable; }
int QelGrip::trigger(int) { return 0; }
const wchar_t* QelGrip::gripTip() { return L""; }
const QelGripData* QelGrip::gripData() { return nullptr; }

double QelGrip::referenceValue() const { return mHasGrip && mHasBase ? mBase.distanceTo(mGrip) : 0.0; }

Korv::ErrorStatus QelGripFactory::createGrips(KvDbEntity*, int, QelGripSet&) { return Korv::eOk; }
void QelGripFactory::gripClasses(std::vector<KvRxClass*>&) const {}

bool QelGripFactory::isGripClassOn(const KvRxClass* gripClass) const {
    return std::find(mClassesOff.begin(), mClassesOff.end(), gripClass) == mClassesOff.end();
}

void QelGripFactory::setGripClassOn(const KvRxClass* gripClass, bool on) {
    mClassesOff.erase(std::remove(mClassesOff.begin(), mClassesOff.end(), gripClass), mClassesOff.end());
    if (!on) mClassesOff.push_back(gripClass);
}

namespace {
std::unique_ptr<QelGripFactoryRegistry>& gripRegistryHolder() {
    static std::unique_ptr<QelGripFactoryRegistry> holder;
    return holder;
}

bool sameModule(const QelGripFactory& factory, const wchar_t* moduleName) {
    return moduleName != nullptr && _wcsicmp(factory.moduleName(), moduleName) == 0;
}
} // namespace

QelGripFactoryRegistry* QelGripFactoryRegistry::get(bool create) {
    std::unique_ptr<QelGripFactoryRegistry>& holder = gripRegistryHolder();
    if (!holder && create) {
        holder = std::make_unique<QelGripFactoryRegistry>();
        // Grip classes name "QelGrip" as their parent.
        QelGrip::rxInit();
    }
    return holder.get();
}

void QelGripFactoryRegistry::reset() { gripRegistryHolder().reset(); }

Korv::ErrorStatus QelGripFactoryRegistry::registerFactory(QelGripFactory* factory) {
    if (factory == nullptr) return Korv::eBadInput;
    if (factory->moduleName() == nullptr || *factory->moduleName() == L'\0') {
        delete factory;
        return Korv::eBadInput;
    }
    for (const auto& f : mFactories)
        if (f.get() == factory) return Korv::eDuplicateKey;
    mFactories.emplace_back(factory);
    return Korv::eOk;
}

int QelGripFactoryRegistry::removeFactories(const wchar_t* moduleName) {
    const auto before = mFactories.size();
    mFactories.erase(
        std::remove_if(mFactories.begin(), mFactories.end(),
                       [&](const std::unique_ptr<QelGripFactory>& f) { return sameModule(*f, moduleName); }),
        mFactories.end());
    return static_cast<int>(before - mFactories.size());
}

int QelGripFactoryRegistry::factoryCount(const wchar_t* moduleName) const {
    return static_cast<int>(
        std::count_if(mFactories.begin(), mFactories.end(),
                      [&](const std::unique_ptr<QelGripFactory>& f) { return sameModule(*f, moduleName); }));
}

QelGripFactory* QelGripFactoryRegistry::findFactory(const KvRxClass* objectClass) const {
    for (const KvRxClass* c = objectClass; c != nullptr; c = c->myParent())
        for (const auto& f : mFactories)
            if (f->objectClass() == c) return f.get();
    return nullptr;
}

namespace {
const wchar_t* const kGripEditCommand = L"GRIP_STRETCH";

std::map<const KvDbDatabase*, std::vector<KvDbObjectId>>& gripEdits() {
    static std::map<const KvDbDatabase*, std::vector<KvDbObjectId>> edits;
    return edits;
}

// The edit the command runs: set just before it runs, cleared after.
struct PendingGripEdit {
    KvDbObjectId id;
    std::shared_ptr<QelGrip> grip;
    KvGeVector3d vector;
    QelGripDimSetValue* handler = nullptr;
    double value = 0.0;
    Korv::ErrorStatus result = Korv::eOk;
    bool ran = false;
};
PendingGripEdit* gPendingGripEdit = nullptr;

void runPendingGripEdit() {
    PendingGripEdit* edit = gPendingGripEdit;
    if (edit == nullptr) return;
    edit->ran = true;
    const std::vector<KvDbObjectId> ids{edit->id};
    const kvcore::SelectionScope selection(ids);
    const kvcore::GripDragScope dragging;
    KvDbEntity* entity = nullptr;
    edit->result = kvdbOpenObject(entity, edit->id, KvDb::kForWrite);
    if (edit->result != Korv::eOk) return;
    if (KvDbDatabase* db = entity->database()) gripEdits()[db] = ids;
    edit->result = edit->handler != nullptr ? edit->handler->setValue(entity, edit->value)
                                            : edit->grip->applyDrag(entity, edit->vector);
    entity->close();
}

Korv::ErrorStatus runGripEdit(PendingGripEdit& edit) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (!commands.lookupGlobalCmd(kGripEditCommand)) {
        Korv::ErrorStatus es = commands.addCommand(L"QEL_GRIPS", kGripEditCommand, kGripEditCommand,
                                                   KvEd::kModal | KvEd::kUsePickSet, &runPendingGripEdit);
        if (es != Korv::eOk) return es;
    }
    gPendingGripEdit = &edit;
    const Korv::ErrorStatus es = commands.runCommand(kGripEditCommand);
    gPendingGripEdit = nullptr;
    if (es != Korv::eOk) return es;
    return edit.ran ? Korv::eOk : Korv::eKeyAbsent;
}

Korv::ErrorStatus gripAt(KvDbObjectId id, int index, std::shared_ptr<QelGrip>& grip) {
    std::vector<std::shared_ptr<QelGrip>> grips;
    const Korv::ErrorStatus es = qelgrips::listGrips(id, grips);
    if (es != Korv::eOk) return es;
    if (index < 0 || index >= static_cast<int>(grips.size())) return Korv::eInvalidIndex;
    grip = grips[static_cast<size_t>(index)];
    return Korv::eOk;
}
} // namespace

Korv::ErrorStatus qelgrips::listGrips(KvDbObjectId id, std::vector<std::shared_ptr<QelGrip>>& grips) {
    grips.clear();
    KvDbEntity* entity = nullptr;
    Korv::ErrorStatus es = kvdbOpenObject(entity, id, KvDb::kForRead);
    if (es != Korv::eOk) return es;
    QelGripFactoryRegistry* registry = QelGripFactoryRegistry::get(false);
    QelGripFactory* factory = registry != nullptr ? registry->findFactory(entity->isA()) : nullptr;
    QelGripSet set;
    if (factory != nullptr) es = factory->createGrips(entity, 0, set);
    entity->close();
    for (auto& grip : set.grips)
        if (grip != nullptr && grip->isGripUsable()) grips.push_back(grip);
    return es;
}

Korv::ErrorStatus qelgrips::dragGrip(KvDbObjectId id, int index, const KvGeVector3d& v, Korv::ErrorStatus& result) {
    PendingGripEdit edit;
    edit.id = id;
    edit.vector = v;
    Korv::ErrorStatus es = gripAt(id, index, edit.grip);
    if (es != Korv::eOk) return es;
    es = runGripEdit(edit);
    result = edit.result;
    return es;
}

Korv::ErrorStatus qelgrips::typeGripDimension(KvDbObjectId id, int index, double value, bool delta,
                                              Korv::ErrorStatus& result) {
    PendingGripEdit edit;
    edit.id = id;
    edit.value = value;
    Korv::ErrorStatus es = gripAt(id, index, edit.grip);
    if (es != Korv::eOk) return es;
    if (edit.grip->dimensions().empty()) return Korv::eInvalidIndex;
    const QelGripDim& dim = *edit.grip->dimensions().front();
    edit.handler = delta ? dim.deltaHandler() : dim.valueHandler();
    if (edit.handler == nullptr) return Korv::eInvalidIndex;
    edit.handler->inputStarted();
    es = runGripEdit(edit);
    edit.handler->inputEnded();
    result = edit.result;
    return es;
}

Korv::ErrorStatus qelgrips::clickGrip(KvDbObjectId id, int index, int& result) {
    std::shared_ptr<QelGrip> grip;
    const Korv::ErrorStatus es = gripAt(id, index, grip);
    if (es != Korv::eOk) return es;
    result = grip->trigger(0);
    return Korv::eOk;
}

void qel::gripEditedObjects(KvDbDatabase* db, std::vector<KvDbObjectId>& ids) {
    if (db == nullptr) db = kvdbHostApplicationServices()->workingDatabase();
    const auto& edits = gripEdits();
    const auto it = edits.find(db);
    ids = it != edits.end() ? it->second : std::vector<KvDbObjectId>{};
}
