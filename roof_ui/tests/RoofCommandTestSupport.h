#pragma once
// Drawings for the composite-roof, freeform and roof-window command tests: metre drawings
// with host roofs, composite roofs and curves, and the handles scripts pick them by.
#include <string>
#include <vector>

#include "RoofUiTestSupport.h"
#include "ZevaBaseDb/QzDbDefinesManager.h"
#include "ZevaBaseDb/QzDbLayerManager.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdDisplay.h"
#include "kvdb/KvDbEntities.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelDbRoof.h"
#include "testkit/ModelSpace.h"

namespace roofuitest {

class RoofCommandTest : public RoofUiHostTest {
protected:
    void SetUp() override {
        RoofUiHostTest::SetUp();
        ASSERT_EQ(db->setInsunits(6), Korv::eOk) << "a metre drawing";
    }

    static std::string handle(const KvDbObjectId& id) {
        wchar_t text[17] = {0};
        EXPECT_TRUE(id.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }
    static std::string pick(const KvDbObjectId& id) { return "@pick h:" + handle(id) + "\n"; }

    // A gable roof over (0,0)-(w,0)-(w,d)-(0,d) at `at`, sloping 30 degrees up from y = 0 and y = d.
    KvDbObjectId addGable(const KvGePoint3d& at, double w = 6.0, double d = 4.0) {
        auto* roof = new QelDbRoof;
        std::vector<QelRoofEdge> edges(4);
        for (int i = 0; i < 4; ++i) {
            edges[i].slope = 30.0 * KvGe::kPi / 180.0;
            edges[i].gable = i % 2 == 1;
        }
        EXPECT_EQ(roof->set({{0, 0}, {w, 0}, {w, d}, {0, d}}, edges, 2.5), Korv::eOk);
        EXPECT_EQ(roof->setLocation(at), Korv::eOk);
        return testkit::addEntity(db, roof);
    }
    KvDbObjectId addLine(const KvGePoint3d& from, const KvGePoint3d& to) {
        return testkit::addEntity(db, new KvDbLine(from, to));
    }
    KvDbObjectId addPlainMassElement() {
        auto* mass = new QelDbMassElem;
        Volumod::Point3d box[] = {{0, 20, 0}, {1, 20, 0}, {1, 21, 0}, {0, 21, 0},
                                  {0, 20, 1}, {1, 20, 1}, {1, 21, 1}, {0, 21, 1}};
        EXPECT_EQ(mass->setBody(Volumod::Body::convexHull(box, 8)), Korv::eOk);
        return testkit::addEntity(db, mass);
    }

    // The live objects of the drawing whose class is exactly `T`.
    template <class T>
    std::vector<KvDbObjectId> objectsOf() {
        std::vector<KvDbObjectId> ids;
        for (const KvDbObjectId& id : db->allObjectIds()) {
            KvDbObject* object = nullptr;
            if (id.isErased() || kvdbOpenObject(object, id, KvDb::kForRead) != Korv::eOk) continue;
            if (object->isA() == T::desc()) ids.push_back(id);
            object->close();
        }
        return ids;
    }
    std::vector<KvDbObjectId> compositeRoofs() {
        std::vector<KvDbObjectId> roofs;
        for (const KvDbObjectId& id : objectsOf<QelDbMassElem>()) {
            QelDbMassElem* mass = nullptr;
            if (kvdbOpenObject(mass, id, KvDb::kForRead) != Korv::eOk) continue;
            if (QzDbDefinesManager::isComplexRoof(mass, false, true, true)) roofs.push_back(id);
            mass->close();
        }
        return roofs;
    }
    static bool erased(const KvDbObjectId& id) { return id.isErased(); }
    static std::wstring layerOf(const KvDbObjectId& id) {
        KvDbEntity* entity = nullptr;
        if (kvdbOpenObject(entity, id, KvDb::kForRead) != Korv::eOk) return L"";
        const std::wstring layer = entity->layer();
        entity->close();
        return layer;
    }
    static std::wstring roofText(unsigned id) { return moduleText(L"ZevaRoofUi", id); }
};

} // namespace roofuitest
