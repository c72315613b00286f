// Layout viewports and the named layer states of a drawing.
#include <memory>

#include "KvDbImp.h"
#include "kvdb/KvDbLayerStateManager.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/KvDbViewport.h"

KV_DEFINE_MEMBERS_CREATABLE(KvDbViewport, KvDbEntity, 0, 0, 0, L"VIEWPORT", nullptr)

namespace kvdbi {
void initViewportClasses() { KvDbViewport::rxInit(); }
} // namespace kvdbi

// ---- layout viewports ----------------------------------------------------------------------
KvDbViewport::KvDbViewport() = default;
KvDbViewport::~KvDbViewport() = default;

Korv::ErrorStatus KvDbViewport::setNumber(int number) {
    if (number < 1) return Korv::eBadInput;
    KV_SET(mNumber, number);
}

Korv::ErrorStatus KvDbViewport::freezeLayersInViewport(const KvDbObjectIdArray& layers) {
    assertWriteEnabled();
    for (int i = 0; i < layers.length(); ++i)
        if (!layers[i].isNull() && mFrozen.find(layers[i]) < 0) mFrozen.append(layers[i]);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbViewport::thawLayersInViewport(const KvDbObjectIdArray& layers) {
    assertWriteEnabled();
    for (int i = 0; i < layers.length(); ++i) (void)mFrozen.remove(layers[i]);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbViewport::thawAllLayersInViewport() {
    assertWriteEnabled();
    mFrozen.removeAll();
    return Korv::eOk;
}

bool KvDbViewport::isLayerFrozenInViewport(const KvDbObjectId& layer) const {
    assertReadEnabled();
    return !layer.isNull() && mFrozen.find(layer) >= 0;
}

Korv::ErrorStatus KvDbViewport::getFrozenLayerList(KvDbObjectIdArray& layers) const {
    assertReadEnabled();
    layers = mFrozen;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbViewport::dwgOutFields(KvDbDwgFiler* f) const {
    if (Korv::ErrorStatus es = KvDbEntity::dwgOutFields(f); es != Korv::eOk) return es;
    f->writeInt16(static_cast<Korv::Int16>(mNumber));
    f->writeInt32(mFrozen.length());
    for (int i = 0; i < mFrozen.length(); ++i) f->writeSoftPointerId(KvDbSoftPointerId(mFrozen[i]));
    return f->filerStatus();
}

Korv::ErrorStatus KvDbViewport::dwgInFields(KvDbDwgFiler* f) {
    if (Korv::ErrorStatus es = KvDbEntity::dwgInFields(f); es != Korv::eOk) return es;
    Korv::Int16 number = 0;
    Korv::Int32 count = 0;
    f->readInt16(&number);
    f->readInt32(&count);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (number < 1 || count < 0) return Korv::eBadInput;
    KvDbObjectIdArray frozen;
    for (Korv::Int32 i = 0; i < count; ++i) {
        KvDbSoftPointerId id;
        f->readSoftPointerId(&id);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        if (!id.isNull()) frozen.append(id);
    }
    mNumber = number;
    mFrozen = frozen;
    return Korv::eOk;
}

// ---- layer states --------------------------------------------------------------------------
namespace {
template <class F>
Korv::ErrorStatus forEachLayer(KvDbDatabase* db, KvDb::OpenMode mode, F f) {
    if (db == nullptr) return Korv::eBadInput;
    KvDbLayerTable* table = nullptr;
    if (Korv::ErrorStatus es = db->getLayerTable(table, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbSymbolTableIterator* raw = nullptr;
    Korv::ErrorStatus es = table->newIterator(raw);
    std::unique_ptr<KvDbSymbolTableIterator> it(raw);
    if (es == Korv::eOk)
        for (; !it->done(); it->step()) {
            KvDbSymbolTableRecord* record = nullptr;
            if (it->getRecord(record, mode) != Korv::eOk) continue;
            if (auto* layer = KvDbLayerTableRecord::cast(record)) f(layer);
            record->close();
        }
    table->close();
    return es;
}
} // namespace

Korv::ErrorStatus KvDbLayerStateManager::saveLayerState(const wchar_t* name, int mask, const KvDbObjectId&) {
    if (name == nullptr || *name == 0) return Korv::eBadInput;
    State state;
    state.mask = mask;
    const Korv::ErrorStatus es = forEachLayer(mDb, KvDb::kForRead, [&state](KvDbLayerTableRecord* layer) {
        Saved s;
        s.layer = layer->objectId();
        s.off = layer->isOff();
        s.frozen = layer->isFrozen();
        s.locked = layer->isLocked();
        s.plottable = layer->isPlottable();
        s.colorIndex = layer->colorIndex();
        s.lineWeight = layer->lineWeight();
        s.linetype = layer->linetypeObjectId();
        state.layers.push_back(s);
    });
    if (es != Korv::eOk) return es;
    mStates[name] = std::move(state);
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLayerStateManager::restoreLayerState(const wchar_t* name, const KvDbObjectId&) {
    const auto found = mStates.find(name != nullptr ? name : L"");
    if (found == mStates.end()) return Korv::eNothingThere;
    const State& state = found->second;
    for (const Saved& s : state.layers) {
        KvDbLayerTableRecord* layer = nullptr;
        if (kvdbOpenObject(layer, s.layer, KvDb::kForWrite) != Korv::eOk) continue;
        if (state.mask & kOn) layer->setIsOff(s.off);
        // The current layer cannot be frozen: it keeps its frozen state then.
        if (state.mask & kFrozen) (void)layer->setIsFrozen(s.frozen);
        if (state.mask & kLocked) layer->setIsLocked(s.locked);
        if (state.mask & kPlot) (void)layer->setIsPlottable(s.plottable);
        if (state.mask & kColor) layer->setColorIndex(s.colorIndex);
        if (state.mask & kLineWeight) (void)layer->setLineWeight(s.lineWeight);
        if ((state.mask & kLineType) && !s.linetype.isNull()) layer->setLinetypeObjectId(s.linetype);
        layer->close();
    }
    ++mRestores;
    return Korv::eOk;
}

Korv::ErrorStatus KvDbLayerStateManager::deleteLayerState(const wchar_t* name) {
    return mStates.erase(name != nullptr ? name : L"") != 0 ? Korv::eOk : Korv::eNothingThere;
}

bool KvDbLayerStateManager::hasLayerState(const wchar_t* name) const {
    return mStates.count(name != nullptr ? name : L"") != 0;
}

// ---- the drawing's parts -------------------------------------------------------------------
KvDbLayerStateManager* KvDbDatabase::getLayerStateManager() {
    if (!mImp->layerStates) mImp->layerStates = std::make_unique<KvDbLayerStateManager>(this);
    return mImp->layerStates.get();
}

KvDbObjectId KvDbDatabase::currentViewportId() const { return mImp->currentViewport; }
void KvDbDatabase::setCurrentViewportId(const KvDbObjectId& id) { mImp->currentViewport = id; }
