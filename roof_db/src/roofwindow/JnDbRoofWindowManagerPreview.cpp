/// \file The roof-window manager's preview (a temporary roof window with a temporary window style)
/// and the exchange between window-style records and host window styles.
#include <memory>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbFillingStyleData.h"
#include "ZevaBaseDb/QzDbMaterialManager.h"
#include "ZevaBaseDb/QzDbNodeData.h"
#include "ZevaBaseDb/QzDbUtilsPictures.h"
#include "ZevaRoofDb/JnDbRoofWindowData.h"
#include "ZevaRoofDb/JnDbRoofWindowDisplayManager.h"
#include "ZevaRoofDb/JnDbRoofWindowManager.h"
#include "ZevaRoofDb/ZevaDbRoofWindow.h"
#include "ZevaRoofDb/ZevaRoofClasses.h"
#include "core/ElementDrawing.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbOpeningStyles.h"
#include "qelarch/QelDbWindow.h"

namespace {

KvDbDatabase* rwPreviewDrawing() {
    auto* services = kvdbHostApplicationServices();
    return services != nullptr ? services->workingDatabase() : nullptr;
}

// Takes the temporary style out of the window-style dictionary and erases it; the id is cleared.
void removePreviewStyle(KvDbObjectId& styleId) {
    if (!styleId.isValid()) {
        styleId = KvDbObjectId();
        return;
    }
    const QelDictWindowStyle styles(styleId.database());
    KvDbObjectId dictId;
    KvDbDictionary* dict = nullptr;
    if (styles.dictionaryId(dictId) == Korv::eOk && kvdbOpenObject(dict, dictId, KvDb::kForWrite) == Korv::eOk) {
        (void)dict->remove(styleId);
        dict->close();
    }
    KvDbObject* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForWrite) == Korv::eOk) {
        zeva::eraseOpened(style);
        style->close();
    }
    styleId = KvDbObjectId();
}

// Erases and closes a preview roof window (open for write).
void erasePreviewWindow(ZevaDbRoofWindow* window) {
    if (window == nullptr) return;
    if (window->objectId().isNull()) {
        delete window;
        return;
    }
    zeva::eraseOpened(window);
    window->close();
}

// Applies a copy of a display-properties record at the roof window's own level.
Korv::ErrorStatus applyPreviewProps(ZevaDbRoofWindow* window, const QzDbPropsData* props, const CString& repName,
                                    KvRxClass* repClass) {
    std::unique_ptr<QzDbAbstractNodeData> copy(props->clone());
    auto* record = dynamic_cast<QzDbPropsData*>(copy.get());
    if (record == nullptr) return Korv::eBadInput;
    record->setSource(QzDispPropSourceData::kEntity);
    const Korv::ErrorStatus es =
        JnDbRoofWindowDisplayManager::instance().applyDispProps(window, record, repName, repClass, true);
    // 26: properties the object already had were written, which is as good.
    return es == Korv::eNullPointer ? Korv::eOk : es;
}

// Fills the record from the style, keeping the record's name.
void fillStyleRecord(const QelDbWindowStyle& style, QzDbFillingStyleData& styleData) {
    const CString name = styleData.styleName;
    (void)styleData.init();
    styleData.styleName = name;
    styleData.description = style.description().c_str();
    if (const QelStandardSizeList* sizes = style.standardSizes())
        for (int i = 0; i < sizes->length(); ++i) {
            const QelStandardSize& s = sizes->at(i);
            QzSizeData size;
            size.width = s.width;
            size.height = s.height;
            size.rise = s.rise;
            size.leaf = s.leaf;
            styleData.standardSizes.Add(size);
        }
    styleData.frameType = 0;
    styleData.profileId = style.profileId();
    styleData.frameDepth = style.frameDepth();
    styleData.frameWidth = style.frameWidth();
    styleData.styleLength1 = style.glassThickness();
    styleData.sashDepth = style.sashDepth();
    styleData.styleLength2 = style.sashWidth();
    styleData.styleLength3 = style.furtherLength();
    styleData.shape = style.shapeType();
    styleData.windowType = style.windowType();
}

} // namespace

