// Deep clone and write-block clone: every reference among the copies is
// translated; between drawings the records used are mapped by name or copied.
#include <string>
#include <vector>

#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbIdMapping.h"
#include "kvdb/KvDbXrecord.h"

namespace {
KvDbObjectId mappedOf(const KvDbIdMapping& m, KvDbObjectId key) {
    KvDbIdPair p;
    p.setKey(key);
    return m.compute(p) ? p.value() : KvDbObjectId();
}
} // namespace

TEST(KvDbClone, DeepCloneBetweenDrawingsMapsEveryReference) {
    KvDbDatabase src, dst;
    KvDbObjectId wand = addLayer(&src, L"WAND", 5);
    addLayer(&dst, L"WAND", 1); // exists there already
    KvDbObjectId decke = addLayer(&src, L"DECKE", 3);
    // A block with a line, a reference to it, a line with an extension
    // dictionary holding an xrecord, and a 3D polyline with its vertices.
    KvDbObjectId blk;
    {
        KvDbObjectPointer<KvDbBlockTable> bt(src.blockTableId(), KvDb::kForWrite);
        auto* b = new KvDbBlockTableRecord();
        EXPECT_EQ(b->setName(L"TUER"), Korv::eOk);
        ASSERT_EQ(bt->add(blk, b), Korv::eOk);
        b->close();
    }
    addEntity(&src, new KvDbLine({0, 0, 0}, {1, 0, 0}), blk);
    auto* ref = new KvDbBlockReference({5, 5, 0}, blk);
    KvDbObjectId refId = addEntity(&src, ref);
    auto* line = new KvDbLine({0, 0, 0}, {3, 0, 0});
    KvDbObjectId lineId = addEntity(&src, line);
    {
        KvDbObjectPointer<KvDbLine> l(lineId, KvDb::kForWrite);
        EXPECT_EQ(l->setLayer(wand), Korv::eOk);
        EXPECT_EQ(l->createExtensionDictionary(), Korv::eOk);
        KvDbObjectPointer<KvDbDictionary> xd(l->extensionDictionary(), KvDb::kForWrite);
        auto* x = new KvDbXrecord();
        ads_name name;
        EXPECT_EQ(kvdbGetAdsName(name, refId), Korv::eOk);
        resbuf* rb = kvutBuildList(340, name, 0);
        EXPECT_EQ(xd->setAt(L"LINK", x), Korv::eOk);
        EXPECT_EQ(x->setFromRbChain(rb), Korv::eOk);
        kvutRelRb(rb);
        x->close();
    }
    KvArray<KvGePoint3d> pts;
    pts.append(KvGePoint3d(0, 0, 0));
    pts.append(KvGePoint3d(1, 1, 1));
    auto* p3 = new KvDb3dPolyline(KvDb::k3dSimplePoly, pts);
    EXPECT_EQ(p3->setLayer(decke), Korv::eOk);
    KvDbObjectId p3Id = addEntity(&src, p3);

    KvDbObjectIdArray ids;
    ids.append(refId);
    ids.append(lineId);
    ids.append(p3Id);
    KvDbIdMapping map;
    ASSERT_EQ(dst.deepCloneObjects(ids, dst.modelSpaceId(), map), Korv::eOk);
    KvDbDatabase* d = nullptr;
    EXPECT_EQ(map.destDb(d), Korv::eOk);
    EXPECT_EQ(d, &dst);

    // Every reference of every copy lies in the destination drawing.
    for (const auto& e : map.pairs()) {
        const KvDbIdPair& p = e.second;
        EXPECT_EQ(p.value().database(), &dst);
        KvDbObject* o = nullptr;
        ASSERT_EQ(kvdbOpenObject(o, p.value(), KvDb::kForRead), Korv::eOk);
        if (!o->ownerId().isNull()) {
            EXPECT_EQ(o->ownerId().database(), &dst) << kv::toUtf8(o->isA()->name());
        }
        if (auto* en = KvDbEntity::cast(o)) {
            EXPECT_EQ(en->layerId().database(), &dst);
        }
        o->close();
    }
    EXPECT_TRUE(mappedOf(map, refId).database() == &dst && mappedOf(map, refId) != refId);
    // The layer of the same name maps onto the destination's; the other is copied.
    KvDbIdPair wandPair;
    wandPair.setKey(wand);
    ASSERT_TRUE(map.compute(wandPair));
    EXPECT_FALSE(wandPair.isCloned());
    KvDbObjectPointer<KvDbLayerTableRecord> dl(mappedOf(map, decke), KvDb::kForRead);
    ASSERT_TRUE(dl.object());
    EXPECT_EQ(dl->colorIndex(), 3);
    // The block came along with its line; the reference points at the copy.
    KvDbObjectPointer<KvDbBlockReference> cref(mappedOf(map, refId), KvDb::kForRead);
    KvDbObjectPointer<KvDbBlockTableRecord> cblk(cref->blockTableRecord(), KvDb::kForRead);
    ASSERT_TRUE(cblk.object());
    EXPECT_EQ(cblk->database(), &dst);
    EXPECT_EQ(cblk->entityIds().length(), 1);
    // The extension dictionary and the xrecord's reference are translated.
    KvDbObjectPointer<KvDbLine> cline(mappedOf(map, lineId), KvDb::kForRead);
    KvDbObjectPointer<KvDbDictionary> cxd(cline->extensionDictionary(), KvDb::kForRead);
    ASSERT_TRUE(cxd.object());
    KvDbObjectId xid;
    ASSERT_EQ(cxd->getAt(L"LINK", xid), Korv::eOk);
    KvDbObjectPointer<KvDbXrecord> cx(xid, KvDb::kForRead);
    resbuf* rb = nullptr;
    EXPECT_EQ(cx->rbChain(rb), Korv::eOk);
    ASSERT_NE(rb, nullptr);
    KvDbObjectId linked;
    EXPECT_EQ(kvdbGetObjectId(linked, rb->resval.rlname), Korv::eOk);
    EXPECT_EQ(linked, mappedOf(map, refId));
    kvutRelRb(rb);
    // The vertices came with their polyline.
    KvDbObjectPointer<KvDb3dPolyline> cp(mappedOf(map, p3Id), KvDb::kForRead);
    EXPECT_EQ(cp->vertexCount(), 2);
    std::unique_ptr<KvDbObjectIterator> it(cp->vertexIterator());
    EXPECT_EQ(it->objectId().database(), &dst);
}

