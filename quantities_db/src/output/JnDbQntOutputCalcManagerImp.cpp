/// \file The building-part output manager: dispatch by type, typed cells,
/// property-set nodes, merging of equal records, refurbishment texts and the
/// list formatters.
#include "ZevaQuantitiesDb/JnDbQntOutputCalcManagerImp.h"

#include <cmath>
#include <cstdio>
#include <new>
#include <vector>

#include "core/ZevaQntSupportFiles.h"
#include "OutputServices.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/QzQntGroupBuckets.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "qelbase/QelGeTol.h"

namespace {

CString fixed(double v) {
    CString s;
    s.Format(L"%f", v);
    return s;
}

/// Inserts at `at`, or appends when `at` lies at or beyond the end.
void insertAt(QzArray<CString>& list, INT_PTR at, const CString& value) {
    if (at >= list.GetSize()) list.Add(value);
    else list.InsertAt(at, value);
}

bool isPlyRecord(const QzQuantitiesData* q) {
    return dynamic_cast<const QzQntWallData*>(q) != nullptr || dynamic_cast<const QzQntSlabData*>(q) != nullptr ||
           dynamic_cast<const QzQntRoofSlabData*>(q) != nullptr;
}

} // namespace

JnDbQntOutputCalcManagerImp::JnDbQntOutputCalcManagerImp() = default;
JnDbQntOutputCalcManagerImp::~JnDbQntOutputCalcManagerImp() = default;

void JnDbQntOutputCalcManagerImp::lookUpServices() { mRefurbish = queryIfRefurbish(); }

// ---- dispatch ------------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputEntityQuantities(const QzArray<QzQntEntityData>& records,
                                                                      const QzQntEntityType* typeCode, QzAttrNode* node,
                                                                      bool* wpWritten) {
    if (records.GetSize() == 0) return qntout::kNothingToWrite;
    if (typeCode == nullptr) return qntout::kNoWriter;
    const QzQntEntityType code = *typeCode;
    bool written = false;
    bool* wp = wpWritten != nullptr ? wpWritten : &written;
    lookUpServices();
    (void)collectStories(records, code);
    initUnitFactors();
    using Writer =
        Korv::ErrorStatus (JnDbQntOutputCalcManagerImp::*)(const QzArray<QzQntEntityData>&, QzAttrNode*, bool*);
    Writer writer = nullptr;
    switch (code) {
    case QzQntEntityType::kCompositeRoof: return qntout::kDone;
    case QzQntEntityType::kWall: writer = &JnDbQntOutputCalcManagerImp::outputWalls; break;
    case QzQntEntityType::kColumn: writer = &JnDbQntOutputCalcManagerImp::outputColumns; break;
    case QzQntEntityType::kBeam: writer = &JnDbQntOutputCalcManagerImp::outputBeams; break;
    case QzQntEntityType::kSlab: writer = &JnDbQntOutputCalcManagerImp::outputSlabs; break;
    case QzQntEntityType::kRoof: writer = &JnDbQntOutputCalcManagerImp::outputRoofs; break;
    case QzQntEntityType::kMassElement:
    case QzQntEntityType::kMassGroup: writer = &JnDbQntOutputCalcManagerImp::output3DSolids; break;
    case QzQntEntityType::kWindow: writer = &JnDbQntOutputCalcManagerImp::outputWindows; break;
    case QzQntEntityType::kDoor: writer = &JnDbQntOutputCalcManagerImp::outputDoors; break;
    case QzQntEntityType::kOpening: writer = &JnDbQntOutputCalcManagerImp::outputOpenings; break;
    case QzQntEntityType::kMvBlock: writer = &JnDbQntOutputCalcManagerImp::outputMVBlocks; break;
    case QzQntEntityType::kBlock: writer = &JnDbQntOutputCalcManagerImp::outputBlocks; break;
    case QzQntEntityType::kCurtainWall: writer = &JnDbQntOutputCalcManagerImp::outputCurtainWalls; break;
    case QzQntEntityType::kCurtainWallUnit:
    case QzQntEntityType::kWindowAssembly: writer = &JnDbQntOutputCalcManagerImp::outputWindowAssemblies; break;
    case QzQntEntityType::k2dElement: writer = &JnDbQntOutputCalcManagerImp::output2dElements; break;
    case QzQntEntityType::kRoofSlab: writer = &JnDbQntOutputCalcManagerImp::outputRoofSlabs; break;
    case QzQntEntityType::kRailing: writer = &JnDbQntOutputCalcManagerImp::outputRailings; break;
    case QzQntEntityType::kStair: writer = &JnDbQntOutputCalcManagerImp::outputStairs; break;
    case QzQntEntityType::kNewBreakThrough: writer = &JnDbQntOutputCalcManagerImp::outputNewBreakThroughs; break;
    case QzQntEntityType::kClosedBreakThrough: writer = &JnDbQntOutputCalcManagerImp::outputClosedBreakThroughs; break;
    default: return qntout::kNoWriter;
    }
    if (node == nullptr) return qntout::kNoWriter;
    // A writer that had to stop (the block and 2D writers when memory ran out) says
    // so: the caller must not take the half-written branch for the whole bill.
    return (this->*writer)(records, node, wp);
}

