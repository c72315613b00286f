// The railing adapter: the path's length, the height the style draws in the model view,
// the widest part of the style, the style's texts and the railing record.
#include "ZevaQuantitiesDb/ZevaIfRailing.h"

#include <algorithm>
#include <memory>
#include <new>

#include "QzAdapterMeasure.h"
#include "ZevaQuantitiesDb/QzQntAdapterRecords.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelarch/QelDbRailing.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelStreamKorv.h"
#include "qeldisplay/QelDispRepManager.h"
#include "MissingMeasures.h"

namespace {
// The model view's direction code for the railing's drawn height.
constexpr int kModelViewDirection = 6;

Korv::ErrorStatus asRailing(KvDbObject* object, QelDbRailing*& railing) {
    railing = QelDbRailing::cast(object);
    return railing != nullptr ? Korv::eOk : Korv::eWrongClass;
}
} // namespace

Korv::ErrorStatus ZevaIfRailing::getLength(KvDbObject* railing, double& length) {
    QelDbRailing* r = nullptr;
    if (Korv::ErrorStatus es = asRailing(railing, r); es != Korv::eOk) return es;
    if (r->pathPolyline().isEmpty()) return Korv::eNothingThere;
    length = r->pathPolyline().length();
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRailing::getBoundBox(QelDbEntity* entity, int viewDirection, KvDbExtents& box) {
    box = KvDbExtents();
    if (entity == nullptr) return Korv::eBadInput;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eDataMissing;
    const KvDbObjectId configId = QelDispRepManager::currentConfiguration(db);
    if (configId.isNull()) return Korv::eDataMissing;
    KvDbObjectId setId;
    {
        KvDbObjectPointer<QelDbDispRepConfig> config(configId, KvDb::kForRead);
        if (config.openStatus() != Korv::eOk) return config.openStatus();
        setId = config->viewSet(viewDirection);
        if (setId.isNull()) setId = config->defaultSet();
    }
    KvDbObjectId repId;
    {
        KvDbObjectPointer<QelDbDispRepSet> set(setId, KvDb::kForRead);
        if (set.openStatus() != Korv::eOk) return set.openStatus();
        repId = set->dispRepFor(QelDbRailing::desc());
    }
    if (repId.isNull()) return Korv::eOk; // nothing draws railings in that set
    KvDbObjectPointer<QelDbDispRep> rep(repId, KvDb::kForRead);
    if (rep.openStatus() != Korv::eOk) return rep.openStatus();
    QelStreamExtent stream;
    try {
        rep->draw(entity, &stream, nullptr);
    } catch (...) {
        qzadapters::diagnostic(L"railing: a representation failed while drawing; its extents are left out");
    }
    if (!stream.isEmpty()) box = KvDbExtents(stream.minPoint(), stream.maxPoint());
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRailing::getHeight(KvDbObject* railing, double& height) {
    height = 0;
    QelDbRailing* r = nullptr;
    if (Korv::ErrorStatus es = asRailing(railing, r); es != Korv::eOk) return es;
    QelDbRailing* entity = nullptr;
    {
        KvDbObjectPointer<QelDbRailingStyle> style(r->styleId(), KvDb::kForRead);
        if (style.openStatus() != Korv::eOk) return style.openStatus();
        entity = style->newRailingEntity();
    }
    if (entity == nullptr) return Korv::eDataMissing;
    std::unique_ptr<QelDbRailing> owned(entity);
    KvDbExtents box;
    if (Korv::ErrorStatus es = getBoundBox(entity, kModelViewDirection, box); es != Korv::eOk) return es;
    if (!box.isEmpty()) height = box.maxPoint().z - box.minPoint().z;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRailing::getWidth(KvDbObject* railing, double& width) {
    width = 0;
    if (railing == nullptr) return Korv::eBadInput;
    QelDbRailing* r = nullptr;
    if (Korv::ErrorStatus es = asRailing(railing, r); es != Korv::eOk) return es;
    KvDbObjectPointer<QelDbRailingStyle> style(r->styleId(), KvDb::kForRead);
    if (style.openStatus() != Korv::eOk) return style.openStatus();
    double widest = 0;
    try {
        // The rails: each that is on and answers counts; the second only after the first.
        for (int rail = QelDbRailingStyle::kTopRail; rail <= QelDbRailingStyle::kBottomRail; ++rail) {
            if (rail == QelDbRailingStyle::kHandrail && !style->isPartOn(QelDbRailingStyle::kTopRail)) continue;
            double w = 0;
            if (style->isPartOn(rail) && style->railWidth(rail, w) == Korv::eOk) widest = std::max(widest, w);
        }
        for (int part = QelDbRailingStyle::kPost; part <= QelDbRailingStyle::kBaluster; ++part)
            if (style->isPartOn(part)) widest = std::max(widest, style->partWidth(part));
    } catch (...) {
        qzadapters::diagnostic(L"railing: reading the style's parts failed; the widest part so far stands");
    }
    width = widest;
    return Korv::eOk;
}

Korv::ErrorStatus ZevaIfRailing::getStyleName(KvDbObject* railing, QelRmCString& text) {
    text = L"";
    if (railing == nullptr) return Korv::eBadInput;
    QelDbRailing* r = nullptr;
    if (Korv::ErrorStatus es = asRailing(railing, r); es != Korv::eOk) return es;
    KvDbDatabase* db = kvdbHostApplicationServices()->workingDatabase();
    if (db == nullptr) return Korv::eNoDrawing;
    return qzadapters::styleNameOf(db, QelDbRailingStyle::desc(), r->styleId(), text);
}

Korv::ErrorStatus ZevaIfRailing::getStyleDescription(KvDbObject* railing, QelRmCString& text) {
    text = L"";
    if (railing == nullptr) return Korv::eBadInput;
    QelDbRailing* r = nullptr;
    if (Korv::ErrorStatus es = asRailing(railing, r); es != Korv::eOk) return es;
    return qzadapters::styleDescriptionOf(r->styleId(), text);
}

Korv::ErrorStatus ZevaIfRailing::getNotes(KvDbObject* object, QelRmCString& text) {
    return qzadapters::notesOf(object, text);
}

Korv::ErrorStatus ZevaIfRailing::getMaterial(KvDbObject* railing, QelRmCString& text, bool detailed) {
    text = L"";
    if (railing == nullptr) return Korv::eBadInput;
    QelDbRailing* r = nullptr;
    if (Korv::ErrorStatus es = asRailing(railing, r); es != Korv::eOk) return es;
    return qzadapters::materialTextOf(r, r->styleId(), text, detailed);
}

Korv::ErrorStatus ZevaIfRailing::getQuantities(const uint64_t& word1, const uint64_t&, QzQuantitiesData*& record) {
    record = nullptr;
    QelRmCString text;
    if (mObject == nullptr) return Korv::eDataMissing;
    KvDbObject* object = KvDbObject::cast(mObject);
    QelDbRailing* r = QelDbRailing::cast(object);
    if (r == nullptr) return Korv::eWrongClass;
    auto* rec = new (std::nothrow) QzQntRailingData();
    if (rec == nullptr) return Korv::eNotCreated;
    record = rec;
    // A measure that fails keeps its 0 in the record and is named by the run.
    if (word1 & 0x200)
        qzadapters::MissingMeasures::take(getLength(object, rec->length), object, qzadapters::Measure::kLength);
    if (word1 & 0x80)
        qzadapters::MissingMeasures::take(getWidth(object, rec->width), object, qzadapters::Measure::kWidth);
    if (word1 & 0x100)
        qzadapters::MissingMeasures::take(getHeight(object, rec->height), object, qzadapters::Measure::kHeight);
    if (word1 & 0x2000) {
        double length = rec->length, height = rec->height;
        // the area is what lacks when its length or height fails
        if (!(word1 & 0x200))
            qzadapters::MissingMeasures::take(getLength(object, length), object, qzadapters::Measure::kArea);
        if (!(word1 & 0x100))
            qzadapters::MissingMeasures::take(getHeight(object, height), object, qzadapters::Measure::kArea);
        rec->area = length * height;
    }
    if ((word1 & 0x4) && getNotes(object, text) == Korv::eOk) rec->notes = static_cast<const wchar_t*>(text);
    if ((word1 & 0x800) && getMaterial(object, text, true) == Korv::eOk)
        rec->material = static_cast<const wchar_t*>(text);
    KvDbObjectPointer<QelDbRailingStyle> style(r->styleId(), KvDb::kForRead);
    if (style.openStatus() == Korv::eOk) {
        if (word1 & 0x8) rec->description = style->description().c_str();
        QelRmCString name;
        if (qzadapters::entryName(style->objectId(), name) == Korv::eOk)
            rec->styleName = static_cast<const wchar_t*>(name);
    }
    return Korv::eOk;
}
