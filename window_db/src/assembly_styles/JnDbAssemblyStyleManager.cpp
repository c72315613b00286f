/// \file Reading, writing and applying parametric window-assembly styles.
#include "ZevaWindowDb/JnDbAssemblyStyleManager.h"

#include <cwchar>

#include "ZevaBaseDb/QzDbEraseOpened.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzVoDRecordManager.h"
#include "ZevaWindowDb/JnDbAssemblyStyleData.h"
#include "ZevaWindowDb/QzDbAssemblyBaseManager.h"
#include "ZevaWindowDb/ZevaWindowDbStatus.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelAssemblyStyleDicts.h"
#include "qelarch/QelDbProfileDef.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWindow.h"
#include "qelarch/QelStyleSupport.h"
#include "qelbase/QelDbQueries.h"
#include "qelprofile/QelGeProfile.h"

namespace {
constexpr const wchar_t* kParametricMarker = L"QZ_DB_ASSEMBLY_PARAMETRIC_STYLE";

KvDbDatabase* managerWorkingDrawing() {
    return kvdbHostApplicationServices() ? kvdbHostApplicationServices()->workingDatabase() : nullptr;
}
} // namespace

bool JnDbAssemblyStyleManager::isParametricStyle(const KvDbObjectId& style) {
    return QzVoDRecordManager::instance().hasXRecord(style, kParametricMarker);
}

Korv::ErrorStatus JnDbAssemblyStyleManager::setStyleTypeStandard(const KvDbObjectId& style) {
    return QzVoDRecordManager::instance().removeXRecord(style, kParametricMarker);
}

Korv::ErrorStatus JnDbAssemblyStyleManager::getStyleData(const KvDbObjectId& id, QzDbAssembliesStyleData& data) {
    QelDbWindowAssemblyStyle* style = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(style, id, KvDb::kForRead); es != Korv::eOk) return es;
    KvDbDatabase* db = style->database() != nullptr ? style->database() : managerWorkingDrawing();
    data.setToStandard(db);
    if (Korv::ErrorStatus es = QzDbAssemblyBaseManager::instance().getBaseStyleData(style, data); es != Korv::eOk) {
        style->close();
        return es;
    }
    data.width = style->defaultWidth();
    data.height = style->defaultHeight();
    data.auxLength = style->auxLength();
    data.auxCode = style->auxCode();
    data.shape = static_cast<unsigned>(style->shapeType());
    data.shapeProfileId = QzDbUtils::checkId(style->profileId()) ? style->profileId() : KvDbObjectId();
    style->close();
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAssemblyStyleManager::getStyleData(const KvDbObjectId& style, JnDbAssemblyStyleData& data) {
    QzDbAssembliesStyleData record;
    if (Korv::ErrorStatus es = getStyleData(style, record); es != Korv::eOk) return es;
    return data.getDataFromWindowAssemblyStyleData(record);
}

Korv::ErrorStatus JnDbAssemblyStyleManager::applyStyleData(QelDbWindowAssemblyStyle* style,
                                                           QzDbAssembliesStyleData& data) {
    if (Korv::ErrorStatus es = QzDbAssemblyBaseManager::instance().applyBaseStyleData(style, data); es != Korv::eOk)
        return es;
    zw::keepOwnIfRefused(style->setDefaultWidth(data.width));
    zw::keepOwnIfRefused(style->setDefaultHeight(data.height));
    zw::keepOwnIfRefused(style->setAuxLength(data.auxLength));
    style->setAuxCode(data.auxCode);
    // The outline: a profile definition when the record names a valid one, with the code that
    // says so; otherwise the record's shape code alone.
    if (QzDbUtils::checkId(data.shapeProfileId)) style->setProfileId(data.shapeProfileId);
    zw::keepOwnIfRefused(style->setShapeType(static_cast<int>(data.shape)));
    return Korv::eOk;
}

Korv::ErrorStatus JnDbAssemblyStyleManager::getAssembliesWithStyle(const KvDbObjectId& style,
                                                                   KvDbObjectIdArray& assemblies) {
    if (!isParametricStyle(style)) return Korv::eBadInput;
    assemblies.setLogicalLength(0);
    if (Korv::ErrorStatus es = qelbase::getAllObjectsOfClass(QelDbWindowAssembly::desc(), assemblies); es != Korv::eOk)
        return es;
    Korv::ErrorStatus status = Korv::eOk;
    for (int i = 0; i < assemblies.length();) {
        QelDbWindowAssembly* assembly = nullptr;
        status = kvdbOpenObject(assembly, assemblies[i], KvDb::kForRead);
        if (status != Korv::eOk) {
            ++i;
            continue;
        }
        const bool same = assembly->styleId() == style;
        assembly->close();
        if (same) ++i;
        else assemblies.removeAt(i);
    }
    return status;
}

