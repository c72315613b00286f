// Plotting test and hatch output of one display component.
#include "ZevaComponentDrawing.h"

#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispComp.h"
#include "qeldisplay/QelDispStream.h"

namespace zq {
namespace {
bool layerLocked(const KvDbObjectId& layer) {
    KvDbLayerTableRecord* record = nullptr;
    if (layer.isNull() || kvdbOpenObject(record, layer, KvDb::kForRead) != Korv::eOk) return false;
    const bool locked = record->isLocked();
    record->close();
    return locked;
}
} // namespace

bool isComponentPlottable(const QelStreamKorv* stream, const QelDispComp* component, const KvDbEntity* entity) {
    if (stream == nullptr || component == nullptr || !stream->isPlotting()) return true;
    KvDbObjectId layer = component->layerId();
    if (layer.isNull() && entity != nullptr) layer = entity->layerId();
    KvDbLayerTableRecord* record = nullptr;
    if (kvdbOpenObject(record, layer, KvDb::kForRead) != Korv::eOk) return true;
    const bool plotted = record->isPlottable();
    record->close();
    return plotted;
}

void streamComponentHatch(QelStreamKorv* stream, const QelGeProfile& outline, const QelDispCompHatch& hatch) {
    stream->pushLayer(hatch.layerId());
    stream->pushColor(hatch.colorIndex());
    stream->pushDispComp(&hatch);
    if (!layerLocked(hatch.layerId())) qeldisplay::streamHatch(stream, outline, hatch);
    stream->popDispComp();
    stream->popColor();
    stream->popLayer();
}
bool isExactly(const QelStreamKorv* stream, const wchar_t* className) {
    const KvRxClass* cls = kvrxFindKvRxClass(className);
    return cls != nullptr && stream->isA() == cls;
}

} // namespace zq
