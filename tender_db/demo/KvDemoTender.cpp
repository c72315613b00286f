// Sample commands of the main job's tender step:
//   TENDERINFO     the module's classes and the service found through its settings class;
//   TENDERSTYLE    a material style with a catalogue tree in the working drawing;
//   TENDERTREE     the catalogue trees of every material style of the drawing;
//   TENDERLEGACY   files the drawing's styles under the legacy class names (as an earlier
//                  release did) into C:\out\tender-legacy.dwg;
//   TENDERCLASSES  the classes of the style and selection records of the drawing;
//   TENDERFETCH    positions picked in the Heinze BauOffice program, merged into the
//                  style "Beispiel" (the DBD catalogue is asked when it is installed).
#include <chrono>
#include <string>
#include <thread>

#include "ZevaBaseDb/ZevaIfGaebExport.h"
#include "ZevaGaebExportDb/JnDbExtCatalogHBO.h"
#include "ZevaGaebExportDb/JnDbExtCatalogsManager.h"
#include "ZevaGaebExportDb/ZevaDbExtMatSelection.h"
#include "ZevaGaebExportDb/ZevaDbExtMaterialStyle.h"
#include "ZevaGaebExportDb/ZevaDbVarsGaebExport.h"
#include "ZevaGaebExportDb/ZevaDictExtMaterialStyle.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdCommandStack.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvrx/KvRxApp.h"
#include "kvrx/KvRxObject.h"
#include "msxml/msxml6.h"

namespace {

KvDbDatabase* drawing() {
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) kvutPrintf(L"No drawing.\n");
    return db;
}

JnDbExtCatalogDataGroup position(const wchar_t* name, const wchar_t* code, double price, const wchar_t* unit) {
    JnDbExtCatalogDataGroup p;
    p.setType(JnDbExtCatalogDataGroup::kPosition);
    p.setCatalogType(JnDbExtCatalogData::kHBO);
    p.setState(JnDbExtCatalogData::kOwn);
    p.setName(name);
    p.setCode(code);
    p.setUICode(code);
    p.setInternalCode(code);
    p.setPrice(price);
    p.setCurrency(L"EUR");
    p.setQuantityUnit(unit);
    return p;
}

JnDbExtCatalogDataGroup group(const wchar_t* name) {
    JnDbExtCatalogDataGroup g;
    g.setType(JnDbExtCatalogDataGroup::kGroup);
    g.setCatalogType(JnDbExtCatalogData::kHBO);
    g.setName(name);
    return g;
}

void printEntry(const JnDbExtCatalogDataGroup& entry, int depth) {
    const std::wstring indent(static_cast<size_t>(depth) * 2, L' ');
    if (entry.getType() == JnDbExtCatalogDataGroup::kPosition) {
        kvutPrintf(L"%sposition \"%s\" code %s, %.2f %s per %s, state %d\n", indent.c_str(),
                   entry.getName().GetString(), entry.getCode().GetString(), entry.getPrice(),
                   entry.getCurrency().GetString(), entry.getQuantityUnit().GetString(), entry.getState());
        return;
    }
    kvutPrintf(L"%sgroup \"%s\"\n", indent.c_str(), entry.getName().GetString());
    for (const auto& child : entry.getChilds()) printEntry(child, depth + 1);
}

void printStyles(KvDbDatabase* db) {
    for (int type = 0; type <= 2; ++type) {
        ZevaDictExtMaterialStyle dict(db, type);
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) != Korv::eOk) continue;
        for (size_t i = 0; i < names.size(); ++i) {
            ZevaDbExtMaterialStyle* style = nullptr;
            if (ZevaDbExtMaterialStyle::open(style, ids[static_cast<int>(i)], KvDb::kForRead) != Korv::eOk) continue;
            const JnDbExtCatalogDataGroup& root = style->getStyleData().getRoot();
            kvutPrintf(L"style \"%s\" in %s (%s), %d entr%s\n", names[i].c_str(),
                       ZevaDictExtMaterialStyle::dictionaryName(type),
                       JnDbExtCatalogsManager::getExtCatalogName(type, false),
                       static_cast<int>(root.getChilds().GetSize()), root.getChilds().GetSize() == 1 ? L"y" : L"ies");
            for (const auto& child : root.getChilds()) printEntry(child, 1);
            style->close();
        }
    }
}

