#pragma once
// Fixture of the slab take-off tests: the house of the slab take-off (house-parts.scene: the
// slab from -0.2 to 0.2 with a stair hole, the walls 0.20 deep in it) built into a drawing,
// the column through the slab, display priorities from a table and a manager whose relation
// maps are open to the tests.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../src/calc/JnDbQntCalculationChain.h"
#include "QntTestUtil.h"
#include "ZevaBaseDb/QzDbObjectId.h"
#include "ZevaBaseDb/ZevaIfPriorities.h"
#include "ZevaQuantitiesDb/JnDbQuantityIdManager.h"
#include "ZevaQuantitiesDb/ZevaIfSlab.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbComponentStyles.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbMaterialDef.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbSlab.h"
#include "qelarch/QelDbStyles.h"
#include "qelarch/QelDbWall.h"

namespace slabtest {

inline QzDbObjectId plain(const KvDbObjectId& id) { return QzDbObjectId(id, KvDbHandle(), QzArray<KvDbHandle>()); }

// Display priorities by object id, else by the object's class; 0 for the others.
struct PriorityTable : ZevaIfPriorities {
    std::map<KvDbObjectId, unsigned short> table;
    std::map<KvRxClass*, unsigned short> byClass;
    unsigned short objPriority(const KvDbObjectId& id) override {
        if (const auto it = table.find(id); it != table.end()) return it->second;
        KvDbObject* object = nullptr;
        if (byClass.empty() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) return 0;
        const unsigned short priority = classPriority(object);
        object->close();
        return priority;
    }
    unsigned short objPriority(const KvDbObject* object) override {
        if (object == nullptr) return 0;
        if (const auto it = table.find(object->objectId()); it != table.end()) return it->second;
        return classPriority(object);
    }

private:
    unsigned short classPriority(const KvDbObject* object) const {
        const auto it = byClass.find(object->isA());
        return it != byClass.end() ? it->second : 0;
    }
};

// The manager with the relation maps the run fills open to the tests.
struct Manager : JnDbQntBpCalculationManager {
    using JnDbQntCalculationManagerImp::refurbishService;
    using JnDbQntCalculationManagerImp::roofAdapter;
    using JnDbQntCalculationManagerImp::roofService;
    using JnDbQntCalculationManagerImp::roofSlabMassElements;
    using JnDbQntCalculationManagerImp::slabAdapter;
    using JnDbQntCalculationManagerImp::slabColumns;
    using JnDbQntCalculationManagerImp::wallRelations;
};

// The slab row of a take-off (type 4); null when there is none.
inline const QzQntEntityData* slabRowOf(const QzArray<QzQntEntityData>& records) {
    for (INT_PTR r = 0; r < records.GetSize(); ++r)
        if (records[r].type() == QzQntEntityType::kSlab) return &records[r];
    return nullptr;
}

struct SlabTakeOffTest : QntTest {
    KvDbObjectId slabId;
    std::vector<KvDbObjectId> walls;
    KvDbObjectId columnId;
    std::vector<KvDbObjectId> massElements;