TEST(KvDbClone, SameDrawingCopyAndDuplicateRecords) {
    KvDbDatabase db;
    KvDbObjectId layer = addLayer(&db, L"WAND", 5);
    auto* l = new KvDbLine({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(l->setLayer(layer), Korv::eOk);
    KvDbObjectId id = addEntity(&db, l);
    KvDbObjectIdArray ids;
    ids.append(id);
    KvDbIdMapping map;
    ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Korv::eOk);
    KvDbObjectPointer<KvDbLine> copy(mappedOf(map, id), KvDb::kForRead);
    ASSERT_TRUE(copy.object());
    EXPECT_NE(copy->objectId(), id);
    EXPECT_EQ(copy->layerId(), layer) << "within a drawing the records stay";
    KvDbIdPair p;
    p.setKey(id);
    map.compute(p);
    EXPECT_TRUE(p.isPrimary());
    EXPECT_EQ(map.deepCloneContext(), KvDb::kDcCopy);
    copy.close();

    // Write-block clone of a dictionary entry into another drawing's dictionary.
    KvDbDatabase other;
    auto* x1 = new KvDbXrecord();
    KvDbObjectId srcX = addToNod(&db, L"EINTRAG", x1);
    addToNod(&other, L"EINTRAG", new KvDbXrecord());
    struct {
        KvDb::DuplicateRecordCloning drc;
        bool cloned;
        const wchar_t* key;
    } cases[] = {{KvDb::kDrcIgnore, false, L"EINTRAG"}, {KvDb::kDrcMangleName, true, L"$0$EINTRAG"}};
    for (auto& c : cases) {
        KvDbIdMapping m;
        KvDbObjectIdArray one;
        one.append(srcX);
        ASSERT_EQ(other.wblockCloneObjects(one, other.namedObjectsDictionaryId(), m, c.drc), Korv::eOk);
        KvDbIdPair pr;
        pr.setKey(srcX);
        ASSERT_TRUE(m.compute(pr));
        EXPECT_EQ(pr.isCloned(), c.cloned);
        KvDbObjectPointer<KvDbDictionary> nod(other.namedObjectsDictionaryId(), KvDb::kForRead);
        KvDbObjectId at;
        EXPECT_EQ(nod->getAt(c.key, at), Korv::eOk);
        EXPECT_EQ(at, pr.value());
    }
    // Bad calls.
    KvDbIdMapping m;
    EXPECT_EQ(other.deepCloneObjects(KvDbObjectIdArray(), other.modelSpaceId(), m), Korv::eBadInput);
    EXPECT_EQ(other.deepCloneObjects(ids, db.modelSpaceId(), m), Korv::eWrongDatabase);
}

// Many entries of one dictionary cloned in one call keep their keys as filed
// (spelling included), into another drawing and into the same dictionary, where
// a taken key is mangled; an entry that is not a record of its owner's list
// goes in anonymously.
TEST(KvDbClone, EntriesClonedTogetherKeepTheirFiledKeys) {
    KvDbDatabase db, other;
    const std::vector<std::wstring> keys = {L"Aussenwand", L"innenWAND", L"Z-Letzte", L"a", L"Mitte 2"};
    KvDbObjectIdArray ids;
    for (const std::wstring& key : keys) ids.append(addToNod(&db, key.c_str(), new KvDbXrecord()));
    struct Case {
        KvDbDatabase* into;
        const wchar_t* prefix; // of the copies' keys
    };
    const Case cases[] = {{&other, L""}, {&db, L"$0$"}};
    for (const Case& c : cases) {
        KvDbIdMapping m;
        ASSERT_EQ(c.into->wblockCloneObjects(ids, c.into->namedObjectsDictionaryId(), m, KvDb::kDrcMangleName),
                  Korv::eOk);
        KvDbObjectPointer<KvDbDictionary> nod(c.into->namedObjectsDictionaryId(), KvDb::kForRead);
        for (int i = 0; i < ids.length(); ++i) {
            KvDbIdPair pr;
            pr.setKey(ids[i]);
            ASSERT_TRUE(m.compute(pr));
            std::wstring filed;
            ASSERT_EQ(nod->nameAt(pr.value(), filed), Korv::eOk);
            EXPECT_EQ(filed, c.prefix + keys[static_cast<size_t>(i)]);
        }
    }
}

namespace {
// A line that stays out of plain copies and object-list clones, like the
// floor areas of the areas module, and notes every context it was asked in.
class PickyLine : public KvDbLine {
public:
    KV_DECLARE_MEMBERS(PickyLine);
    static std::vector<int> asked;
    Korv::ErrorStatus subDeepClone(KvDbObject* owner, KvDbObject*& clone, KvDbIdMapping& mapping,
                                   bool primary) const override {
        asked.push_back(mapping.deepCloneContext());
        clone = nullptr;
        if (mapping.deepCloneContext() == KvDb::kDcCopy || mapping.deepCloneContext() == KvDb::kDcObjects)
            return Korv::eOk;
        return KvDbLine::subDeepClone(owner, clone, mapping, primary);
    }
};
KV_DEFINE_MEMBERS_CREATABLE(PickyLine, KvDbLine, 0, 0, 0, nullptr, nullptr)
std::vector<int> PickyLine::asked;
} // namespace

TEST(KvDbClone, EveryCopiedObjectIsAskedWithTheMappingsContext) {
    PickyLine::rxInit();
    kvrxBuildClassHierarchy();
    KvDbDatabase db;
    const KvDbObjectId picky = addEntity(&db, new PickyLine);
    const KvDbObjectId plain = addEntity(&db, new KvDbLine({0, 0, 0}, {1, 0, 0}));
    const struct {
        KvDb::DeepCloneType context;
        bool copied;
    } cases[] = {{KvDb::kDcCopy, false}, {KvDb::kDcExplode, true}, {KvDb::kDcObjects, false}};
    for (const auto& c : cases) {
        PickyLine::asked.clear();
        KvDbIdMapping map;
        map.setContext(c.context);
        KvDbObjectIdArray ids;
        ids.append(picky);
        ids.append(plain);
        ASSERT_EQ(db.deepCloneObjects(ids, db.modelSpaceId(), map), Korv::eOk) << c.context;
        EXPECT_EQ(PickyLine::asked, std::vector<int>{c.context});
        EXPECT_EQ(mappedOf(map, picky).isNull(), !c.copied) << c.context;
        EXPECT_FALSE(mappedOf(map, plain).isNull()) << "the others are copied all the same";
    }
    // Outside a clone the base makes nothing.
    KvDbObjectPointer<KvDbLine> line(plain, KvDb::kForRead);
    KvDbObject* clone = line.object();
    KvDbIdMapping map;
    EXPECT_EQ(line->subDeepClone(nullptr, clone, map, true), Korv::eNotApplicable);
    EXPECT_EQ(clone, nullptr);
}

TEST(KvDbClone, SwapReferencesReplacesOnlyMappedIdsAndNeedsAWriteOpen) {
    KvDbDatabase db;
    const KvDbObjectId a = addLayer(&db, L"A", 1);
    const KvDbObjectId b = addLayer(&db, L"B", 2);
    const KvDbObjectId c = addLayer(&db, L"C", 3);
    // A block reference files its block; the line's layer is mapped nowhere.
    KvDbObjectId one, two, ref;
    {
        KvDbObjectPointer<KvDbBlockTable> bt(db.blockTableId(), KvDb::kForWrite);
        for (auto [name, id] : {std::pair<const wchar_t*, KvDbObjectId*>{L"ONE", &one}, {L"TWO", &two}}) {
            auto* r = new KvDbBlockTableRecord();
            EXPECT_EQ(r->setName(name), Korv::eOk);
            EXPECT_EQ(bt->add(*id, r), Korv::eOk);
            r->close();
        }
        KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForWrite);
        auto* e = new KvDbBlockReference(KvGePoint3d(1, 2, 0), one);
        EXPECT_EQ(e->setLayer(c), Korv::eOk);
        EXPECT_EQ(ms->appendKvDbEntity(ref, e), Korv::eOk);
        e->close();
    }
    KvDbIdMapping map;
    ASSERT_EQ(map.assign(KvDbIdPair(one, two, true, false, true)), Korv::eOk);
    ASSERT_EQ(map.assign(KvDbIdPair(a, b, true, false, true)), Korv::eOk);
    {
        KvDbObjectPointer<KvDbBlockReference> r(ref, KvDb::kForRead);
        EXPECT_EQ(r->swapReferences(map), Korv::eNeedsWriteOpen);
        EXPECT_EQ(r->blockTableRecord(), one);
    }
    KvDbObjectPointer<KvDbBlockReference> r(ref, KvDb::kForWrite);
    EXPECT_EQ(r->swapReferences(map), Korv::eOk);
    EXPECT_EQ(r->blockTableRecord(), two);
    EXPECT_EQ(r->layerId(), c) << "an id the mapping does not hold stays";
    EXPECT_EQ(r->position(), KvGePoint3d(1, 2, 0));
    EXPECT_EQ(r->ownerId(), db.modelSpaceId());
    EXPECT_EQ(r->swapReferences(KvDbIdMapping()), Korv::eOk);
    EXPECT_EQ(r->blockTableRecord(), two);
}

