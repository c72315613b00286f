// The layer standard entry: the layer a layer key stands for in the drawing's
// layer key style, and the copy of the system's standard keys into a style.
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "WorkingDrawing.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbLayerKeyStyle.h"
#include "qelbase/QelDbVarsDwgSetup.h"
#include "qelbase/QelDict.h"

namespace {

using zevadb::workingDb;

QelDict keyStyles(KvDbDatabase* db) {
    return QelDict(QelDbLayerKeyStyle::dictionaryName(), QelDbLayerKeyStyle::desc(), db);
}

bool generalBool(const wchar_t* name) {
    QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
    bool value = false;
    reg.getBool(name, value, L"0");
    return value;
}

void removeAll(std::wstring& text, const std::wstring& piece) {
    for (size_t at; (at = text.find(piece)) != std::wstring::npos;) text.erase(at, piece.size());
}

} // namespace

QzDbLayerName::QzDbLayerName(const wchar_t* text, bool keepHashes, bool byKey) {
    KvDbDatabase* db = workingDb();
    if (db) {
        KvDbLayerTableRecord* current = nullptr;
        if (kvdbOpenObject(current, db->clayer(), KvDb::kForRead) == Korv::eOk) {
            mLayerName = current->name();
            current->close();
        }
    }
    (byKey ? mLayerKey : mLayerName) = text ? text : L"";
    if (!db) return;
    // Every drawing has the framework's setup; a drawing that never needed it gets it now.
    QelDbVarsDwgSetup* setup = nullptr;
    if (QelDbVarsDwgSetup::open(db, setup, KvDb::kForRead, true) != Korv::eOk) return;
    std::wstring styleName = setup->layerKeyStyleName();
    setup->close();
    QelDict dict = keyStyles(db);
    if (!dict.isUsable()) return;
    QzDbLayerManager_& manager = QzDbLayerManager_::instance();
    if (manager.useStandardStyle()) {
        QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
        bool import = false;
        reg.getBool(L"Layer ImportQZStyle", import, L"0");
        CString standard;
        if (import && manager.useSystemLayerKeyStyle() && reg.getString(L"Layer standard", standard) &&
            !standard.IsEmpty()) {
            styleName = standard.GetString();
            if (!dict.has(styleName.c_str())) return;
        }
    }
    if (styleName.empty()) return;
    KvDbObjectId styleId = dict.getAt(styleName.c_str());
    if (styleId.isNull()) {
        std::vector<std::wstring> names;
        KvDbObjectIdArray ids;
        if (dict.getNameList(names, ids) != Korv::eOk || ids.length() == 0) return;
        styleId = ids[0];
    }
    QelDbLayerKeyStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return;
    auto find = [&]() -> const QelLayerKey* {
        if (byKey) return style->getKey(mLayerKey.c_str());
        for (int i = 0; i < style->numKeys(); ++i)
            if (style->keyAt(i)->layerName() == mLayerName) return style->keyAt(i);
        return nullptr;
    };
    const QelLayerKey* key = find();
    if (!key && generalBool(L"Layer ImportQZStyle") && generalBool(L"Layer ImportQZKeysToDefStyle")) {
        if (importQZKeys(style)) key = find();
    }
    if (key) {
        mFound = true;
        mLayerKey = key->name();
        mLayerName = key->layerName();
        mDescription = key->description();
        mColor = key->color().colorIndex();
        mLinetype = key->linetype();
        mLineweight = key->lineweight();
        mPlotstyle = key->plotStyle();
        mPlottable = key->plottable();
        if (!keepHashes) {
            removeAll(mLayerName, L"#");
            mLayerName.erase(0, mLayerName.find_first_not_of(L'-') == std::wstring::npos
                                    ? mLayerName.size()
                                    : mLayerName.find_first_not_of(L'-'));
        }
    }
    style->close();
}

QzDbLayerName::~QzDbLayerName() = default;

bool QzDbLayerName::importQZKeys(QelDbLayerKeyStyle* target) {
    if (!target) return false;
    QelDict dict = keyStyles(workingDb());
    if (!dict.isUsable()) return false;
    QzRegistry_ reg(L"General", KvDb::kForWrite, CString(), false);
    CString standard;
    if (!reg.getString(L"Layer standard", standard) || standard.IsEmpty()) {
        standard = QzDbLayerManager_::instance().getLayerStandardName().c_str();
        if (standard.IsEmpty()) standard = L"AIA(256)";
        reg.setString(L"Layer standard", standard.GetString());
    }
    KvDbObjectId sourceId = dict.getAt(standard.GetString());
    QelDbLayerKeyStyle* source = nullptr;
    if (sourceId.isNull() || kvdbOpenObject(source, sourceId, KvDb::kForRead) != Korv::eOk) return false;
    bool upgraded = false;
    if (!target->isWriteEnabled()) {
        if (target->upgradeOpen() != Korv::eOk) {
            source->close();
            return false;
        }
        upgraded = true;
    }
    for (int i = 0; i < source->numKeys(); ++i) {
        const QelLayerKey* from = source->keyAt(i);
        if (target->getKey(from->name().c_str())) continue;
        QelLayerKey key;
        // A free key takes every value; the statuses only matter for keys of a style.
        (void)key.setName(from->name().c_str());
        if (key.layerName().empty() && !from->name().empty()) (void)key.setLayerName(from->name().c_str());
        (void)key.setDescription(from->description().c_str());
        std::wstring layer = from->layerName();
        for (const wchar_t* piece : {L"#-", L"-#", L"#_", L"_#", L"#"}) removeAll(layer, piece);
        (void)key.setLayerName(layer.c_str());
        if (!from->color().isNone()) (void)key.setColor(from->color());
        (void)key.setLinetype(from->linetype().c_str());
        (void)key.setLineweight(from->lineweight());
        (void)key.setPlotStyle(from->plotStyle().c_str());
        (void)key.setPlottable(from->plottable());
        (void)target->addKey(key);
    }
    source->close();
    if (upgraded) (void)target->downgradeOpen();
    return true;
}