void tenderInfo() {
    kvutPrintf(L"ZevaGaebExportDb: %s\n", kvrxFindKvRxClass(L"ZevaDbAppGaebExport") ? L"loaded" : L"not loaded");
    for (const wchar_t* name : {L"ZevaDbVarsGaebExport", L"ZevaDbExtMaterialStyle", L"ZevaDbExtMatSelection",
                                L"ZevaDictExtMaterialStyle", L"ZevaDictExtMatSelection", L"ZevaDbGaeReactor",
                                L"ZevaIfGaebExport", L"KEMU_JnDbExtMaterialStyle", L"KEMU_JnDbExtMatSelection"}) {
        KvRxClass* cls = kvrxFindKvRxClass(name);
        if (cls == nullptr) {
            kvutPrintf(L"  class %s: missing\n", name);
        } else if (*cls->dxfName() != L'\0') {
            kvutPrintf(L"  class %s (%s), DXF %s, version %d, proxy flags %d\n", name, cls->parentName(),
                       cls->dxfName(), cls->dwgVersion(), cls->proxyFlags());
        } else {
            kvutPrintf(L"  class %s (%s)\n", name, cls->parentName());
        }
    }
    ZevaIfGaebExport* service = zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport");
    kvutPrintf(L"  service through ZevaDbVarsGaebExport: %s\n", service ? L"found" : L"none");
}

void tenderStyle() {
    KvDbDatabase* db = drawing();
    if (db == nullptr) return;
    JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
    (void)catalogs.setExtCatalog(JnDbExtCatalogData::kHBO);
    ZevaIfGaebExport* service = zevaQueryService<ZevaIfGaebExport>(L"ZevaDbVarsGaebExport");
    QelDict* styles = service ? service->createDictStyle(ZevaDictExtMaterialStyle::desc(), db) : nullptr;
    if (styles == nullptr) {
        kvutPrintf(L"TENDERSTYLE: no style dictionary.\n");
        return;
    }
    auto* style = new ZevaDbExtMaterialStyle;
    JnDbExtMaterialStyleData& data = style->styleData();
    data.setName(L"Beispiel");
    data.setCatalogType(JnDbExtCatalogData::kHBO);
    JnDbExtCatalogDataGroup shell = group(L"Rohbau");
    shell.getChilds().Add(position(L"Erdaushub", L"01.10", 18.5, L"m3"));
    shell.getChilds().Add(position(L"Streifenfundament", L"01.20", 142.0, L"m3"));
    JnDbExtCatalogDataGroup walls = group(L"Mauern");
    walls.getChilds().Add(position(L"Kalksandstein 17,5 cm", L"02.10", 61.0, L"m2"));
    shell.getChilds().Add(walls);
    data.getRoot().getChilds().Add(shell);
    data.getRoot().computeWPSource(L" (Beispiel)");
    KvDbObjectId id;
    const Korv::ErrorStatus es = styles->addNewRecord(L"Beispiel", style, id);
    if (es != Korv::eOk) {
        delete style;
        kvutPrintf(L"TENDERSTYLE: the style could not be filed (%d).\n", static_cast<int>(es));
    }
    delete styles;
    printStyles(db);
}

void tenderTree() {
    if (KvDbDatabase* db = drawing()) printStyles(db);
}

// A record as an earlier release filed it: the current data under a legacy class.
template <class Base>
class Legacy : public Base {
public:
    explicit Legacy(KvRxClass* cls) : mClass(cls) {}
    KvRxClass* isA() const override { return mClass; }

private:
    KvRxClass* mClass;
};

