#pragma once
// What the template-output tests share: a metre drawing with rooms and groups
// built from rectangles, evaluation entries of them, and a room saved into a
// drawing file of its own.
#include <initializer_list>
#include <string>

#include "AreasUiTestSupport.h"
#include "XmlTestSupport.h"
#include "ZevaQuantitiesDb/AreaEvalData.h"
#include "ZevaQuantitiesDb/ZevaDbRoomGroup.h"
#include "kvbase/WinPath.h"
#include "testkit/TempDir.h"

namespace templatetest {

using SubArea = JnDbAreaRoomData::SubAreaData;
using SubRoom = JnDbAreaRoomGroupData::SubRoom;

inline SubArea subArea(const wchar_t* name, char sign, unsigned short percent, double w, double h) {
    SubArea s;
    s.name = name;
    s.sign = sign;
    s.accountability = percent;
    s.profile = xmltest::box(1, 1, w, h);
    s.dissectProfile = s.profile;
    return s;
}

class TemplateOutputTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        setVars(0, 0);
    }
    void setVars(int collection, int calculation, bool neglect = false, double negligible = 0.0) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setCollectionType(static_cast<ZevaDbVarsAreasQuantities::CollectionType>(collection));
        vars->setCalculationType(static_cast<ZevaDbVarsAreasQuantities::CalculationType>(calculation));
        vars->setNeglectBelowFlag(neglect);
        vars->setNegligibleArea(negligible);
        vars->setLengthPrecision(2);
        vars->setAreaPrecision(2);
        vars->close();
        collectionType = collection;
    }
    // A room of w × h whose dissection is the rectangle itself.
    KvDbObjectId room(const wchar_t* number, const wchar_t* level, double w = 4, double h = 5,
                      QzArray<SubArea> subs = {}, unsigned short accountability = 100, KvDbDatabase* in = nullptr) {
        auto* r = new ZevaDbAreaRoom;
        r->setProfile(xmltest::box(0, 0, w, h));
        r->setRoomNumber(number);
        r->setDescription(L"Room");
        r->setUsageType(L"Office");
        r->setRoomType(L"Work");
        r->setSector(collectionType == 2 ? L'R' : L'a');
        r->setAccountability(accountability);
        r->setCollectionType(static_cast<ZevaDbAreaRoom::CollectionType>(collectionType));
        EXPECT_EQ(r->setLevel(level), Korv::eOk);
        r->setSubAreas(subs);
        return testkit::addEntity(in != nullptr ? in : db, r);
    }
    KvDbObjectId group(const wchar_t* number, const wchar_t* level, std::initializer_list<KvDbObjectId> members,
                       bool reduction = false, double percent = 0.0, KvDbDatabase* in = nullptr) {
        auto* g = new ZevaDbRoomGroup;
        QzArray<SubRoom> list;
        for (const KvDbObjectId& id : members) {
            SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->setRoomGroupNumber(number);
        EXPECT_EQ(g->setLevel(level), Korv::eOk);
        g->setIsGlobalReduction(reduction);
        g->setGlobalReduction(percent);
        const KvDbObjectId id = testkit::addEntity(in != nullptr ? in : db, g);
        ZevaDbRoomGroup* open = nullptr;
        if (ZevaDbRoomGroup::open(open, id, KvDb::kForWrite) == Korv::eOk) {
            (void)open->updateData();
            open->close();
        }
        return id;
    }
    // Replaces a group's members (for memberships built after the group).
    void setMembers(const KvDbObjectId& groupId, std::initializer_list<KvDbObjectId> members) {
        ZevaDbRoomGroup* g = nullptr;
        ASSERT_EQ(ZevaDbRoomGroup::open(g, groupId, KvDb::kForWrite), Korv::eOk);
        QzArray<SubRoom> list;
        for (const KvDbObjectId& id : members) {
            SubRoom m;
            m.roomId = id;
            m.handle = id.handle();
            list.Add(m);
        }
        g->setSubRooms(list);
        g->close();
    }
    static AreaEvalData entry(const KvDbObjectId& id, const wchar_t* level, const wchar_t* number = L"") {
        AreaEvalData e;
        e.objectId = id;
        e.handle = id.handle();
        e.level = level;
        e.number = number;
        return e;
    }
    static QzArray<AreaEvalData> list(std::initializer_list<AreaEvalData> entries) {
        QzArray<AreaEvalData> l;
        for (const AreaEvalData& e : entries) l.Add(e);
        return l;
    }
    // A drawing file holding rooms of the given numbers; their entries (by path and handle).
    QzArray<AreaEvalData> sideFile(const std::string& name, std::initializer_list<const wchar_t*> numbers) {
        QzArray<AreaEvalData> entries;
        KvDbDatabase side(true, true);
        EXPECT_EQ(side.setInsunits(6), Korv::eOk) << "a metre drawing";
        const std::string path = dir.native(name);
        for (const wchar_t* number : numbers) {
            const KvDbObjectId id = room(number, L"EG", 3, 3, {}, 100, &side);
            AreaEvalData e;
            e.xrefName = kv::WinPath::toWindows(path).c_str();
            e.handle = id.handle();
            e.level = L"EG";
            e.number = number;
            entries.Add(e);
        }
        EXPECT_EQ(side.saveAs(kv::WinPath::toWindows(path).c_str()), Korv::eOk);
        return entries;
    }

    testkit::TempDir dir{"templates"};
    int collectionType = 0;
};

} // namespace templatetest
