/// \file The light sources of the shadow dialog: the viewport's sun, the light blocks' references
/// and the host's light entities, kept as three name-sorted lists.
#include <cmath>
#include <cwchar>

#include "ZevaBaseUi/QzUiSelectionText.h"
#include "ZevaBaseUi/QzUiStringComboBox.h"
#include "ZevaShadowUi/JnUiShadowDialog.h"
#include "core/ZevaShadowUiModule.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbLight.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvdb/resbuf.h"
#include "qelbase/QelUiSelection.h"

namespace {

const double kDegreesPerRadian = 180.0 / 3.14159265358979323846;

void copyPoint(double out[3], const KvGePoint3d& p) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

// The unit vector from `from` to `to`; a zero vector stays zero.
void copyDirection(double out[3], const KvGePoint3d& from, const KvGePoint3d& to) {
    const KvGeVector3d d = (to - from).normal();
    out[0] = d.x;
    out[1] = d.y;
    out[2] = d.z;
}

bool sunDirectionOf(const KvDbSun& sun, double out[3]) {
    KvGiSkyParameters sky;
    if (sun.skyParameters(sky) != Korv::eOk) return false;
    const KvGeVector3d d = sky.sunDirection().normal();
    out[0] = d.x;
    out[1] = d.y;
    out[2] = d.z;
    return true;
}

// Before the first record whose name compares greater: equal names keep their order of arrival.
void insertSorted(QzArray<JnUiShadowLight>& list, const JnUiShadowLight& light) {
    INT_PTR at = 0;
    while (at < list.GetSize() && std::wcscmp(list[at].name.c_str(), light.name.c_str()) <= 0) ++at;
    list.InsertAt(at, light);
}

// The items of a reference's whole extended-data chain, counted from 1 (the first application
// name); kept until the reader goes.
struct XDataItems {
    resbuf* chain = nullptr;
    std::vector<const resbuf*> items;
    explicit XDataItems(const KvDbObject& object) : chain(object.xData(nullptr)) {
        for (const resbuf* rb = chain; rb != nullptr; rb = rb->rbnext) items.push_back(rb);
    }
    ~XDataItems() { kvutRelRb(chain); }
    XDataItems(const XDataItems&) = delete;
    XDataItems& operator=(const XDataItems&) = delete;
    int count() const { return static_cast<int>(items.size()); }
    std::wstring text(int n) const {
        const resbuf* rb = items[n - 1];
        return kvdbGroupCodeType(rb->restype) == RTSTR && rb->resval.rstring != nullptr ? rb->resval.rstring
                                                                                        : std::wstring();
    }
    KvGePoint3d point(int n) const {
        const resbuf* rb = items[n - 1];
        if (kvdbGroupCodeType(rb->restype) != RT3DPOINT) return KvGePoint3d();
        return KvGePoint3d(rb->resval.rpoint[0], rb->resval.rpoint[1], rb->resval.rpoint[2]);
    }
    double real(int n) const {
        const resbuf* rb = items[n - 1];
        return kvdbGroupCodeType(rb->restype) == RTREAL ? rb->resval.rreal : 0.0;
    }
};

} // namespace

QzArray<JnUiShadowLight>& JnUiShadowDialog::lightsOf(int kind) {
    return kind == 1 ? pointLights : kind == 2 ? spotLights : distantLights;
}

