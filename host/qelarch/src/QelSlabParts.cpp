// Components, interference items, body modifiers and body queries of slabs and roof slabs.
#include "qelarch/QelSlabParts.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "kvdb/KvDbDwgFiler.h"
#include "qelarch/QelArchGeometry.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbSlab.h"
#include "qelbase/QelDbGeo.h"
#include "qelprofile/QelGeRing.h"
#include "QelArchInternal.h"

namespace {
constexpr Korv::Int16 kPartsVersion = 2; // 2: the second body-part list
constexpr int kMaxFiled = 100000;

void freeBodies(KvArray<Volumod::Body*>& bodies) {
    for (int i = 0; i < bodies.length(); ++i) delete bodies[i];
    bodies.setLogicalLength(0);
}

// Subtracts from each body the world bodies of the kind-1 interference items it overlaps,
// taken into the owner's coordinates.
void cutBySlabInterference(const QelDbGeo* owner, const std::vector<QelInterferenceItem>& items,
                           std::vector<Volumod::Body>& bodies) {
    const Volumod::Transf3d toOwn(owner->getEcs().inverse());
    for (const QelInterferenceItem& item : items) {
        if (item.kind != 1) continue;
        QelDbGeo* geo = nullptr;
        if (kvdbOpenObject(geo, item.object, KvDb::kForRead) != Korv::eOk) continue;
        Volumod::Body cutter;
        const Korv::ErrorStatus es = geo->bodyWorld(cutter);
        geo->close();
        if (es != Korv::eOk || cutter.isNull()) continue;
        cutter.transform(toOwn);
        for (Volumod::Body& b : bodies)
            if (!b.isNull() && b.interfere(cutter) == 2) b -= cutter;
    }
}
} // namespace

QelGeProfile QelSlabParts::outerRings(const QelGeProfile& outline) {
    QelGeProfile outer;
    for (int i = 0; i < outline.numRings(); ++i) {
        const QelGeRing* r = outline.ringAt(i);
        if (r != nullptr && !r->isClockwise()) outer.takeRing(new QelGeRing(*r));
    }
    return outer;
}

Korv::ErrorStatus QelSlabParts::finishBody(const QelDbGeo* owner, Volumod::Body& body, bool interference,
                                           bool applyModifiers) const {
    if (owner == nullptr) return Korv::eBadInput;
    try {
        if (applyModifiers)
            for (const QelBodyModifier& m : modifiers) qelarch::applyBodyModifier(m, body);
        if (interference) {
            std::vector<Volumod::Body> one(1);
            one[0] = std::move(body);
            cutBySlabInterference(owner, items, one);
            body = std::move(one[0]);
        }
    } catch (const Volumod::ErrorCode&) {
        return Korv::eModelerFailed;
    }
    return Korv::eOk;
}

namespace qelarch {
void addNumberedHole(QelGeProfile& outline, const QelGeRing& ring) {
    int highest = -1;
    for (int i = 0; i < outline.numRings(); ++i)
        if (const QelGeRing* r = outline.ringAt(i); r != nullptr && r->id() > highest) highest = r->id();
    auto* hole = new QelGeRing(ring);
    hole->setOrientation(false);
    hole->setId(highest + 1);
    outline.takeRing(hole);
}

Korv::ErrorStatus setPartsComponents(QelSlabParts& parts, const std::vector<QelSlabComponent>& comps) {
    QelSlabComponentTable table;
    if (Korv::ErrorStatus es = table.set(comps); es != Korv::eOk) return es;
    parts.components = table.components();
    return Korv::eOk;
}
} // namespace qelarch

namespace qelarch {
std::vector<QelSlabComponent> effectiveSlabComponents(const std::vector<QelSlabComponent>& own, double baseThickness) {
    if (!own.empty()) return own;
    return {{L"Slab", baseThickness, 0, L""}};
}

double slabComponentThickness(const std::vector<QelSlabComponent>& own, int index, double baseThickness) {
    const std::vector<QelSlabComponent> comps = effectiveSlabComponents(own, baseThickness);
    return index >= 0 && index < static_cast<int>(comps.size()) ? comps[static_cast<size_t>(index)].thickness : -1.0;
}

double slabComponentOffsetFromLocation(const std::vector<QelSlabComponent>& own, int index, double baseThickness) {
    const std::vector<QelSlabComponent> comps = effectiveSlabComponents(own, baseThickness);
    if (index < 0 || index >= static_cast<int>(comps.size())) return -1.0;
    double below = 0.0;
    for (size_t k = static_cast<size_t>(index) + 1; k < comps.size(); ++k) below += comps[k].thickness;
    return below;
}
} // namespace qelarch