Korv::ErrorStatus JnDbAssemblyStyleManager::applyStyle(const KvDbObjectId& styleId,
                                                       const KvDbObjectIdArray& assemblies) {
    Korv::ErrorStatus result = Korv::eOk;
    double width = 0, height = 0;
    const bool parametric = isParametricStyle(styleId);
    if (parametric) {
        QelDbWindowAssemblyStyle* style = nullptr;
        if (kvdbOpenObject(style, styleId, KvDb::kForRead) != Korv::eOk) return Korv::eNothingThere;
        width = style->defaultWidth();
        height = style->defaultHeight();
        if (style->shapeType() == 13 && !style->profileId().isNull()) {
            QelDbProfileDef* def = nullptr;
            if (kvdbOpenObject(def, style->profileId(), KvDb::kForRead) == Korv::eOk) {
                if (def->profile().numRings() > 0) {
                    KvGePoint2d lo, hi;
                    def->profile().getExtents(lo, hi);
                    width = hi.x - lo.x;
                    height = hi.y - lo.y;
                }
                def->close();
            }
        }
        style->close();
    }
    for (int i = 0; i < assemblies.length(); ++i) {
        QelDbWindowAssembly* assembly = nullptr;
        if (kvdbOpenObject(assembly, assemblies[i], KvDb::kForWrite) != Korv::eOk) continue;
        result = assembly->setStyleId(styleId);
        if (parametric) {
            (void)assembly->setWidth(width);
            (void)assembly->setHeight(height);
        }
        assembly->close();
    }
    return result;
}

Korv::ErrorStatus JnDbAssemblyStyleManager::setStyleData(const KvDbObjectId& style, JnDbAssemblyStyleData& data,
                                                         const wchar_t* templateName) {
    QelDictWindowAssemblyStyle dict;
    if (dict.openDictionary() != Korv::eOk) return Korv::eDataMissing;
    KvDbObjectId target = style, templateId, created;
    bool applyWanted = true;
    // A style this call made goes again when the call fails before anything is written.
    auto fail = [&](Korv::ErrorStatus es) {
        QelDbWindowAssemblyStyle* made = nullptr;
        if (!created.isNull() && kvdbOpenObject(made, created, KvDb::kForWrite) == Korv::eOk) {
            zeva::eraseOpened(made);
            made->close();
        }
        return es;
    };

    KvDbObjectId existing;
    if (dict.getIdExact(data.getName().GetString(), existing) != Korv::eOk) {
        auto* made = new QelDbWindowAssemblyStyle;
        KvDbObjectId id;
        if (Korv::ErrorStatus es = dict.addNewRecord(data.getName().GetString(), made, id); es != Korv::eOk) {
            delete made;
            return es;
        }
        QelDbWindowAssemblyStyle* open = nullptr;
        if (kvdbOpenObject(open, id, KvDb::kForWrite) == Korv::eOk) {
            // A setter of a style open for write.
            (void)open->setDescription(data.getDescription().GetString());
            open->close();
        }
        target = created = id;
    }

    Korv::ErrorStatus status = Korv::eOk;
    QzDbAssembliesStyleData data2;
    if (!style.isNull()) {
        if (Korv::ErrorStatus es = getStyleData(style, data2); es != Korv::eOk) return fail(es);
        const bool parametric = isParametricStyle(style);
        if (data.getType() == JnDbAssemblyStyleData::kParametric) {
            // A conversion that fails writes nothing: the half-converted record is dropped.
            status = data.setDataToWindowAssemblyStyleData(data2);
            if (status != Korv::eOk) return fail(status);
        } else {
            if (parametric) status = setStyleTypeStandard(style);
            applyWanted = false;
        }
    }
    if (templateName != nullptr && std::wcscmp(templateName, data.getName().GetString()) != 0) {
        if (dict.getIdExact(templateName, templateId) != Korv::eOk || templateId.isNull()) return fail(Korv::eBadInput);
    }
    if (style.isNull()) {
        if (Korv::ErrorStatus es = getStyleData(templateId, data2); es != Korv::eOk) return fail(es);
        if (data.getType() == JnDbAssemblyStyleData::kParametric) {
            status = data.setDataToWindowAssemblyStyleData(data2);
            if (status != Korv::eOk) return fail(status);
        }
    }
    if (applyWanted) {
        QelDbWindowAssemblyStyle* open = nullptr;
        if (kvdbOpenObject(open, target, KvDb::kForWrite) != Korv::eOk) return fail(Korv::eNothingThere);
        (void)applyStyleData(open, data2);
        if (!templateId.isNull()) {
            QelDbWindowAssemblyStyle* source = nullptr;
            if (kvdbOpenObject(source, templateId, KvDb::kForRead) == Korv::eOk) {
                (void)qelarch::completeStyleCopy(source, open);
                source->close();
            }
        }
        open->close();
        KvDbObjectIdArray list;
        status = getAssembliesWithStyle(target, list);
        if (status == Korv::eOk && list.length() > 0) status = applyStyle(target, list);
    }
    return status;
}

Korv::ErrorStatus JnDbAssemblyStyleManager::getParametricStandardStyle(KvDbObjectId& style) {
    QelDictWindowAssemblyStyle dict;
    if (dict.openDictionary() != Korv::eOk) return Korv::eDataMissing;
    CString name;
    // An empty ini value gives an empty name, which no style has: the standard style is made below.
    (void)getStandardParametricStyleName(name);
    if (dict.getIdExact(name.GetString(), style) == Korv::eOk) return Korv::eOk;
    JnDbAssemblyStyleData record;
    record.setToStandard();
    record.setName(name.GetString());
    style = KvDbObjectId();
    return setStyleData(style, record, qelarch::standardStyleName());
}
