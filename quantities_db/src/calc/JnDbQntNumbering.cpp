/// \file Numbered descriptions and sub-area names: once a take-off is complete, every
/// standard description becomes the kind's text, a running number per kind and the
/// element's style or shape; the sub-areas of walls, slabs and roof slabs are numbered
/// the same way per building part. A text the user changed is never renumbered.
#include <map>

#include "core/ZevaQntSupportFiles.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaQuantitiesDb/JnDbQntCalculationManagerImp.h"
#include "kvdb/KvDbEntity.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"

namespace {

constexpr unsigned kReusedText = 8252, kPlyWordText = 8255;

CString text(unsigned id) { return qnt::moduleCString(id); }

CString withNumber(const CString& base, int number, bool follows) {
    CString out;
    out.Format(follows ? L"%s%d_" : L"%s%d", base.GetString(), number);
    return out;
}

// The numbered text with what tells the object apart ("Fenster1_Dreh"); without
// such a part the name ends at its number, not in a bare "_".
CString withNumber(const CString& base, int number, const CString& part) {
    return part.IsEmpty() ? withNumber(base, number, false) : withNumber(base, number, true) + part;
}

// Running numbers of one call, one per key (a standard text, or a text and a kind).
class Counters {
public:
    int next(unsigned key) {
        int& n = mNext[key];
        if (n == 0) n = 1;
        return n++;
    }

private:
    std::map<unsigned, int> mNext;
};

// The style name of an entity: its own record's, else that of its first sub-area's
// record (slabs and roofs keep their record there).
CString styleOf(const QzQntEntityData& record) {
    if (const QzQuantitiesData* q = record.quantities()) return q->styleName;
    const QzArray<QzQntSubAreaData>& subs = record.subAreaArray();
    if (subs.GetSize() > 0 && subs[0].quantities() != nullptr) return subs[0].quantities()->styleName;
    return CString();
}

} // namespace

int JnDbQntCalculationManagerImp::getShapeText(const QzQuantitiesData* record, CString& out) const {
    out = CString();
    if (record == nullptr) return Korv::eBadInput;
    if (const auto* opening = dynamic_cast<const QzQntOpeningData*>(record)) {
        const int shape = opening->shape;
        if (shape >= 0 && shape <= 12) out = text(8161 + shape);
        else if (shape == 13) out = opening->profileName;
        else if (shape == 14) out = text(8189);
        return Korv::eOk;
    }
    if (const auto* solid = dynamic_cast<const QzQnt3dSolidData*>(record)) {
        if (solid->shape >= 0 && solid->shape <= 14) out = text(8174 + solid->shape);
        return Korv::eOk;
    }
    if (const auto* roof = dynamic_cast<const QzQntRoofData*>(record)) out = QzQntRoofData::formName(roof->shape);
    return Korv::eOk;
}