    // Builds the scene into `target` (the working drawing when null) and finds its objects.
    void build(const std::string& scene = qnttest::sceneText("house-parts.scene"), KvDbDatabase* target = nullptr) {
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(target ? target : db.get(), scene, result), Korv::eOk) << result.error;
        findObjects(target ? target : db.get());
    }
    // The slab, the walls, the column and the mass elements of the drawing's model space.
    void findObjects(KvDbDatabase* from) {
        slabId = columnId = KvDbObjectId();
        walls.clear();
        massElements.clear();
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, from->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray all = ms->entityIds();
        ms->close();
        for (int i = 0; i < all.length(); ++i) {
            KvDbObject* o = nullptr;
            ASSERT_EQ(kvdbOpenObject(o, all[i], KvDb::kForRead), Korv::eOk);
            if (QelDbSlab::cast(o) != nullptr) slabId = all[i];
            if (QelDbWall::cast(o) != nullptr) walls.push_back(all[i]);
            if (QelsDbMember::cast(o) != nullptr) columnId = all[i];
            if (QelDbMassElem::cast(o) != nullptr) massElements.push_back(all[i]);
            o->close();
        }
    }
    // The column 0.30 x 0.30 from -0.2 to 2.50 at (4.85-5.15, 3.85-4.15), of a member style
    // "Stuetze" with one component of the material "Beton", into `target` (the working
    // drawing when null), moved by `offset`.
    void addColumn(KvDbDatabase* target = nullptr, const KvGeVector3d& offset = KvGeVector3d(0, 0, 0)) {
        KvDbDatabase* into = target ? target : db.get();
        KvDbObjectId material, style;
        ASSERT_EQ(QelDbMaterialDef::create(into, L"Beton", L"", material), Korv::eOk);
        ASSERT_EQ(QelDbStyle::create(into, QelsDbMemberStyle::desc(), L"Stuetze", style), Korv::eOk);
        QelsDbMemberStyle* s = nullptr;
        ASSERT_EQ(kvdbOpenObject(s, style, KvDb::kForWrite), Korv::eOk);
        s->addComponent(L"Kern", material);
        s->close();
        auto* column = new QelsDbMember;
        ASSERT_EQ(column->set(KvGePoint3d(5, 4, -0.2) + offset, KvGePoint3d(5, 4, 2.5) + offset, QelsDbMember::kColumn),
                  Korv::eOk);
        ASSERT_EQ(column->setSection(0.3, 0.3), Korv::eOk);
        ASSERT_EQ(column->setStyleId(style), Korv::eOk);
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, into->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(ms->appendKvDbEntity(columnId, column), Korv::eOk);
        ms->close();
        column->close();
    }
    // The priorities of the take-off house: walls 200, slab 100, the column 50.
    void rankHouse(PriorityTable& priorities) const {
        for (const KvDbObjectId& w : walls) priorities.table[w] = 200;
        priorities.table[slabId] = 100;
        priorities.table[columnId] = 50;
    }
    // A roof-slab style "Dach" of two components (0.12 and 0.06), given to the roof slab.
    void applyRoofSlabStyle(QelDbRoofSlab* roofSlab) {
        KvDbObjectId styleId;
        ASSERT_EQ(QelDbStyle::create(db.get(), QelDbRoofSlabStyle::desc(), L"Dach", styleId), Korv::eOk);
        QelDbRoofSlabStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, styleId, KvDb::kForWrite), Korv::eOk);
        ASSERT_EQ(style->setSlabComponents({{L"Sparren", 0.12}, {L"Schalung", 0.06}}), Korv::eOk);
        ASSERT_EQ(roofSlab->applyStyle(style), Korv::eOk);
        style->close();
    }
    // One calculator over the one object (numbered first), all bits set; the object is taken.
    template <class Calculate>
    void calculateOne(const KvDbObjectId& id, QzArray<QzQntEntityData>& records, Calculate calculate) {
        KvDbEntity* entity = nullptr;
        ASSERT_EQ(kvdbOpenObject(entity, id, KvDb::kForRead), Korv::eOk);
        (void)JnDbQuantityIdManager::instance().createQuantityId(entity, plain(id), false);
        JnDbQntCalculationManagerImp::EntityList entities;
        entities.Add(entity);
        QzArray<QzDbObjectId> ids;
        ids.Add(plain(id));
        uint64_t word = ~0ull;
        EXPECT_EQ(calculate(entities, ids, word, records), Korv::eOk);
        entity->close();
        EXPECT_EQ(entities.GetSize(), 0) << "the object is taken";
    }
    ZevaIfSlab* pointAtSlab(QelDbSlab*& slab) {
        EXPECT_EQ(kvdbOpenObject(slab, slabId, KvDb::kForRead), Korv::eOk);
        ZevaIfSlab* adapter = ZevaIfSlab::instance();
        adapter->setObject(slab);
        return adapter;
    }
};

} // namespace slabtest