const KvDbDatabase* QelSlabParts::rulesDrawing(const QelDbGeo* owner) const {
    const KvDbDatabase* own = owner != nullptr ? owner->database() : nullptr;
    return own != nullptr ? own : copiedFrom;
}

std::vector<QelSlabComponent> QelSlabParts::effective(double baseThickness) const {
    return qelarch::effectiveSlabComponents(components, baseThickness);
}

double QelSlabParts::overallThickness(double baseThickness) const {
    if (components.empty()) return baseThickness;
    double t = 0.0;
    for (const QelSlabComponent& c : components) t += c.thickness;
    return t;
}

double QelSlabParts::componentThickness(int index, double baseThickness) const {
    return qelarch::slabComponentThickness(components, index, baseThickness);
}

double QelSlabParts::componentOffset(int index, double baseThickness) const {
    const std::vector<QelSlabComponent> comps = effective(baseThickness);
    if (index < 0 || index >= static_cast<int>(comps.size())) return -1.0;
    double depth = 0.0;
    for (int k = 0; k < index; ++k) depth += comps[static_cast<size_t>(k)].thickness;
    return depth;
}

double QelSlabParts::overhang(int edge) const {
    return edge >= 0 && edge < static_cast<int>(overhangs.size()) ? overhangs[static_cast<size_t>(edge)] : 0.0;
}

Korv::ErrorStatus QelSlabParts::componentBodies(const QelDbGeo* owner, const QelGeProfile& outline,
                                                double baseThickness, KvArray<Volumod::Body*>& bodies,
                                                bool interference, bool applyModifiers, bool cutHoles) const {
    bodies.setLogicalLength(0); // what the caller left in the list stays the caller's
    qelarch::testing::bodyQueryHook();
    if (owner == nullptr) return Korv::eBadInput;
    const std::vector<QelSlabComponent> comps = effective(baseThickness);
    const double total = overallThickness(baseThickness);
    const QelGeProfile shape = cutHoles ? outline : outerRings(outline);
    std::vector<Volumod::Body> out(comps.size());
    // A roof slab's leaning edges lean through every ply: each is its slice of the leaning body.
    std::vector<QelRoofSlabEdgeCut> cuts;
    if (const QelDbRoofSlab* roofSlab = QelDbRoofSlab::cast(owner))
        for (int i = 0; i < roofSlab->numEdgeCuts(); ++i) {
            QelRoofSlabEdgeCut cut;
            if (roofSlab->getEdgeCut(i, cut) == Korv::eOk) cuts.push_back(cut);
        }
    const bool leaning =
        std::any_of(cuts.begin(), cuts.end(), [](const QelRoofSlabEdgeCut& cut) { return cut.angle != 0.0; });
    try {
        double top = total;
        for (size_t k = 0; k < comps.size(); ++k) {
            const double t = comps[k].thickness;
            top -= t;
            if (t <= 0.0) continue;
            const Korv::ErrorStatus es =
                leaning ? qelarch::leaningSlabBody(shape, top, top + t, cuts, out[k], rulesDrawing(owner))
                        : qelarch::extrudeProfile(shape, t, out[k], rulesDrawing(owner));
            if (es != Korv::eOk) return es;
            if (!leaning) out[k].translate(Volumod::Vector3d(0, 0, top));
        }
        if (applyModifiers) {
            for (const QelBodyModifier& m : modifiers) {
                const int k = qelarch::componentIndexOfId(comps, m.componentId);
                if (k < 0) continue;
                qelarch::applyBodyModifier(m, out[static_cast<size_t>(k)]);
            }
        }
        if (interference) cutBySlabInterference(owner, items, out);
    } catch (const Volumod::ErrorCode&) {
        return Korv::eModelerFailed;
    }
    for (Volumod::Body& b : out) bodies.append(b.isNull() ? nullptr : new Volumod::Body(std::move(b)));
    return Korv::eOk;
}