int JnDbQntCalculationManagerImp::numberEntityDescriptions(QzArray<QzQntEntityData>& records) {
    Counters counters;
    ZevaIfRefurbish* service = refurbishService;
    // The state label of the object: in front or behind by the state's setting.
    auto decorate = [&](const QzQntEntityData& record, CString& t) {
        if (service == nullptr) return;
        const int state = service->getRefurbishState(record.entityId().getId(), 0);
        const int index = state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : -1;
        if (index < 0) return;
        t = refurbishPrefixFirst[index] ? refurbishPrefix[index] + t : t + refurbishSuffix[index];
    };
    auto reused = [&](const QzQntEntityData& record, CString& t) {
        if (service != nullptr && service->isElementReused(record.entityId().getId())) t += text(kReusedText);
    };
    // Windows and doors with a bracket part: the number and style go in front of it.
    auto bracketRule = [&](QzQntEntityData& record, int number) {
        CString d = record.description();
        const int at = d.Find(L"_[");
        if (at < 0) return;
        CString inserted;
        inserted.Format(L"%d_", number);
        d = d.Left(at) + inserted + styleOf(record) + d.Mid(at);
        reused(record, d);
        record.setDescription(d);
        if (QzQuantitiesData* q = record.quantities()) {
            const int underscore = d.Find(L'_');
            q->styleName = underscore >= 0 ? d.Mid(underscore + 1) : CString();
        }
    };

    for (INT_PTR i = 0; i < records.GetSize(); ++i) {
        QzQntEntityData& record = records[i];
        const CString d = record.description();
        const CString s = styleOf(record);
        CString shape;
        (void)getShapeText(record.quantities(), shape); // an unknown shape has no text
        CString t;
        switch (record.type()) {
        case QzQntEntityType::kWall:
        case QzQntEntityType::kColumn:
        case QzQntEntityType::kSlab:
        case QzQntEntityType::kCurtainWall:
        case QzQntEntityType::kCurtainWallUnit:
        case QzQntEntityType::kWindowAssembly:
        case QzQntEntityType::kRoofSlab:
        case QzQntEntityType::kRailing:
        case QzQntEntityType::kStair:
        case QzQntEntityType::kNewBreakThrough:
        case QzQntEntityType::kClosedBreakThrough: {
            static const std::map<QzQntEntityType, unsigned> kTexts = {{QzQntEntityType::kWall, 8054},
                                                                       {QzQntEntityType::kColumn, 8026},
                                                                       {QzQntEntityType::kSlab, 8028},
                                                                       {QzQntEntityType::kCurtainWall, 8142},
                                                                       {QzQntEntityType::kCurtainWallUnit, 8140},
                                                                       {QzQntEntityType::kWindowAssembly, 8143},
                                                                       {QzQntEntityType::kRoofSlab, 8141},
                                                                       {QzQntEntityType::kRailing, 8203},
                                                                       {QzQntEntityType::kStair, 8204},
                                                                       {QzQntEntityType::kNewBreakThrough, 8253},
                                                                       {QzQntEntityType::kClosedBreakThrough, 8254}};
            const unsigned id = kTexts.at(record.type());
            const int n = counters.next(id);
            t = text(id);
            if (d == t) {
                CString named = withNumber(t, n, s);
                reused(record, named);
                record.setDescription(named);
            }
            break;
        }
        case QzQntEntityType::kBeam: {
            if (d != text(8027)) break;
            QelsDbMember* member = nullptr;
            if (kvdbOpenObject(member, record.entityId().getId(), KvDb::kForRead) != Korv::eOk) break;
            const int kind = member->memberType();
            member->close();
            if (kind != 0 && kind != 2) break;
            const unsigned id = kind == 0 ? 8027 : 8191;
            CString named = withNumber(text(id), counters.next(id), s);
            reused(record, named);
            record.setDescription(named);
            break;
        }
        case QzQntEntityType::kRoof:
        case QzQntEntityType::kMassElement:
        case QzQntEntityType::kOpening: {
            const unsigned id = record.type() == QzQntEntityType::kRoof          ? 8058
                                : record.type() == QzQntEntityType::kMassElement ? 8059
                                                                                 : 8057;
            t = text(id);
            // Roofs number only their standard descriptions; the others every record.
            if (record.type() != QzQntEntityType::kRoof || d == t) {
                const int n = counters.next(id);
                if (d == t) {
                    CString named = withNumber(t, n, shape);
                    decorate(record, named);
                    reused(record, named);
                    record.setDescription(named);
                }
            }
            break;
        }
        case QzQntEntityType::kMassGroup: {
            t = text(8139);
            const int n = counters.next(8139);
            if (d == t) {
                const CString own = record.quantities() != nullptr ? record.quantities()->description : CString();
                CString named = withNumber(t, n, own);
                decorate(record, named);
                reused(record, named);
                record.setDescription(named);
            }
            break;
        }
        case QzQntEntityType::kMvBlock: {
            t = text(8060);
            const int n = counters.next(8060);
            CString named = d == t ? withNumber(t, n, false) : d;
            decorate(record, named);
            reused(record, named);
            record.setDescription(named);
            break;
        }
        case QzQntEntityType::kBlock: {
            CString named = d;
            KvDbBlockReference* reference = nullptr;
            if (kvdbOpenObject(reference, record.entityId().getId(), KvDb::kForRead) == Korv::eOk) {
                KvDbBlockTableRecord* block = nullptr;
                if (kvdbOpenObject(block, reference->blockTableRecord(), KvDb::kForRead) == Korv::eOk) {
                    if (block->xrefStatus() != 0) decorate(record, named);
                    block->close();
                }
                reference->close();
            }
            reused(record, named);
            record.setDescription(named);
            break;
        }
        case QzQntEntityType::k2dElement: {
            for (unsigned id : {8144u, 8145u, 8147u, 8146u, 8148u, 8149u}) {
                if (d != text(id)) continue;
                CString named = withNumber(d, counters.next(id), false);
                decorate(record, named);
                reused(record, named);
                record.setDescription(named);
                break;
            }
            break;
        }
        case QzQntEntityType::kWindow: {
            // Roof windows and windows count apart (keys 8300 and 8055).
            if (d == text(8300) || d == text(8055)) {
                const unsigned id = d == text(8300) ? 8300 : 8055;
                CString named = withNumber(d, counters.next(id), s);
                reused(record, named);
                record.setDescription(named);
            } else {
                bracketRule(record, counters.next(8055));
            }
            break;
        }
        case QzQntEntityType::kDoor: {
            t = text(8056);
            const int n = counters.next(8056);
            if (d == t) {
                CString named = withNumber(t, n, s);
                reused(record, named);
                record.setDescription(named);
            } else {
                bracketRule(record, n);
            }
            break;
        }
        default: break;
        }
        if (record.type() == QzQntEntityType::kWall || record.type() == QzQntEntityType::kSlab ||
            record.type() == QzQntEntityType::kRoofSlab) {
            QzArray<QzQntSubAreaData> subs = record.subAreaArray();
            (void)numberSubAreaNames(subs);
            record.setSubAreaArray(subs);
        }
    }
    return 0;
}