void JnUiShadowDialog::collectLights() {
    sunState = -1;
    KvDbViewportTableRecord* viewport = nullptr;
    KvDbObjectId sunId;
    if (kvdbOpenObject(viewport, kvedActiveViewportId(), KvDb::kForRead) == Korv::eOk) {
        sunId = viewport->sunId();
        viewport->close();
    }
    KvDbSun* sun = nullptr;
    if (!sunId.isNull() && kvdbOpenObject(sun, sunId, KvDb::kForRead) == Korv::eOk) {
        if (sunDirectionOf(*sun, sunDirection)) sunState = 1;
        sun->close();
    }
    if (sunState < 0) {
        // No usable sun in the viewport: a sun of a fixed autumn afternoon.
        KvDbSun fallback;
        KvDbDate date;
        date.setDate(9, 21, 2007);
        date.setTime(15, 0, 0, 0);
        if (fallback.setDateTime(date) == Korv::eOk && sunDirectionOf(fallback, sunDirection)) sunState = 1;
    }

    distantLights.RemoveAll();
    pointLights.RemoveAll();
    spotLights.RemoveAll();
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbBlockTable* table = nullptr;
    if (db == nullptr || db->getBlockTable(table, KvDb::kForRead) != Korv::eOk) return;

    const wchar_t* const blocks[3] = {kDistantBlock, kPointBlock, kSpotBlock};
    for (int kind = 0; kind < 3; ++kind) {
        KvDbBlockTableRecord* block = nullptr;
        if (table->getAt(blocks[kind], block, KvDb::kForRead) != Korv::eOk) continue;
        KvDbObjectIdArray refs;
        if (block->getBlockReferenceIds(refs) == Korv::eOk) {
            for (const KvDbObjectId& id : refs) {
                KvDbBlockReference* ref = nullptr;
                if (kvdbOpenObject(ref, id, KvDb::kForRead) != Korv::eOk) continue;
                const XDataItems xdata(*ref);
                const KvGePoint3d at = ref->position();
                ref->close();
                if (xdata.count() < (kind == 1 ? 4 : 5)) continue;
                JnUiShadowLight light;
                light.name = xdata.text(4);
                if (kind == 0) {
                    copyDirection(light.location, xdata.point(5), at);
                } else {
                    copyPoint(light.location, at);
                }
                if (kind == 2) {
                    copyPoint(light.target, xdata.point(5));
                    light.coneAngle = xdata.count() < 11 ? 45.0 : 2.0 * xdata.real(11);
                }
                insertSorted(lightsOf(kind), light);
            }
        }
        block->close();
    }

    if (kvdbSceneEnablerLoaded()) {
        KvDbSymbolTableIterator* it = nullptr;
        if (table->newIterator(it) == Korv::eOk) {
            for (; !it->done(); it->step()) {
                KvDbObjectId blockId;
                KvDbBlockTableRecord* block = nullptr;
                if (it->getRecordId(blockId) != Korv::eOk ||
                    kvdbOpenObject(block, blockId, KvDb::kForRead) != Korv::eOk)
                    continue;
                for (const KvDbObjectId& id : block->entityIds()) {
                    KvDbLight* host = nullptr;
                    if (kvdbOpenObject(host, id, KvDb::kForRead) != Korv::eOk) continue;
                    const int type = host->lightType();
                    if (type >= 1 && type <= 3) {
                        JnUiShadowLight light;
                        light.name = host->name();
                        if (type == 1) {
                            copyDirection(light.location, host->targetLocation(), host->position());
                        } else {
                            copyPoint(light.location, host->position());
                        }
                        if (type == 3) {
                            copyPoint(light.target, host->targetLocation());
                            light.coneAngle = host->falloffAngle() * kDegreesPerRadian;
                        }
                        insertSorted(lightsOf(type - 1), light);
                    }
                    host->close();
                }
                block->close();
            }
            delete it;
        }
    }
    table->close();
}

namespace {

// What a picked object does for the light kind shown.
enum class Picked { kAgain, kDone };

// The name of the block a reference shows; empty when its record does not open.
std::wstring blockNameOf(const KvDbBlockReference& ref) {
    std::wstring name;
    KvDbBlockTableRecord* block = nullptr;
    if (kvdbOpenObject(block, ref.blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
        // An open record has a name.
        (void)block->getName(name);
        block->close();
    }
    return name;
}

} // namespace

void JnUiShadowDialog::pickLight() {
    auto* list = dynamic_cast<QzUiStringComboBox*>(getProperty(kLightList));
    if (list == nullptr) return;
    const int kind = styleData->lightKind >= 0 && styleData->lightKind <= 2 ? styleData->lightKind : 0;
    const wchar_t* const blocks[3] = {kDistantBlock, kPointBlock, kSpotBlock};
    const CString prompt = zeva::shadowui::text(1004u + static_cast<unsigned>(kind));
    const CString wrongKind = zeva::shadowui::text(1007u + static_cast<unsigned>(kind));
    const std::vector<KvRxClass*> classes = {KvDbBlockReference::desc(), KvDbLight::desc()};

    displayDialog(false);
    // The entry to select; -1 while none was found.
    int chosen = -1;
    for (bool asking = true; asking;) {
        KvDbObjectId id;
        const QzUiSelectionText::InForce selectionTexts;
        if (qel::selectEntity(prompt.GetString(), classes, id) != qel::kSelectDone) break;
        Picked picked = Picked::kAgain;
        KvDbBlockReference* ref = nullptr;
        KvDbLight* light = nullptr;
        if (kvdbOpenObject(ref, id, KvDb::kForRead) == Korv::eOk) {
            // The light blocks' names are compared exactly: "Direct" is no distant light.
            if (blockNameOf(*ref) == blocks[kind]) {
                picked = Picked::kDone;
                const XDataItems xdata(*ref);
                if (xdata.count() >= 4) chosen = list->FindString(-1, xdata.text(4).c_str());
            } else {
                kvutPrintf(L"\n%s", wrongKind.GetString());
            }
            ref->close();
        } else if (kvdbOpenObject(light, id, KvDb::kForRead) == Korv::eOk) {
            if (light->lightType() == kind + 1) {
                picked = Picked::kDone;
                // A block light of the same name comes first in the list: the entry after the
                // first hit that begins with the name, the first hit again when it is the only one.
                const std::wstring name = light->name();
                const int first = list->FindString(-1, name.c_str());
                const int second = first >= 0 ? list->FindString(first, name.c_str()) : -1;
                chosen = second >= 0 ? second : first;
            } else {
                kvutPrintf(L"\n%s", wrongKind.GetString());
            }
            light->close();
        }
        asking = picked == Picked::kAgain;
    }
    if (chosen >= 0) {
        list->SetCurSel(chosen);
        onLightChanged();
    }
    displayDialog(true);
}
