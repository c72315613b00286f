// Test-driver module of the main job for the drawing tools: TOOLSREPORT prints, for the working
// drawing, each hatch of model space with its pattern, angle and scale, the current text style
// with its fixed height, and each text of model space with its height and style; DETACHREPORT
// prints the section detach's detail block, DETAILREPORT the detail detach's block and marker.
#include <string>

#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"

namespace {

std::wstring styleName(const KvDbObjectId& id, double* height = nullptr) {
    KvDbTextStyleTableRecord* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return L"?";
    const wchar_t* name = nullptr;
    std::wstring out = style->getName(name) == Korv::eOk && name ? name : L"?";
    if (height != nullptr) *height = style->textSize();
    style->close();
    return out;
}

void toolsReport() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return;
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbEntity* e = nullptr;
            if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
            if (auto* h = KvDbHatch::cast(e))
                kvutPrintf(L"hatch \"%s\" angle %.14g scale %.6g\n", h->patternName(), h->patternAngle(),
                           h->patternScale());
            else if (auto* t = KvDbText::cast(e); t != nullptr && t->isA() == KvDbText::desc())
                kvutPrintf(L"text \"%s\" height %.6g style \"%s\"\n", t->textStringConst(), t->height(),
                           styleName(t->textStyle()).c_str());
            e->close();
        }
        delete it;
    }
    model->close();
    double height = 0;
    const std::wstring name = styleName(db->textstyle(), &height);
    kvutPrintf(L"text style \"%s\" height %.6g\n", name.c_str(), height);
}

// The block of the last block reference of model space (the one a detach placed) and where it
// stands; false when model space holds none.
bool lastPlacedBlock(KvDbDatabase* db, KvDbObjectId& block, KvGePoint3d& at) {
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return false;
    KvDbBlockTableRecordIterator* it = nullptr;
    if (model->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbEntity* e = nullptr;
            if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
            if (auto* r = KvDbBlockReference::cast(e)) {
                block = r->blockTableRecord();
                at = r->position();
            }
            e->close();
        }
        delete it;
    }
    model->close();
    return !block.isNull();
}

// The block's name and how many of its entities there are (only block references with
// `referencesOnly`); empty when it does not open.
std::wstring placedBlockName(const KvDbObjectId& block, int& count, bool referencesOnly) {
    count = 0;
    KvDbBlockTableRecord* detail = nullptr;
    if (kvdbOpenObject(detail, block, KvDb::kForRead) != Korv::eOk) return std::wstring();
    const wchar_t* name = nullptr;
    const std::wstring out = detail->getName(name) == Korv::eOk && name ? name : L"?";
    KvDbBlockTableRecordIterator* it = nullptr;
    if (detail->newIterator(it) == Korv::eOk) {
        for (; !it->done(); it->step()) {
            KvDbEntity* e = nullptr;
            if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
            count += !referencesOnly || KvDbBlockReference::cast(e) != nullptr ? 1 : 0;
            e->close();
        }
        delete it;
    }
    detail->close();
    return out;
}

// The section detach's detail: the placed block, where it stands and how many group-block
// references it holds.
void detachReport() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId block;
    KvGePoint3d at;
    if (db == nullptr || !lastPlacedBlock(db, block, at)) return;
    int references = 0;
    const std::wstring detailName = placedBlockName(block, references, true);
    if (detailName.empty()) return;
    kvutPrintf(L"detail block \"%s\" at %.6g,%.6g group references %d\n", detailName.c_str(), at.x, at.y, references);
}

// The detail detach's detail: the placed block with its entity count and where it stands, and
// whether model space holds a detail marker, with the vertices of the last one.
void detailReport() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    KvDbObjectId block;
    KvGePoint3d at;
    if (db == nullptr || !lastPlacedBlock(db, block, at)) return;
    int entities = 0;
    const std::wstring detailName = placedBlockName(block, entities, false);
    if (detailName.empty()) return;
    unsigned vertices = 0;
    bool marked = false;
    KvDbBlockTableRecord* model = nullptr;
    if (kvdbOpenObject(model, db->modelSpaceId(), KvDb::kForRead) == Korv::eOk) {
        KvDbBlockTableRecordIterator* it = nullptr;
        if (model->newIterator(it) == Korv::eOk) {
            for (; !it->done(); it->step()) {
                KvDbEntity* e = nullptr;
                if (it->getEntity(e, KvDb::kForRead) != Korv::eOk) continue;
                const KvRxClass* kind = e->isA();
                if (auto* p = KvDbPolyline::cast(e);
                    p != nullptr && kind != nullptr && std::wstring(kind->name()) == L"ZevaDbDetailMarker") {
                    marked = true;
                    vertices = p->numVerts();
                }
                e->close();
            }
            delete it;
        }
        model->close();
    }
    kvutPrintf(L"detail detach block \"%s\" entities %d at %.6g,%.6g marker %s vertices %u\n", detailName.c_str(),
               entities, at.x, at.y, marked ? L"yes" : L"no", vertices);
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    KvEdCommandStack& commands = KvEdCommandStack::instance();
    if (msg == KvRx::kInitAppMsg) {
        if (commands.addCommand(L"KVDEMOTOOLS", L"TOOLSREPORT", L"TOOLSREPORT", KvEd::kModal, &toolsReport) !=
            Korv::eOk)
            return KvRx::kRetError;
        if (commands.addCommand(L"KVDEMOTOOLS", L"DETACHREPORT", L"DETACHREPORT", KvEd::kModal, &detachReport) !=
            Korv::eOk)
            return KvRx::kRetError;
        if (commands.addCommand(L"KVDEMOTOOLS", L"DETAILREPORT", L"DETAILREPORT", KvEd::kModal, &detailReport) !=
            Korv::eOk)
            return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)commands.removeGroup(L"KVDEMOTOOLS");
    }
    return KvRx::kRetOK;
}