void JnDbQntOutputCalcManagerImp::initUnitFactors() {
    int mode = 0;
    double factor = 1.0;
    (void)QelUnit::conversionToMeters(kvdbHostApplicationServices()->workingDatabase(), mode, factor);
    mLengthFactor = factor;
    mAreaFactor = factor * factor;
    mVolumeFactor = factor * factor * factor;
}

// ---- typed cells ---------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addVariantLeaf(const CString& key, const VARIANT& value,
                                                              QzAttrNode* node) {
    if (node == nullptr) return qntout::kNoWriter;
    auto* leaf = new (std::nothrow) QzAttrLeaf;
    if (leaf == nullptr) return qntout::kNoMemory;
    try {
        leaf->set(key, value, QzDbObjectId());
    } catch (const _com_error&) {
        delete leaf;
        return qntout::kNoMemory;
    }
    node->addChild(leaf);
    return qntout::kDone;
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addTextLeaf(const CString& key, const CString& value, QzAttrNode* node) {
    if (node == nullptr) return qntout::kNoWriter;
    try {
        const _variant_t v(value.GetString());
        return addVariantLeaf(key, v, node);
    } catch (const _com_error&) {
        return qntout::kNoMemory;
    }
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addShortLeaf(const CString& key, short value, QzAttrNode* node) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I2;
    v.iVal = value;
    return addVariantLeaf(key, v, node);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addIntLeaf(const CString& key, int value, QzAttrNode* node) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_I4;
    v.lVal = value;
    return addVariantLeaf(key, v, node);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addRealLeaf(const CString& key, double value, QzAttrNode* node) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_R8;
    v.dblVal = value;
    return addVariantLeaf(key, v, node);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addIdListLeaf(const CString& key, const QzArray<unsigned int>& ids,
                                                             QzAttrNode* node) {
    return addTextLeaf(key, formatIdList(ids), node);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addUInt64Leaf(const CString& key, unsigned long long value,
                                                             QzAttrNode* node) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UI8;
    v.ullVal = value;
    return addVariantLeaf(key, v, node);
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::addBoolLeaf(const CString& key, bool value, QzAttrNode* node) {
    VARIANT v;
    VariantInit(&v);
    v.vt = VT_BOOL;
    v.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return addVariantLeaf(key, v, node);
}

// ---- formatters --------------------------------------------------------------------------

CString JnDbQntOutputCalcManagerImp::formatIdList(const QzArray<unsigned int>& ids) {
    CString out;
    for (INT_PTR i = 0; i < ids.GetSize(); ++i) {
        if (i != 0) out += L", ";
        out.AppendFormat(L"%u", ids[i]);
    }
    return out;
}

CString JnDbQntOutputCalcManagerImp::formatRealList(const QzArray<double>& values) {
    CString out;
    for (INT_PTR i = 0; i < values.GetSize(); ++i) {
        CString item = fixed(values[i]);
        item.TrimRight(L'0');
        item.TrimRight(L'.');
        if (i != 0) out += L", ";
        out += item;
    }
    return out;
}

int JnDbQntOutputCalcManagerImp::roundToInt(double x) { return static_cast<int>(x >= 0 ? x + 0.5 : x - 0.5); }

// ---- refurbishment -----------------------------------------------------------------------

CString JnDbQntOutputCalcManagerImp::refurbishStateText(const KvDbObjectId& object) const {
    if (mRefurbish == nullptr) return qnt::moduleCString(5078);
    switch (qntout::refurbishClassification(mRefurbish, object)) {
    case 2: return qnt::moduleCString(5075);
    case 0: return qnt::moduleCString(5076);
    case 1: return qnt::moduleCString(5077);
    default: return qnt::moduleCString(5078);
    }
}

CString JnDbQntOutputCalcManagerImp::styleText(const CString& style, const KvDbObjectId& object) const {
    CString out = style;
    if (mRefurbish != nullptr && qntout::isReusedObject(mRefurbish, object)) out += qnt::moduleCString(8252);
    return out;
}

// ---- property sets -----------------------------------------------------------------------

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::outputPropertySets(const QzQuantitiesData* quantities,
                                                                  QzAttrNode* node) {
    if (quantities == nullptr) return qntout::kNullRecord;
    if (node == nullptr) return qntout::kNoWriter;
    struct Texts {
        CString t1010 = qnt::moduleCString(1010), t1011 = qnt::moduleCString(1011), t1012 = qnt::moduleCString(1012),
                t1014 = qnt::moduleCString(1014), t1015 = qnt::moduleCString(1015), t1023 = qnt::moduleCString(1023),
                t1024 = qnt::moduleCString(1024), t1025 = qnt::moduleCString(1025), t1030 = qnt::moduleCString(1030);
    };
    static const Texts t;
    const bool tender = ZevaDbApp::isLoadedGaebExportUi();
    const INT_PTR m = isPlyRecord(quantities) ? 2 : 1;
    const QzArray<QzPropSetData>& sets = quantities->propertySets;
    for (INT_PTR i = 0; i < sets.GetSize(); ++i) {
        QzAttrNode* setNode = qntout::newTextNode(L"_PropertySets", sets[i].name);
        if (setNode == nullptr) return qntout::kNoMemory;
        QzArray<CString> names, values;
        names.Copy(sets[i].propNames);
        values.Copy(sets[i].propValues);
        // A set with fewer values than names would pair the later names with the
        // wrong values once rows are inserted: give every name a value first.
        while (values.GetSize() < names.GetSize()) values.Add(CString());
        if (tender) {
            const INT_PTR l = names.GetSize();
            INT_PTR j = l, k = l + m;
            for (INT_PTR n = l - 1; n >= 0; --n) {
                if (names[n] == t.t1010) j = n;
                if (names[n] == t.t1015 || names[n] == t.t1014 || names[n] == t.t1012 || names[n] == t.t1011) k = n + m;
                if (names[n] == t.t1011 && values[n].IsEmpty()) values[n] = t.t1030;
            }
            const QzArray<double>& q = quantities->wpQuantities;
            if (i < q.GetSize() && q[i] >= 0) {
                if (k - m < j) j = k - m;
                if (m == 2) {
                    insertAt(names, j, t.t1023);
                    insertAt(values, j, fixed(0.0));
                    ++j;
                }
                insertAt(names, j, t.t1024);
                insertAt(values, j, fixed(q[i]));
                const QzArray<double>& a = quantities->wpAmounts;
                insertAt(names, k, t.t1025);
                insertAt(values, k, fixed(i < a.GetSize() ? a[i] : 0.0));
            }
        }
        for (INT_PTR n = 0; n < names.GetSize() && n < values.GetSize(); ++n) {
            // Rows are nodes without children, as the plug-in reads them.
            QzAttrNode* row = qntout::newTextNode(names[n], values[n]);
            if (row == nullptr) {
                delete setNode;
                return qntout::kNoMemory;
            }
            setNode->addChild(row);
        }
        node->addChild(setNode);
    }
    return qntout::kDone;
}

// ---- grouping ----------------------------------------------------------------------------

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::groupEqualRecords(const QzArray<QzQntEntityData>& records,
                                                                 QzQntEntityType typeCode,
                                                                 QzArray<QzQuantitiesData*>& merged) const {
    merged.RemoveAll();
    const bool grouped = (typeCode >= QzQntEntityType::kMassElement && typeCode <= QzQntEntityType::kBlock) ||
                         (typeCode >= QzQntEntityType::kMassGroup && typeCode <= QzQntEntityType::k2dElement) ||
                         (typeCode >= QzQntEntityType::kRailing && typeCode <= QzQntEntityType::kClosedBreakThrough);
    if (!grouped) return qntout::kNothingToWrite;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        if (records[r].type() != typeCode || records[r].quantities() == nullptr) continue;
        const QzQuantitiesData* q = records[r].quantities();
        auto* doorQ = const_cast<QzQntFilingData*>(dynamic_cast<const QzQntFilingData*>(q));
        bool found = false;
        for (INT_PTR e = 0; e < merged.GetSize() && !found; ++e) {
            QzQuantitiesData* entry = merged[e];
            // Doors: a ply the record does not reach compares as unreached in the entry too.
            auto* doorE = dynamic_cast<QzQntFilingData*>(entry);
            QzArray<double> keepA, keepB;
            const bool maskDoor = typeCode == QzQntEntityType::kDoor && doorQ != nullptr && doorE != nullptr &&
                                  doorE->plyFaceAreasA.GetSize() == doorQ->plyFaceAreasA.GetSize() &&
                                  doorE->plyFaceAreasB.GetSize() == doorQ->plyFaceAreasB.GetSize();
            if (maskDoor) {
                keepA.Copy(doorE->plyFaceAreasA);
                keepB.Copy(doorE->plyFaceAreasB);
                for (INT_PTR i = 0; i < doorQ->plyFaceAreasA.GetSize(); ++i)
                    if (doorQ->plyFaceAreasA[i] == 0.0) doorE->plyFaceAreasA[i] = 0.0;
                for (INT_PTR i = 0; i < doorQ->plyFaceAreasB.GetSize(); ++i)
                    if (doorQ->plyFaceAreasB[i] == 0.0) doorE->plyFaceAreasB[i] = 0.0;
            }
            bool match = entry->isEqual(q);
            if (match && mRefurbish != nullptr)
                match = qntout::refurbishClassification(mRefurbish, entry->objectId) ==
                            qntout::refurbishClassification(mRefurbish, q->objectId) &&
                        qntout::isReusedObject(mRefurbish, entry->objectId) ==
                            qntout::isReusedObject(mRefurbish, q->objectId);
            if (maskDoor) {
                doorE->plyFaceAreasA.Copy(keepA);
                doorE->plyFaceAreasB.Copy(keepB);
            }
            if (match) {
                if (q->mainIds.GetSize() != 0) entry->mainIds.Add(q->mainIds[0]);
                found = true;
            }
        }
        if (!found) {
            QzQuantitiesData* copy = nullptr;
            q->clone(copy);
            // A record that cannot be copied would silently drop out of the bill.
            if (copy == nullptr) return qntout::kNoMemory;
            merged.Add(copy);
        }
    }
    return qntout::kDone;
}

Korv::ErrorStatus JnDbQntOutputCalcManagerImp::groupEqualSubAreaRecords(const QzArray<QzQntEntityData>& records,
                                                                        QzQntEntityType typeCode,
                                                                        QzArray<QzQntEntityData>& merged) const {
    merged.RemoveAll();
    const bool slabs = typeCode == QzQntEntityType::kSlab || typeCode == QzQntEntityType::kRoofSlab;
    auto markReuse = [this](QzQntEntityData& record) {
        if (mRefurbish == nullptr) return;
        const bool reused =
            record.quantities() != nullptr && qntout::isReusedObject(mRefurbish, record.quantities()->objectId);
        QzArray<QzQntSubAreaData> subs;
        subs.Copy(record.subAreaArray());
        for (INT_PTR s = 0; s < subs.GetSize(); ++s) subs[s].setIsReused(reused);
        record.setSubAreaArray(subs);
    };
    // A record copy that found no memory holds no record: the records held before and
    // after each copy tell such a loss from a part that had none. `skipped` leaves out
    // the slab parts the grouping drops.
    const auto held = [](const QzQntEntityData& record, bool skipped) {
        int n = record.quantities() != nullptr ? 1 : 0;
        const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
        for (INT_PTR s = 0; s < subs.GetSize(); ++s)
            if (subs[s].quantities() != nullptr &&
                !(skipped && s > 0 && subs[s].subEntity() == zeva::kSubAreaSlab && !subs[s].connected()))
                ++n;
        return n;
    };
    QzQntGroupBuckets buckets;
    for (INT_PTR r = 0; r < records.GetSize(); ++r) {
        if (records[r].type() != typeCode) continue;
        QzQntEntityData copy(records[r]);
        markReuse(copy);
        if (held(copy, false) != held(records[r], false)) return qntout::kNoMemory;
        const QzArray<QzQntSubAreaData>& subs = copy.subAreaArray();
        bool found = false;
        // Only the groups that can be equal are compared, first found first.
        static const std::vector<int> kNone;
        const std::vector<int>& candidates =
            subs.GetSize() > 0 ? buckets.candidates(QzQntGroupBuckets::keyOf(subs, nullptr)) : kNone;
        for (std::size_t c = 0; c < candidates.size() && !found; ++c) {
            const int e = candidates[c];
            const QzArray<QzQntSubAreaData>& other = merged[e].subAreaArray();
            if (other.GetSize() != subs.GetSize()) continue;
            bool same = true;
            for (INT_PTR s = 0; s < subs.GetSize() && same; ++s) same = subs[s] == other[s];
            if (!same) continue;
            found = true;
            if (slabs) {
                const int before = held(merged[e], false);
                QzArray<QzQntSubAreaData> joined;
                joined.Copy(other);
                for (INT_PTR s = 0; s < joined.GetSize(); ++s)
                    if (joined[s].quantities() != nullptr && subs[s].quantities() != nullptr)
                        joined[s].quantities()->mainIds.Append(subs[s].quantities()->mainIds);
                merged[e].setSubAreaArray(joined);
                if (held(merged[e], false) != before) return qntout::kNoMemory;
            } else if (subs[0].quantities() != nullptr && subs[0].quantities()->mainIds.GetSize() != 0) {
                merged[e].addMainId(subs[0].quantities()->mainIds[0]);
            }
        }
        if (found) continue;
        if (slabs && subs.GetSize() > 0) {
            QzArray<QzQntSubAreaData> kept;
            kept.Add(subs[0]);
            const QzQuantitiesData* main = subs[0].quantities();
            for (INT_PTR s = 1; s < subs.GetSize(); ++s) {
                if (subs[s].subEntity() == zeva::kSubAreaSlab && !subs[s].connected()) continue;
                QzQntSubAreaData sub(subs[s]);
                if (typeCode == QzQntEntityType::kSlab && sub.quantities() != nullptr && main != nullptr &&
                    main->mainIds.GetSize() != 0)
                    for (INT_PTR i = 0; i < sub.quantities()->mainIds.GetSize(); ++i)
                        sub.quantities()->mainIds[i] = main->mainIds[0];
                kept.Add(sub);
            }
            copy.setSubAreaArray(kept);
            markReuse(copy);
        }
        // Filed as the group stands, which later records are compared with.
        buckets.add(QzQntGroupBuckets::keyOf(copy.subAreaArray(), nullptr), static_cast<int>(merged.GetSize()));
        merged.Add(copy);
        if (held(merged[merged.GetSize() - 1], false) != held(records[r], slabs && subs.GetSize() > 0))
            return qntout::kNoMemory;
    }
    return qntout::kDone;
}

CString JnDbQntOutputCalcManagerImp::descriptionOf(const QzArray<QzQntEntityData>& records,
                                                   const KvDbObjectId& object) {
    for (const QzQntEntityData& r : records)
        if (r.entityId().getId() == object) return r.description();
    return CString();
}

bool JnDbQntOutputCalcManagerImp::storyHolds(const JnStoryData& story, const QzQuantitiesData& record) const {
    return record.story == story.name && story.styleNames.contains(record.styleName);
}
