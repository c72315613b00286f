// Architecture dimensions turned into manual ones.
#include "ZevaBaseDb/QzDbDimensionUtils.h"

#include <cmath>
#include <memory>
#include <new>

#include "ZevaBaseDb/QzDbDispPropsManager.h"
#include "ZevaBaseDb/QzDbEntityUtils.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/QzDbPutOnLayer.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qeldisplay/QelDispRepManager.h"

namespace {
using Records = std::vector<QelDimensionBasicTypes::ExtensionLinePoints>;

const wchar_t* const kDimStyles = L"QEL_DIM_STYLES";

bool onLine(const KvGePoint3d& p, const KvGePoint3d& base, const KvGeVector3d& dir) {
    const KvGeVector3d v = p - base;
    return (v - dir * v.dotProduct(dir)).length() <= KvGeContext::gTol.equalPoint();
}

// Whether q stands for p: the same point, or the same place along the direction.
bool samePlace(const KvGePoint3d& q, const KvGePoint3d& p, const KvGeVector3d& dir) {
    return q.isEqualTo(p) || std::fabs((q - p).dotProduct(dir)) <= KvGeContext::gTol.equalPoint();
}

// The block the dimension lives in, else the model space of its drawing.
KvDbObjectId ownerBlock(const KvDbEntity* dimension) {
    const KvDbObjectId owner = dimension->ownerId();
    if (!owner.isNull() && QzDbUtils::getClass(owner) == KvDbBlockTableRecord::desc()) return owner;
    return dimension->database() ? dimension->database()->modelSpaceId() : KvDbObjectId();
}

[[nodiscard]] Korv::ErrorStatus appendTo(const KvDbObjectId& blockId, KvDbEntity* entity) {
    KvDbBlockTableRecord* block = nullptr;
    if (Korv::ErrorStatus es = kvdbOpenObject(block, blockId, KvDb::kForWrite); es != Korv::eOk) return es;
    KvDbObjectId id;
    const Korv::ErrorStatus es = block->appendKvDbEntity(id, entity);
    (void)block->close();
    return es;
}
} // namespace