int JnDbQntCalculationManagerImp::numberSubAreaNames(QzArray<QzQntSubAreaData>& subs) {
    Counters counters;
    QzArray<QzDbObjectId> slabs;
    ZevaIfRefurbish* service = refurbishService;
    auto decorate = [&](const QzQntSubAreaData& sub, CString& t) {
        if (service == nullptr) return;
        const int state = sub.refType();
        const int index = state == 1 ? 0 : state == 0 ? 1 : state == 2 ? 2 : -1;
        if (index < 0) return;
        t = refurbishPrefixFirst[index] ? refurbishPrefix[index] + t : t + refurbishSuffix[index];
    };
    auto reused = [&](const QzQntSubAreaData& sub, CString& t) {
        if (sub.isReused()) t += text(kReusedText);
    };

    for (INT_PTR i = 0; i < subs.GetSize(); ++i) {
        QzQntSubAreaData& sub = subs[i];
        const QzQuantitiesData* q = sub.quantities();
        const CString s = q != nullptr ? q->styleName : CString();
        CString n = sub.name();
        switch (sub.subEntity()) {
        case zeva::kSubAreaDoor:
        case zeva::kSubAreaWindow:
        case zeva::kSubAreaWindowAssembly: {
            const unsigned id = sub.subEntity() == zeva::kSubAreaDoor     ? 8056
                                : sub.subEntity() == zeva::kSubAreaWindow ? 8055
                                                                          : 8143;
            const int number = counters.next(id);
            if (n == text(id)) {
                CString named = withNumber(n, number, s);
                reused(sub, named);
                sub.setName(named);
            }
            break;
        }
        case zeva::kSubAreaOpening:
        case zeva::kSubAreaMassElement: {
            const unsigned id = sub.subEntity() == zeva::kSubAreaOpening ? 8057 : 8059;
            const int number = counters.next(id);
            if (n == text(id)) {
                CString shape;
                (void)getShapeText(q, shape); // an unknown shape has no text
                CString named = withNumber(n, number, shape);
                decorate(sub, named);
                reused(sub, named);
                sub.setName(named);
            }
            break;
        }
        case zeva::kSubAreaSlab: {
            const auto* slab = dynamic_cast<const QzQntSlabData*>(q);
            if (slab == nullptr) break;
            const QzDbObjectId object(slab->objectId, KvDbHandle(), QzArray<KvDbHandle>());
            INT_PTR at = 0;
            while (at < slabs.GetSize() && !(slabs[at] == object)) ++at;
            if (at == slabs.GetSize()) slabs.Add(object);
            const int slabNumber = static_cast<int>(at) + 1;
            const int p = slab->wallPlys.index;
            if (n == text(8028) && p >= 0 && p < slab->plies.GetSize()) {
                // "Decke1_Stil_Schicht1:Beton": a part the slab lacks (no style, no material)
                // leaves no separator behind, so that no name reads "Decke1__Schicht1:".
                CString named = withNumber(n, slabNumber, s);
                CString ply;
                ply.Format(L"_%s%d", text(kPlyWordText).GetString(), p + 1);
                named += ply;
                if (!slab->plies[p].material.IsEmpty()) named += L":" + slab->plies[p].material;
                if (sub.isReused()) named += text(kReusedText);
                n = named;
                sub.setName(n);
            }
            if (n.Find(text(8026)) >= 0) {
                const int number = counters.next(8026);
                if (n == text(8026)) {
                    CString named = withNumber(n, number, s);
                    reused(sub, named);
                    sub.setName(named);
                }
            }
            break;
        }
        case zeva::kSubAreaRoofSlab: {
            for (unsigned id : {8059u, 8301u, 8300u}) {
                const CString c = text(id);
                if (n.Find(c) < 0) continue;
                const int number = counters.next(id);
                if (n != c) continue;
                CString named = id == 8301 ? withNumber(n, number, false) : withNumber(n, number, s);
                if (id == 8301) decorate(sub, named);
                reused(sub, named);
                n = named;
                sub.setName(n);
            }
            break;
        }
        default: break;
        }
    }
    return 0;
}