Korv::ErrorStatus QelSlabParts::shrinkWrapBody(const QelDbGeo* owner, const QelGeProfile& outline, double baseThickness,
                                               Volumod::Body& body, bool interference, bool applyModifiers,
                                               bool cutHoles) const {
    body.init(true);
    KvArray<Volumod::Body*> parts;
    Korv::ErrorStatus es =
        componentBodies(owner, outline, baseThickness, parts, interference, applyModifiers, cutHoles);
    if (es != Korv::eOk) return es;
    try {
        for (int i = 0; i < parts.length(); ++i) {
            if (parts[i] == nullptr) continue;
            if (body.isNull()) body = *parts[i];
            else body += *parts[i];
        }
    } catch (const Volumod::ErrorCode&) {
        body.init(true);
        es = Korv::eModelerFailed;
    }
    freeBodies(parts);
    if (es == Korv::eOk && applyModifiers) es = applyParts(baseThickness, body);
    return es;
}

Korv::ErrorStatus QelSlabParts::applyParts(double baseThickness, Volumod::Body& body) const {
    const std::vector<QelSlabComponent> comps = effective(baseThickness);
    // A modifier of a component is that component's, applied where the components are built.
    const auto ofAComponent = [&](const QelBodyModifier& m) {
        return qelarch::componentIndexOfId(comps, m.componentId) >= 0;
    };
    if (Korv::ErrorStatus es = qelarch::applyBodyParts(modifiers, false, 0, body, ofAComponent); es != Korv::eOk)
        return es;
    return qelarch::applyBodyParts(joinParts, true, QelBodyModifier::kSubtract, body);
}

void QelSlabParts::dwgOut(KvDbDwgFiler* f) const {
    f->writeInt16(kPartsVersion);
    f->writeInt32(static_cast<Korv::Int32>(components.size()));
    for (const QelSlabComponent& c : components) {
        f->writeString(c.name);
        f->writeDouble(c.thickness);
        f->writeUInt16(c.id);
        f->writeString(c.material);
    }
    f->writeInt32(static_cast<Korv::Int32>(items.size()));
    for (const QelInterferenceItem& i : items) {
        f->writeInt16(static_cast<Korv::Int16>(i.kind));
        f->writeSoftPointerId(KvDbSoftPointerId(i.object));
    }
    f->writeInt32(static_cast<Korv::Int32>(modifiers.size()));
    for (const QelBodyModifier& m : modifiers) {
        f->writeInt16(static_cast<Korv::Int16>(m.opCode));
        f->writeUInt16(m.componentId);
        qelbase::writeBody(f, m.body);
    }
    f->writeInt32(static_cast<Korv::Int32>(overhangs.size()));
    for (double o : overhangs) f->writeDouble(o);
    qelarch::writeBodyParts(f, joinParts);
}

Korv::ErrorStatus QelSlabParts::dwgIn(KvDbDwgFiler* f) {
    Korv::Int16 version = 0;
    if (Korv::ErrorStatus es = qelarch::readVersion(f, kPartsVersion, version); es != Korv::eOk) return es;
    QelSlabParts in;
    Korv::Int32 n = 0;
    auto count = [&]() {
        f->readInt32(&n);
        return f->filerStatus() == Korv::eOk && n >= 0 && n <= kMaxFiled;
    };
    if (!count()) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
    in.components.resize(static_cast<size_t>(n));
    for (QelSlabComponent& c : in.components) {
        f->readString(c.name);
        f->readDouble(&c.thickness);
        f->readUInt16(&c.id);
        f->readString(c.material);
    }
    if (!count()) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
    for (int i = 0; i < n; ++i) {
        Korv::Int16 kind = 0;
        KvDbSoftPointerId id;
        f->readInt16(&kind);
        f->readSoftPointerId(&id);
        in.items.push_back({kind, id});
    }
    if (!count()) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
    for (int i = 0; i < n; ++i) {
        QelBodyModifier m;
        Korv::Int16 op = 0;
        f->readInt16(&op);
        f->readUInt16(&m.componentId);
        m.opCode = op;
        qelbase::readBody(f, m.body);
        if (f->filerStatus() != Korv::eOk) return f->filerStatus();
        in.modifiers.push_back(std::move(m));
    }
    if (!count()) return f->filerStatus() != Korv::eOk ? f->filerStatus() : Korv::eFileCorrupt;
    in.overhangs.resize(static_cast<size_t>(n));
    for (double& o : in.overhangs) f->readDouble(&o);
    if (f->filerStatus() != Korv::eOk) return f->filerStatus();
    if (version >= 2)
        if (Korv::ErrorStatus es = qelarch::readBodyParts(f, in.joinParts); es != Korv::eOk) return es;
    *this = std::move(in);
    return Korv::eOk;
}