Korv::ErrorStatus QzDbDimensionUtils::getScaleAnnotation(QelDbDimensionGroup* dimension, double& scale) {
    if (!dimension) return Korv::eNothingThere;
    scale = dimension->isAnnotative() ? dimension->annotationScale() : 1.0;
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDimensionUtils::getDimOverride(QelDbDimensionGroup* dimension,
                                                     QelDbDimensionGroupOverride*& override) {
    if (!dimension) return Korv::eNothingThere;
    override = nullptr;
    KvDbDictionary* dict = nullptr;
    if (Korv::ErrorStatus es = QzDbDispPropsManager::instance().getOverridesDictionary(dimension, dict, KvDb::kForRead);
        es != Korv::eOk)
        return es;
    if (!dict) return Korv::eNothingThere;
    Korv::ErrorStatus result = Korv::eKeyAbsent;
    std::unique_ptr<KvDbDictionaryIterator> it(dict->newIterator());
    for (; it && !it->done(); it->next()) {
        if (QzDbUtils::getClass(it->objectId()) != QelDbDimensionGroupOverride::desc()) continue;
        result = kvdbOpenObject(override, it->objectId(), KvDb::kForRead);
        break;
    }
    (void)dict->close();
    return result;
}

Korv::ErrorStatus QzDbDimensionUtils::processExtLinePoints(QelDbDimensionGroup* dimension, int chainCount,
                                                           Records& records, QzArray<int>& chainOfPoint,
                                                           bool applyOverrides) {
    if (!dimension) return Korv::eNothingThere;
    const KvGeVector3d d = dimension->direction();
    if (Korv::ErrorStatus es = dimension->getExtensionLinePoints(records); es != Korv::eOk) return es;
    if (records.empty()) return Korv::eDataMissing;
    for (size_t i = 1; i < records.size();) {
        if (records[i].third().isEqualTo(records[i - 1].third())) records.erase(records.begin() + static_cast<long>(i));
        else ++i;
    }
    chainOfPoint.RemoveAll();
    chainOfPoint.SetSize(static_cast<INT_PTR>(records.size()));
    for (INT_PTR i = 0; i < chainOfPoint.GetSize(); ++i) chainOfPoint[i] = 0;
    QelDbDimensionGroupOverride* override = nullptr;
    if (applyOverrides) (void)getDimOverride(dimension, override); // none: nothing is left out

    size_t cursor = 0;
    KvGePoint3d base = records[0].third();
    for (int chain = 0; chain < chainCount && cursor < records.size(); ++chain) {
        std::vector<KvGePoint3d> suppressed;
        if (override)
            for (const QelDbDimensionGroupOverride::Entry& e : override->entries(chain))
                if (e.kind == QelDbDimensionGroupOverride::kDimensionPointEntry)
                    for (const QelDimensionPoint& p : e.points) suppressed.push_back(p.position());
        while (cursor < records.size()) {
            const KvGePoint3d p3 = records[cursor].third();
            if (!onLine(p3, base, d)) {
                base = p3;
                break;
            }
            auto hit = std::find_if(suppressed.begin(), suppressed.end(),
                                    [&](const KvGePoint3d& q) { return samePlace(q, p3, d); });
            if (hit != suppressed.end()) {
                suppressed.erase(hit);
                records.erase(records.begin() + static_cast<long>(cursor));
                chainOfPoint.RemoveAt(static_cast<INT_PTR>(cursor));
            } else {
                chainOfPoint[static_cast<INT_PTR>(cursor)] = chain;
                ++cursor;
            }
        }
    }
    if (override) (void) override->close();
    return Korv::eOk;
}

Korv::ErrorStatus QzDbDimensionUtils::createDimension(const QelDbDimensionGroup* templ, QelDbDimensionGroup*& created,
                                                      KvGePoint3d* location, KvDbObjectId* style,
                                                      KvArray<KvGePoint3d>* points, KvArray<int>* chains) {
    if (!templ) return Korv::eNothingThere;
    created = new (std::nothrow) QelDbDimensionGroup;
    if (!created) return Korv::eNothingThere;
    QelDbDimensionGroup* dim = created;
    // The setters below only refuse values a dimension read from a drawing cannot hold.
    dim->setDatabaseDefaults(templ->database());
    (void)dim->setToStandard(templ->database());
    zeva::putOnLayer(dim, templ->layerId());
    (void)dim->setLinetypeScale(templ->linetypeScale());
    (void)dim->setLinetype(templ->linetypeId());
    (void)dim->setLineWeight(templ->lineWeight());
    (void)dim->setStyleId(style ? *style : templ->styleId());
    (void)dim->setDimLocation(location ? *location : templ->dimLocation());
    (void)dim->setNormal(templ->normal());
    (void)dim->setDirection(templ->direction());
    (void)dim->setChainSpacing(templ->chainSpacing());
    (void)dim->setColor(templ->color());
    (void)dim->finishChains();
    Korv::ErrorStatus es = Korv::eOk;
    if (points)
        for (int i = 0; i < points->length(); ++i)
            es = dim->addManualPoint(chains && i < chains->length() ? (*chains)[i] : 0, (*points)[i]);
    return es;
}

Korv::ErrorStatus QzDbDimensionUtils::convertQelDimToManualQelDim(KvDbEntity* entity, KvArray<void*>& newEntities) {
    auto* dimension = QelDbDimensionGroup::cast(entity);
    if (!dimension) return Korv::eNothingThere;
    const bool planView = QelDispRepManager::currentViewDirection().isParallelTo(KvGeVector3d::kZAxis);
    const int chainCount = dimension->numChains();

    // a. to e.: each failure ends the conversion.
    if (dimension->isWriteEnabled())
        if (Korv::ErrorStatus es = dimension->downgradeOpen(); es != Korv::eOk) return es;
    Records records;
    QzArray<int> chainOfPoint;
    if (Korv::ErrorStatus es = processExtLinePoints(dimension, chainCount, records, chainOfPoint, true);
        es != Korv::eOk || records.size() < 2)
        return es == Korv::eDataMissing ? Korv::eOk : es; // fewer than two distinct points: not converted
    if (Korv::ErrorStatus es = dimension->upgradeOpen(); es != Korv::eOk) return es;
    if (Korv::ErrorStatus es = QzDbEntityUtils::explodeComplexEntity(dimension, newEntities, true); es != Korv::eOk)
        return es;

    KvDbDatabase* db = dimension->database();
    QelDict styles(kDimStyles, QelDbDimensionStyle::desc(), db);
    QelDbDimensionStyle* style = nullptr;
    Korv::ErrorStatus status = kvdbOpenObject(style, dimension->styleId(), KvDb::kForRead);
    if (status != Korv::eOk) return status;
    std::wstring name;
    (void)styles.nameOf(style->objectId(), name); // a style outside the dictionary gives no name
    if (style->count() > 1) name += L"_1";

    // f. The style under that name, made once per drawing as a copy of the dimension's.
    KvDbObjectId dictId;
    if (name.empty() || styles.dictionaryId(dictId) != Korv::eOk) {
        (void)style->close();
        return Korv::eKeyAbsent;
    }
    if (!styles.has(name.c_str())) {
        auto* copy = QelDbDimensionStyle::cast(style->clone());
        KvDbObjectId copyId;
        status = copy ? styles.addNewRecord(name.c_str(), copy, copyId) : Korv::eNotCreated;
        if (status != Korv::eOk) {
            delete copy; // refused: still the caller's
        } else if ((status = kvdbOpenObject(copy, copyId, KvDb::kForWrite)) == Korv::eOk) {
            status = QzDbEntityUtils::copyOverrides(style, copy);
            (void)copy->close();
        }
    }
    (void)style->close();
    KvDbObjectId styleId = styles.getAt(name.c_str());

    // g. Host dimensions of the explode are not kept.
    for (int i = newEntities.length() - 1; i >= 0; --i) {
        auto* part = static_cast<KvDbEntity*>(newEntities[i]);
        if (KvDbDimension::cast(part)) {
            delete part;
            newEntities.removeAt(i);
        }
    }

    // h. to m.
    KvGePoint3d location = dimension->dimLocation();
    if (planView) location.z = 0.0;
    QelDbDimensionGroup* created = nullptr;
    status = createDimension(dimension, created, &location, &styleId);
    std::unique_ptr<QelDbDimensionGroup> pending(created); // until the drawing takes it
    if (!created) return status;
    for (size_t i = 0; i < records.size(); ++i)
        status = created->addManualPoint(chainOfPoint[static_cast<INT_PTR>(i)], records[i].first());
    if (Korv::ErrorStatus es = appendTo(ownerBlock(dimension), created); es != Korv::eOk) return es;
    pending.release();
    if (dimension->isAnnotative()) {
        status = created->setAnnotative(true);
        if (status == Korv::eOk) status = created->setAnnotationScale(dimension->annotationScale());
    }
    status = QzDbEntityUtils::copyOverrides(dimension, created);
    (void)created->close();
    return status;
}