ZevaDbRoofWindow* JnDbRoofWindowManager::createPreviewEntity(const JnDbRoofWindowData& data,
                                                             const QzDbFillingStyleData& styleData,
                                                             const QzDbPropsData* props,
                                                             const QzDbPropsData* modelProps,
                                                             const QzDbMaterialData* materials, CString repName,
                                                             KvRxClass* repClass, KvDbObjectId& styleId) {
    styleId = KvDbObjectId();
    JnDbRoofWindowData record(data);
    QzDbFillingStyleData styleRecord(styleData);
    styleRecord.styleName = previewStyleName();
    KvDbDatabase* db = rwPreviewDrawing();
    QelDictWindowStyle styles(db);
    // The preview's own style is all it files: no standard entry comes with it.
    if (db == nullptr || styles.openDictionary(false, true) != Korv::eOk) return nullptr;

    auto* newStyle = new QelDbWindowStyle;
    if (styles.addNewRecord(previewStyleName(), newStyle, styleId) != Korv::eOk) {
        delete newStyle;
        styleId = KvDbObjectId();
        return nullptr;
    }
    QelDbWindowStyle* style = nullptr;
    if (kvdbOpenObject(style, styleId, KvDb::kForWrite) != Korv::eOk) {
        removePreviewStyle(styleId);
        return nullptr;
    }
    record.setStyleId(styleId);
    const Korv::ErrorStatus applied = applyWindowStyleData(style, styleRecord);
    style->close();
    if (applied != Korv::eOk) {
        removePreviewStyle(styleId);
        return nullptr;
    }

    auto* host = new QelDbWindow;
    host->setDatabaseDefaults(db);
    auto* window = new ZevaDbRoofWindow(host); // takes the host window over
    window->setDatabaseDefaults(db);
    KvDbObjectId windowId;
    bool ok = zr::appendToModelSpace(window, windowId) == Korv::eOk;
    if (!ok) {
        delete window;
        window = nullptr;
    }
    ok = ok && applyEntityData(window, record) == Korv::eOk;
    if (ok && props != nullptr) ok = applyPreviewProps(window, props, repName, repClass) == Korv::eOk;
    if (ok && modelProps != nullptr)
        ok = applyPreviewProps(
                 window, modelProps,
                 JnDbRoofWindowDisplayManager::representationName(db, ZevaDbDispRepRoofWindowModel::desc()),
                 ZevaDbDispRepRoofWindowModel::desc()) == Korv::eOk;
    if (ok && materials != nullptr) {
        ok = kvdbOpenObject(style, styleId, KvDb::kForWrite) == Korv::eOk;
        if (ok) {
            ok = QzDbMaterialManager::instance().setMaterialData(window, style, *materials) == Korv::eOk;
            style->close();
        }
    }
    if (ok) {
        window->close();
        ZevaDbRoofWindow* reopened = nullptr;
        ok = kvdbOpenObject(reopened, windowId, KvDb::kForWrite) == Korv::eOk;
        window = ok ? reopened : nullptr;
    }
    if (!ok) {
        // Neither the roof window nor its style outlive a failed preview.
        erasePreviewWindow(window);
        if (window == nullptr && !windowId.isNull()) {
            ZevaDbRoofWindow* left = nullptr;
            if (kvdbOpenObject(left, windowId, KvDb::kForWrite) == Korv::eOk) erasePreviewWindow(left);
        }
        removePreviewStyle(styleId);
        return nullptr;
    }
    return window;
}

bool JnDbRoofWindowManager::drawPreview(const JnDbRoofWindowData& data, const QzDbFillingStyleData& styleData,
                                        const QzDbPropsData* props, const QzDbMaterialData* materials, CDC* dc,
                                        const CRect& rect, unsigned long background, QelRmCString viewName,
                                        CString repName, KvRxClass* repClass) {
    KvDbObjectId styleId;
    ZevaDbRoofWindow* window = nullptr;
    bool drawn = false;
    try {
        window = createPreviewEntity(data, styleData, props, nullptr, materials, repName, repClass, styleId);
        if (window != nullptr)
            drawn = QzDbUtils::drawPreview(viewName, background, dc, rect, window, nullptr, true, false);
    } catch (...) {
        drawn = false;
    }
    erasePreviewWindow(window);
    removePreviewStyle(styleId);
    return drawn;
}

Korv::ErrorStatus JnDbRoofWindowManager::applyWindowStyleData(QelDbWindowStyle* style,
                                                              const QzDbFillingStyleData& styleData) {
    if (style == nullptr) return Korv::eBadInput;
    (void)style->setDescription(styleData.description.GetString());
    if (styleData.standardSizes.GetSize() > 0 && style->database() != nullptr) {
        auto* list = new QelStandardSizeList;
        for (INT_PTR i = 0; i < styleData.standardSizes.GetSize(); ++i) {
            const QzSizeData& s = styleData.standardSizes[i];
            (void)list->append({s.width, s.height, s.rise, s.leaf});
        }
        if (style->attachStandardSizes(list) != Korv::eOk) {
            while (list->removeLast()) {}
            delete list;
        }
    }
    if (styleData.profileId.isNull()) (void)style->setShapeType(styleData.shape);
    else style->setProfileId(styleData.profileId);
    (void)style->setFrameDepth(styleData.frameDepth);
    (void)style->setFrameWidth(styleData.frameWidth);
    (void)style->setGlassThickness(styleData.styleLength1);
    (void)style->setSashDepth(styleData.sashDepth);
    (void)style->setSashWidth(styleData.styleLength2);
    (void)style->setFurtherLength(styleData.styleLength3);
    return style->setWindowType(styleData.windowType);
}

bool JnDbRoofWindowManager::getWindowStyleData(QzDbFillingStyleData& styleData) {
    if (styleData.styleName.IsEmpty()) return false;
    // Only looks up: reading a window's style (to list, print or take it off) must not file the
    // dictionary or its standard entry into the drawing, its undo or its saved file.
    QelDictWindowStyle styles(rwPreviewDrawing());
    if (!styles.isUsable()) return false;
    KvDbObjectId id = styles.getAt(styleData.styleName.GetString());
    if (id.isNull()) id = styles.getAt(QelDict::standardEntryName());
    if (id.isNull()) {
        // No standard style yet: its values are those of one the dictionary would make now.
        QelDbWindowStyle standard;
        if (styles.initStandardEntry(&standard) != Korv::eOk) return false;
        fillStyleRecord(standard, styleData);
        return true;
    }
    const QelDbWindowStyle* style = nullptr;
    if (kvdbOpenObject(style, id, KvDb::kForRead) != Korv::eOk) return false;
    fillStyleRecord(*style, styleData);
    const_cast<QelDbWindowStyle*>(style)->close();
    return true;
}