void tenderLegacy() {
    KvDbDatabase* db = drawing();
    if (db == nullptr) return;
    KvDbDatabase old;
    int count = 0;
    for (int type = 0; type <= 2; ++type) {
        ZevaDictExtMaterialStyle dict(db, type), target(&old, type);
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) != Korv::eOk) continue;
        KvDbObjectId dictId;
        if (target.dictionaryId(dictId, true) != Korv::eOk) continue;
        for (size_t i = 0; i < names.size(); ++i) {
            ZevaDbExtMaterialStyle* style = nullptr;
            if (ZevaDbExtMaterialStyle::open(style, ids[static_cast<int>(i)], KvDb::kForRead) != Korv::eOk) continue;
            auto* copy = new Legacy<ZevaDbExtMaterialStyle>(kvrxFindKvRxClass(L"KEMU_JnDbExtMaterialStyle"));
            (void)copy->copyFrom(style);
            style->close();
            KvDbDictionary* raw = nullptr;
            KvDbObjectId added;
            if (kvdbOpenObject(raw, dictId, KvDb::kForWrite) == Korv::eOk &&
                raw->setAt(names[i].c_str(), copy, added) == Korv::eOk) {
                copy->close();
                ++count;
            } else {
                delete copy;
            }
            if (raw) raw->close();
        }
    }
    ZevaDictExtMatSelection selections(&old);
    KvDbObjectId selectionDict;
    if (selections.dictionaryId(selectionDict, true) == Korv::eOk) {
        auto* selection = new Legacy<ZevaDbExtMatSelection>(kvrxFindKvRxClass(L"KEMU_JnDbExtMatSelection"));
        JnDbExtMatSelectionData data;
        JnDbSelectionDataString layer;
        layer.setName(L"Beispiel");
        data.getObjectSelection().getLayerArray().stringArray.Add(layer);
        selection->setData(data);
        KvDbDictionary* raw = nullptr;
        KvDbObjectId added;
        if (kvdbOpenObject(raw, selectionDict, KvDb::kForWrite) == Korv::eOk &&
            raw->setAt(L"Auswahl", selection, added) == Korv::eOk) {
            selection->close();
            ++count;
        } else {
            delete selection;
        }
        if (raw) raw->close();
    }
    const Korv::ErrorStatus es = old.saveAs(L"C:\\out\\tender-legacy.dwg");
    kvutPrintf(L"TENDERLEGACY: %d record(s) filed under the legacy class names in C:\\out\\tender-legacy.dwg (%s)\n",
               count, es == Korv::eOk ? L"saved" : L"not saved");
}

void tenderClasses() {
    KvDbDatabase* db = drawing();
    if (db == nullptr) return;
    auto list = [&](QelDict& dict) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) != Korv::eOk) return;
        for (size_t i = 0; i < names.size(); ++i) {
            KvDbObject* object = nullptr;
            if (kvdbOpenObject(object, ids[static_cast<int>(i)], KvDb::kForRead) != Korv::eOk) continue;
            kvutPrintf(L"  %s \"%s\": %s\n", dict.key().c_str(), names[i].c_str(), object->isA()->name());
            object->close();
        }
    };
    for (int type = 0; type <= 2; ++type) {
        ZevaDictExtMaterialStyle dict(db, type);
        list(dict);
    }
    ZevaDictExtMatSelection selections(db);
    list(selections);
}

// Whether the program answers on the local machine (it comes up on its own after the start).
bool answers() {
    IServerXMLHTTPRequest* request = nullptr;
    if (FAILED(CoCreateInstance(CLSID_ServerXMLHTTP60, nullptr, CLSCTX_INPROC_SERVER, IID_IServerXMLHTTPRequest,
                                reinterpret_cast<void**>(&request))))
        return false;
    request->setTimeouts(1000, 1000, 1000, 1000);
    VARIANT async, none, body;
    VariantInit(&async);
    async.vt = VT_BOOL;
    async.boolVal = VARIANT_FALSE;
    VariantInit(&none);
    VariantInit(&body);
    body.vt = VT_BSTR;
    body.bstrVal = SysAllocString(JnDbExtCatalogHBO::requestDocument(JnDbExtCatalogHBO::kProbe).c_str());
    BSTR method = SysAllocString(L"POST"), url = SysAllocString(L"http://localhost:50001/xmlrpc");
    const bool ok = SUCCEEDED(request->open(method, url, async, none, none)) && SUCCEEDED(request->send(body));
    SysFreeString(method);
    SysFreeString(url);
    VariantClear(&body);
    request->Release();
    return ok;
}

