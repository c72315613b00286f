// Scene lines of structural members, stairs, railings and multi-view blocks.
#include "SceneParts.h"

#include <cmath>
#include <sstream>

#include "kvbase/strings.h"
#include "kvdb/KvDbAttribute.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbSymbolTable.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbMvBlock.h"
#include "qelarch/QelDbRailing.h"
#include "qelarch/QelDbStair.h"
#include "qelbase/QelDict.h"

namespace kvsample {

namespace {

// The style of that class and name, made when the drawing has none yet.
Korv::ErrorStatus styleNamed(KvDbDatabase* db, KvRxClass* cls, const wchar_t* name, KvDbObjectId& id, bool& made) {
    made = false;
    QelDict dict(qelarch::styleDictionaryName(cls), cls, db);
    id = dict.getAt(name);
    if (!id.isNull()) return Korv::eOk;
    made = true;
    return QelDbStyle::create(db, cls, name, id);
}

Korv::ErrorStatus appendTo(KvDbDatabase* db, KvDbObjectId block, KvDbEntity* e) {
    KvDbObjectPointer<KvDbBlockTableRecord> b(block, KvDb::kForWrite);
    if (b.openStatus() != Korv::eOk) {
        delete e;
        return b.openStatus();
    }
    Korv::ErrorStatus es = b->appendKvDbEntity(e);
    if (es != Korv::eOk) {
        delete e;
        return es;
    }
    (void)db;
    return e->close();
}

// A multi-view block definition of that name: one plan view block (a 1 x 1 square and an
// attribute "NR" with the default "1"), described by its name.
Korv::ErrorStatus mvBlockDefinition(KvDbDatabase* db, const std::wstring& name, KvDbObjectId& def) {
    bool made = false;
    Korv::ErrorStatus es = styleNamed(db, QelDbMvBlockDef::desc(), name.c_str(), def, made);
    if (es != Korv::eOk || !made) return es;
    KvDbObjectId block;
    {
        KvDbObjectPointer<KvDbBlockTable> bt(db->blockTableId(), KvDb::kForWrite);
        if (bt.openStatus() != Korv::eOk) return bt.openStatus();
        auto* b = new KvDbBlockTableRecord();
        if ((es = b->setName((name + L"_PLAN").c_str())) != Korv::eOk || (es = bt->add(block, b)) != Korv::eOk) {
            delete b;
            return es;
        }
        b->close();
    }
    const KvGePoint3d c[] = {{-0.5, -0.5, 0}, {0.5, -0.5, 0}, {0.5, 0.5, 0}, {-0.5, 0.5, 0}};
    for (int i = 0; i < 4; ++i)
        if ((es = appendTo(db, block, new KvDbLine(c[i], c[(i + 1) % 4]))) != Korv::eOk) return es;
    if ((es = appendTo(db, block, new KvDbAttributeDefinition(KvGePoint3d(0, 0, 0), L"1", L"NR", L"Nummer"))) !=
        Korv::eOk)
        return es;
    KvDbObjectPointer<QelDbMvBlockDef> d(def, KvDb::kForWrite);
    if (d.openStatus() != Korv::eOk) return d.openStatus();
    if ((es = d->setDescription(name.c_str())) != Korv::eOk) return es;
    return d->addViewBlock(L"Plan", block);
}

} // namespace

bool isPartLine(const std::string& kind) {
    return kind == "column" || kind == "beam" || kind == "arcbeam" || kind == "arccolumn" || kind == "stair" ||
           kind == "railing" || kind == "mvblock" || kind == "pline" || kind == "closedpline" || kind == "hatch" ||
           kind == "insert" || kind == "sectionpline";
}

Korv::ErrorStatus buildPart(KvDbDatabase* db, const std::string& kind, const std::string& name,
                            const std::vector<double>& v, PartAppend append, std::string& why, SceneResult& result) {
    Korv::ErrorStatus es = Korv::eOk;
    bool made = false;
    // A member given its kind's style ("Stuetze" or "Traeger") and appended; freed when refused.
    auto styledMember = [&](QelsDbMember* m, bool column) {
        KvDbObjectId style;
        Korv::ErrorStatus status =
            styleNamed(db, QelsDbMemberStyle::desc(), column ? L"Stuetze" : L"Traeger", style, made);
        if (status == Korv::eOk) status = m->setStyleId(style);
        if (status != Korv::eOk) {
            delete m;
            return status;
        }
        ++result.members;
        return append(m);
    };
    if (kind == "column" || kind == "beam") {
        const bool column = kind == "column";
        if (v.size() != (column ? 6u : 7u)) {
            why = column ? "column needs x y z0 z1 width depth" : "beam needs x0 y0 x1 y1 z width depth";
            return Korv::eBadInput;
        }
        if (column && v[3] <= v[2]) {
            std::ostringstream where;
            where << "the column's top z1 " << v[3] << " does not lie above its base z0 " << v[2];
            why = where.str();
            return Korv::eBadInput;
        }
        auto* m = new QelsDbMember;
        const KvGePoint3d a = column ? KvGePoint3d(v[0], v[1], v[2]) : KvGePoint3d(v[0], v[1], v[4]);
        const KvGePoint3d b = column ? KvGePoint3d(v[0], v[1], v[3]) : KvGePoint3d(v[2], v[3], v[4]);
        const double w = column ? v[4] : v[5], d = column ? v[5] : v[6];
        if (m->set(a, b, column ? QelsDbMember::kColumn : QelsDbMember::kBeam) != Korv::eOk ||
            m->setSection(w, d) != Korv::eOk) {
            delete m;
            why = "bad " + kind;
            return Korv::eBadInput;
        }
        return styledMember(m, column);
    }
    if (kind == "arcbeam" || kind == "arccolumn") {
        // A level beam bent in plan along the arc from its start to its end, the bulge as a
        // wall's (positive counter-clockwise); a column bent in the x-z plane through its foot,
        // a positive bulge bowing it towards +x.
        const bool column = kind == "arccolumn";
        if (v.size() != (column ? 7u : 8u) || v.back() == 0.0 || !(std::fabs(v.back()) <= 1.0)) {
            why = column ? "arccolumn needs x y z0 z1 width depth and a bulge of at most 1 in size, not 0"
                         : "arcbeam needs x0 y0 x1 y1 z width depth and a bulge of at most 1 in size, not 0";
            return Korv::eBadInput;
        }
        if (column && v[3] <= v[2]) {
            why = "the arccolumn's top z1 does not lie above its base z0";
            return Korv::eBadInput;
        }
        auto* m = new QelsDbMember;
        const double bulge = v.back();
        const KvGePoint3d a = column ? KvGePoint3d(v[0], v[1], v[2]) : KvGePoint3d(v[0], v[1], v[4]);
        const KvGePoint3d b = column ? KvGePoint3d(v[0], v[1], v[3]) : KvGePoint3d(v[2], v[3], v[4]);
        const KvGeVector3d chord = b - a;
        // The arc's middle: the chord's middle moved by the sagitta, to the chord's right in
        // plan for a beam, along +x for a column.
        const KvGeVector3d across =
            column ? KvGeVector3d(-chord.length(), 0.0, 0.0) : KvGeVector3d(-chord.y, chord.x, 0.0);
        const KvGePoint3d middle = a + chord / 2.0 - across * (bulge / 2.0);
        if (m->setArc(a, middle, b, column ? KvGeVector3d::kYAxis : KvGeVector3d::kZAxis,
                      column ? QelsDbMember::kColumn : QelsDbMember::kBeam) != Korv::eOk ||
            m->setSection(column ? v[4] : v[5], column ? v[5] : v[6]) != Korv::eOk) {
            delete m;
            why = "bad " + kind;
            return Korv::eBadInput;
        }
        return styledMember(m, column);
    }
    if (kind == "stair") {
        if (v.size() != 7) {
            why = "stair needs x0 y0 x1 y1 width risers riserheight";
            return Korv::eBadInput;
        }
        auto* s = new QelDbStair;
        KvDbObjectId style;
        if (v[5] != std::floor(v[5]) || s->setStraight(KvGePoint3d(v[0], v[1], 0), KvGePoint3d(v[2], v[3], 0), v[4],
                                                       static_cast<int>(v[5]), v[6]) != Korv::eOk) {
            delete s;
            why = "bad stair";
            return Korv::eBadInput;
        }
        if ((es = styleNamed(db, QelDbStairStyle::desc(), L"Treppe", style, made)) != Korv::eOk ||
            (es = s->setStyleId(style)) != Korv::eOk) {
            delete s;
            return es;
        }
        ++result.stairs;
        return append(s);
    }
    if (kind == "railing") {
        if (v.size() != 5 || !(v[4] > 0)) {
            why = "railing needs x0 y0 x1 y1 height";
            return Korv::eBadInput;
        }
        auto* r = new QelDbRailing;
        QelGePolyline2d path;
        KvDbObjectId style;
        if (path.appendSegment(QelGeSegment2d(KvGePoint2d(v[0], v[1]), KvGePoint2d(v[2], v[3]))) != Korv::eOk ||
            r->setPath(path) != Korv::eOk || r->setHeight(v[4]) != Korv::eOk) {
            delete r;
            why = "bad railing";
            return Korv::eBadInput;
        }
        // One style per height: a top rail 0.05 wide at the height and posts 0.06 wide.
        const std::wstring styleName =
            L"Gelaender " + kv::fromUtf8(std::to_string(static_cast<int>(std::lround(v[4] * 100))));
        if ((es = styleNamed(db, QelDbRailingStyle::desc(), styleName.c_str(), style, made)) != Korv::eOk) {
            delete r;
            return es;
        }
        if (made) {
            KvDbObjectPointer<QelDbRailingStyle> st(style, KvDb::kForWrite);
            if ((es = st.openStatus()) != Korv::eOk ||
                (es = st->setPart(QelDbRailingStyle::kTopRail, true, 0.05, v[4])) != Korv::eOk ||
                (es = st->setPart(QelDbRailingStyle::kPost, true, 0.06, v[4] - 0.05)) != Korv::eOk) {
                delete r;
                return es;
            }
        }
        if ((es = r->setStyleId(style)) != Korv::eOk) {
            delete r;
            return es;
        }
        ++result.railings;
        return append(r);
    }
    if (kind == "pline" || kind == "closedpline") {
        if (v.size() < 4 || v.size() % 2 != 0) {
            why = kind + " needs x0 y0 x1 y1 ...";
            return Korv::eBadInput;
        }
        auto* p = new KvDbPolyline;
        for (size_t i = 0; i + 1 < v.size(); i += 2) {
            if (p->addVertexAt(p->numVerts(), KvGePoint2d(v[i], v[i + 1])) != Korv::eOk) {
                delete p;
                why = "bad " + kind;
                return Korv::eBadInput;
            }
        }
        p->setClosed(kind == "closedpline");
        ++result.polylines;
        return append(p);
    }
    // sectionpline x0 y0 z0 x1 y1 z1 ...: an open polyline through world points that stand in one
    // upright plane, the plane's x running from the first point to the last in plan.
    if (kind == "sectionpline") {
        const double dx = v.size() >= 6 ? v[v.size() - 3] - v[0] : 0.0;
        const double dy = v.size() >= 6 ? v[v.size() - 2] - v[1] : 0.0;
        const double run = std::hypot(dx, dy);
        if (v.size() < 6 || v.size() % 3 != 0 || !(run > 1e-9)) {
            why = "sectionpline needs x0 y0 z0 x1 y1 z1 ..., the first and last point apart in plan";
            return Korv::eBadInput;
        }
        // The plane's normal is x cross Z: the host's arbitrary-axis rule then gives x back and Z
        // as the plane's y.
        const KvGeVector3d along(dx / run, dy / run, 0.0);
        const KvGeVector3d normal = along.crossProduct(KvGeVector3d::kZAxis);
        const double elevation = normal.x * v[0] + normal.y * v[1];
        auto* p = new KvDbPolyline;
        for (size_t i = 0; i + 2 < v.size(); i += 3) {
            if (std::fabs(normal.x * v[i] + normal.y * v[i + 1] - elevation) > 1e-9 ||
                p->addVertexAt(p->numVerts(), KvGePoint2d(along.x * v[i] + along.y * v[i + 1], v[i + 2])) !=
                    Korv::eOk) {
                delete p;
                why = "sectionpline points must stand in one upright plane";
                return Korv::eBadInput;
            }
        }
        if (p->setNormal(normal) != Korv::eOk) {
            delete p;
            why = "bad sectionpline";
            return Korv::eBadInput;
        }
        p->setElevation(elevation);
        ++result.polylines;
        return append(p);
    }
    // hatch PATTERN DEG x0 y0 b0 ...: one loop of bulged edges, the pattern at that angle.
    // insert NAME x y DEG x0 y0 b0 ...: a reference, turned by DEG, to the block NAME, which holds
    // (made on first use) an ANSI31 hatch of the loop and the loop as a closed polyline.
    if (kind == "hatch" || kind == "insert") {
        const size_t head = kind == "hatch" ? 1 : 3;
        if (name.empty() || v.size() < head + 9 || (v.size() - head) % 3 != 0) {
            why = kind == "hatch" ? "hatch needs PATTERN DEG x0 y0 b0 x1 y1 b1 x2 y2 b2 ..."
                                  : "insert needs NAME x y DEG x0 y0 b0 x1 y1 b1 x2 y2 b2 ...";
            return Korv::eBadInput;
        }
        KvArray<KvGePoint2d> points;
        KvArray<double> bulges;
        for (size_t i = head; i + 2 < v.size(); i += 3) {
            points.append(KvGePoint2d(v[i], v[i + 1]));
            bulges.append(v[i + 2]);
        }
        const auto hatchOf = [&](const wchar_t* pattern, double angle) -> KvDbHatch* {
            auto* h = new KvDbHatch;
            if (h->setPattern(KvDbHatchDefs::kPreDefined, pattern) != Korv::eOk ||
                h->setPatternAngle(angle) != Korv::eOk ||
                h->appendLoop(KvDbHatchDefs::kExternal | KvDbHatchDefs::kPolyline, points, bulges) != Korv::eOk) {
                delete h;
                return nullptr;
            }
            return h;
        };
        if (kind == "hatch") {
            KvDbHatch* h = hatchOf(kv::fromUtf8(name).c_str(), v[0] * M_PI / 180.0);
            if (h == nullptr) {
                why = "bad hatch loop";
                return Korv::eBadInput;
            }
            ++result.hatches;
            return append(h);
        }
        const std::wstring blockName = kv::fromUtf8(name);
        KvDbObjectId block;
        {
            KvDbObjectPointer<KvDbBlockTable> bt(db->blockTableId(), KvDb::kForWrite);
            if (bt.openStatus() != Korv::eOk) return bt.openStatus();
            if (bt->getAt(blockName.c_str(), block) != Korv::eOk) {
                auto* b = new KvDbBlockTableRecord();
                if ((es = b->setName(blockName.c_str())) != Korv::eOk || (es = bt->add(block, b)) != Korv::eOk) {
                    delete b;
                    return es;
                }
                b->close();
                KvDbHatch* h = hatchOf(L"ANSI31", 0.0);
                if (h == nullptr) {
                    why = "bad insert loop";
                    return Korv::eBadInput;
                }
                if ((es = appendTo(db, block, h)) != Korv::eOk) return es;
                auto* outline = new KvDbPolyline;
                for (int i = 0; i < points.length(); ++i) (void)outline->addVertexAt(i, points[i], bulges[i]);
                outline->setClosed(true);
                if ((es = appendTo(db, block, outline)) != Korv::eOk) return es;
            }
        }
        auto* ref = new KvDbBlockReference(KvGePoint3d(v[0], v[1], 0), block);
        if ((es = ref->setRotation(v[2] * M_PI / 180.0)) != Korv::eOk) {
            delete ref;
            return es;
        }
        ++result.references;
        return append(ref);
    }
    // mvblock NAME x y
    if (name.empty() || v.size() != 2) {
        why = "mvblock needs NAME x y";
        return Korv::eBadInput;
    }
    KvDbObjectId def;
    if ((es = mvBlockDefinition(db, kv::fromUtf8(name), def)) != Korv::eOk) return es;
    auto* ref = new QelDbMvBlockRef;
    if ((es = ref->setDefinitionId(def)) != Korv::eOk ||
        (es = ref->setLocation(KvGePoint3d(v[0], v[1], 0))) != Korv::eOk) {
        delete ref;
        return es;
    }
    ++result.mvblocks;
    return append(ref);
}

} // namespace kvsample
