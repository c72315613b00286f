// The main job's driver of the element sketches (not a product module): adds
// the script command "@sketch TARGET FOLDER" to korvex. TARGET is "h:HANDLE" or
// "class:NAME" (the first such entity of model space); the sketch goes to
// FOLDER\<handle in base 20>.bmp and the command prints the file and status. A sketch
// that could not be drawn writes no picture and fails the script, naming the element.
// The sketch is drawn as the user sees it in a 3D view: the view direction is
// that of a south-east view while the command runs.
#include <string>

#include "ZevaQuantitiesUi/JnUiQuantitiesOutput.h"
#include "korvex/Host.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbSymbolTable.h"
#include "kvrx/KvRxApp.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {

class SketchOutput : public JnUiQuantitiesOutput {
public:
    SketchOutput() : JnUiQuantitiesOutput(CString()) {}
    void writeTemplateOutput(IDispatch*, QzUiTTable*) override {}
};

KvDbObjectId findTarget(KvDbDatabase* db, const std::wstring& target) {
    KvDbObjectId id;
    if (target.rfind(L"h:", 0) == 0) {
        (void)db->getKvDbObjectId(id, false, KvDbHandle(target.substr(2).c_str())); // not found: null
        return id;
    }
    if (target.rfind(L"class:", 0) != 0) return id;
    KvRxClass* cls = kvrxFindKvRxClass(target.substr(6).c_str());
    KvDbBlockTableRecord* ms = nullptr;
    if (cls == nullptr || kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return id;
    for (const KvDbObjectId& e : ms->entityIds()) {
        KvDbObject* o = nullptr;
        if (kvdbOpenObject(o, e, KvDb::kForRead) != Korv::eOk) continue;
        const bool match = o->isKindOf(cls);
        o->close();
        if (match) {
            id = e;
            break;
        }
    }
    ms->close();
    return id;
}

bool sketchCommand(kvhost::Host&, const std::wstring& args, std::wstring& error) {
    const size_t blank = args.find(L' ');
    const std::wstring target = args.substr(0, blank);
    std::wstring folder = blank == std::wstring::npos ? L"" : args.substr(blank + 1);
    while (!folder.empty() && (folder.back() == L' ' || folder.back() == L'\\')) folder.pop_back();
    KvApDocument* doc = kvDocManagerPtr()->curDocument();
    if (doc == nullptr || folder.empty()) {
        error = L"@sketch: usage @sketch h:HANDLE|class:NAME FOLDER, with a drawing open";
        return false;
    }
    const KvDbObjectId id = findTarget(doc->database(), target);
    if (id.isNull()) {
        error = L"@sketch: no entity " + target;
        return false;
    }
    const std::wstring path =
        folder + L"\\" + JnUiQuantitiesOutput::sketchFileName(id.handle().value()).GetString() + L".bmp";
    const KvGeVector3d before = QelDispRepManager::currentViewDirection();
    QelDispRepManager::setCurrentViewDirection(KvGeVector3d(1, -1, 1));
    SketchOutput out;
    const Korv::ErrorStatus status = out.renderSketch(id, CString(path.c_str()), nullptr);
    QelDispRepManager::setCurrentViewDirection(before);
    kvutPrintf(L"\nSketch of h:%ls: %ls (status %d)", id.handle().ascii().c_str(), path.c_str(),
               static_cast<int>(status));
    if (status == Korv::eOk) return true;
    // No picture was written: the script cannot go on as if the sketch were there.
    std::wstring what = L"h:" + std::wstring(id.handle().ascii().c_str());
    KvDbObject* object = nullptr;
    if (kvdbOpenObject(object, id, KvDb::kForRead) == Korv::eOk) {
        what += std::wstring(L" (") + object->isA()->name() + L")";
        object->close();
    }
    error = L"the sketch of " + what + L" could not be drawn" +
            (status == Korv::eModelerFailed ? std::wstring(L": its 3D body could not be made") : std::wstring()) +
            L" (" + korvErrorStatusText(status) + L"); no picture written to " + path;
    return false;
}

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) kvhost::registerScriptCommand(L"sketch", &sketchCommand);
    else if (msg == KvRx::kUnloadAppMsg) kvhost::registerScriptCommand(L"sketch", nullptr);
    return KvRx::kRetOK;
}