void tenderFetch() {
    KvDbDatabase* db = drawing();
    if (db == nullptr) return;
    JnDbExtCatalogsManager& catalogs = JnDbExtCatalogsManager::instance();
    // The DBD catalogue is asked only where its library and the proxy server are installed.
    JnDbExtCatalog* dbd =
        catalogs.setExtCatalog(JnDbExtCatalogData::kDBD) == Korv::eOk ? catalogs.getCurrentExtCatalog() : nullptr;
    if (dbd != nullptr && dbd->isCatalogInstalled()) {
        JnDbExtCatalogDataGroup part;
        kvutPrintf(L"DBD catalogue: openClient %d\n", static_cast<int>(dbd->openClient(part)));
        for (const auto& child : part.getChilds()) printEntry(child, 1);
        (void)dbd->endSession();
    } else {
        kvutPrintf(L"DBD catalogue: not installed on this machine\n");
    }
    (void)catalogs.setExtCatalog(JnDbExtCatalogData::kHBO);
    JnDbExtCatalog* hbo = catalogs.getCurrentExtCatalog();
    if (hbo == nullptr) {
        kvutPrintf(L"TENDERFETCH: no connector.\n");
        return;
    }
    kvutPrintf(L"Heinze BauOffice installed: %s\n", hbo->isCatalogInstalled() ? L"yes" : L"no");
    (void)hbo->startSession();
    for (int i = 0; i < 100 && !answers(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    JnDbExtCatalogDataGroup fetched;
    const Korv::ErrorStatus es = hbo->openClient(fetched);
    kvutPrintf(L"openClient: %d\n", static_cast<int>(es));
    ZevaDictExtMaterialStyle dict(db, JnDbExtCatalogData::kHBO);
    ZevaDbExtMaterialStyle* style = nullptr;
    if (es == Korv::eOk && ZevaDbExtMaterialStyle::open(style, dict.getAt(L"Beispiel"), KvDb::kForWrite) == Korv::eOk) {
        JnDbExtCatalogDataGroup& root = style->styleData().getRoot();
        const Korv::ErrorStatus merged = root.addMaterialsFromExternalCatalog(fetched);
        root.computeWPSource(L" (Beispiel)");
        kvutPrintf(L"merged into \"Beispiel\": %d\n", static_cast<int>(merged));
        style->close();
    }
    (void)hbo->endSession();
    printStyles(db);
}

struct Command {
    const wchar_t* name;
    void (*run)();
};
const Command kCommands[] = {{L"TENDERINFO", &tenderInfo},       {L"TENDERSTYLE", &tenderStyle},
                             {L"TENDERTREE", &tenderTree},       {L"TENDERLEGACY", &tenderLegacy},
                             {L"TENDERCLASSES", &tenderClasses}, {L"TENDERFETCH", &tenderFetch}};

} // namespace

extern "C" KV_EXPORT KvRx::AppRetCode kvrxEntryPoint(KvRx::AppMsgCode msg, void*) {
    if (msg == KvRx::kInitAppMsg) {
        for (const Command& c : kCommands)
            if (KvEdCommandStack::instance().addCommand(L"KVDEMOTENDER", c.name, c.name, KvEd::kModal, c.run) !=
                Korv::eOk)
                return KvRx::kRetError;
    } else if (msg == KvRx::kUnloadAppMsg) {
        (void)KvEdCommandStack::instance().removeGroup(L"KVDEMOTENDER");
    }
    return KvRx::kRetOK;
}