// A block written into a drawing that has one of that name: replacing defines it again with the
// source's entities (the old ones erased), ignoring keeps the drawing's own; the table gets no
// second record either way.
TEST(KvDbClone, AReplacedBlockTakesTheSourcesEntitiesAndAnIgnoredOneKeepsItsOwn) {
    struct Case {
        KvDb::DuplicateRecordCloning drc;
        std::vector<double> ends; // x of the ends of the block's lines, in order
    } cases[] = {{KvDb::kDrcReplace, {1.0, 2.0}}, {KvDb::kDrcIgnore, {9.0}}};
    for (const Case& c : cases) {
        KvDbDatabase src, dst;
        const auto block = [](KvDbDatabase& db) {
            KvDbObjectPointer<KvDbBlockTable> bt(db.blockTableId(), KvDb::kForWrite);
            auto* b = new KvDbBlockTableRecord();
            EXPECT_EQ(b->setName(L"TUER"), Korv::eOk);
            KvDbObjectId id;
            EXPECT_EQ(bt->add(id, b), Korv::eOk);
            b->close();
            return id;
        };
        const KvDbObjectId from = block(src);
        addEntity(&src, new KvDbLine({0, 0, 0}, {1, 0, 0}), from);
        addEntity(&src, new KvDbLine({0, 0, 0}, {2, 0, 0}), from);
        const KvDbObjectId into = block(dst);
        const KvDbObjectId old = addEntity(&dst, new KvDbLine({0, 0, 0}, {9, 0, 0}), into);

        KvDbObjectIdArray ids;
        ids.append(from);
        KvDbIdMapping m;
        ASSERT_EQ(dst.wblockCloneObjects(ids, dst.blockTableId(), m, c.drc), Korv::eOk);
        EXPECT_EQ(mappedOf(m, from), into) << c.drc;
        std::vector<double> ends;
        KvDbObjectPointer<KvDbBlockTableRecord> b(into, KvDb::kForRead);
        ASSERT_EQ(b.openStatus(), Korv::eOk);
        for (const KvDbObjectId& id : b->entityIds()) {
            KvDbObjectPointer<KvDbLine> line(id, KvDb::kForRead);
            ASSERT_EQ(line.openStatus(), Korv::eOk) << c.drc;
            EXPECT_EQ(line->ownerId(), into) << c.drc;
            ends.push_back(line->endPoint().x);
        }
        EXPECT_EQ(ends, c.ends) << c.drc;
        EXPECT_EQ(old.isErased(), c.drc == KvDb::kDrcReplace) << c.drc;
        KvDbObjectPointer<KvDbBlockTable> bt(dst.blockTableId(), KvDb::kForRead);
        EXPECT_FALSE(bt->has(L"$0$TUER")) << c.drc;
    }
}
