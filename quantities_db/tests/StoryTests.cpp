// The story manager: the dummy stories file, stories of drawings and the story band.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <utility>
#include <vector>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseDb/ZevaIfDormex.h"
#include "ZevaBaseDb/ZevaIfRefurbish.h"
#include "ZevaBaseDbTesting/ServiceDoubles.h"
#include "ZevaQuantitiesDb/JnDbAreaStoryManager.h"
#include "ZevaQuantitiesDb/ZevaDbFloorArea.h"
#include "ZevaQuantitiesDb/QzGeContourEng.h"
#include "ZevaQuantitiesDb/ZevaDbVarsAreasQuantities.h"
#include "ZevaQuantitiesDb/ZevaQntClasses.h"
#include "kvbase/transcript.h"
#include "kvmksample/SampleScene.h"
#include "qelarch/QelDbMassElem.h"
#include "qelarch/QelBoundSpace.h"
#include "qelarch/QelDbMembers.h"
#include "qelarch/QelDbRoof.h"
#include "qelarch/QelDbWall.h"
#include "qelbase/QelDbProject.h"
#include "qelbase/QelResMgr.h"

// The contour tests' story fixture has the same name; this file keeps its own.
namespace storyfile {
namespace {

struct StoryTest : QntTest {
    JnDbAreaStoryManager& stories() { return JnDbAreaStoryManager::instance(); }
    std::wstring writeBytes(const std::string& name, const std::string& bytes) {
        std::ofstream out(tempDir() + "/" + name, std::ios::binary);
        out << bytes;
        return file(name);
    }
    void useStoriesFile(const std::wstring& path) {
        QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(general.setString(L"Dummy stories file", path.c_str()));
    }
    void useDummyStories() {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setUseVmrStory(false);
        vars->close();
    }
    static std::string utf16le(const std::string& ascii) {
        std::string out = "\xFF\xFE";
        for (char c : ascii) {
            out += c;
            out += '\0';
        }
        return out;
    }
};

const std::string kAnsiText = "EG\n1. OG\n; comment\n* another comment\n   \nEG\nDach\xE4";
const std::string kCrLfText = "EG\r\n1. OG\r\n; comment\r\n* another comment\r\n   \r\nEG\r\nDach\xE4";

TEST_F(StoryTest, Utf16WithMarkAndCrLfEqualsItsAnsiTwin) {
    std::vector<std::wstring> ansi, utf16;
    ASSERT_EQ(JnDbAreaStoryManager::readDummyStoriesFile(writeBytes("ansi.txt", kAnsiText).c_str(), ansi), Korv::eOk);
    std::string wide = utf16le(std::string(kCrLfText.begin(), kCrLfText.end() - 1));
    wide += "\xE4";
    wide += '\0';
    ASSERT_EQ(JnDbAreaStoryManager::readDummyStoriesFile(writeBytes("utf16.txt", wide).c_str(), utf16), Korv::eOk);
    const std::vector<std::wstring> expected = {L"EG", L"1. OG", L"Dach\u00E4"};
    EXPECT_EQ(ansi, expected);
    EXPECT_EQ(utf16, expected);

    useStoriesFile(file("ansi.txt"));
    useDummyStories();
    std::vector<std::wstring> sorted;
    EXPECT_FALSE(stories().getStories(sorted, true));
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"1. OG", L"Dach\u00E4", L"EG"}));
}

TEST_F(StoryTest, MissingEmptyAndBrokenFiles) {
    useDummyStories();
    useStoriesFile(file("missing.txt"));
    std::vector<std::wstring> names;
    EXPECT_TRUE(stories().getStories(names, true));
    EXPECT_EQ(names, std::vector<std::wstring>{qnttest::moduleText(8200)});
    EXPECT_NE(transcript().find(L"Trelvo_"), std::wstring::npos) << kv::toUtf8(transcript());

    useStoriesFile(writeBytes("comments.txt", "; only a comment\n\n"));
    EXPECT_FALSE(stories().getStories(names, true));
    EXPECT_EQ(names, std::vector<std::wstring>{qnttest::moduleText(5001)});

    std::vector<std::wstring> broken;
    const Korv::ErrorStatus es =
        JnDbAreaStoryManager::readDummyStoriesFile(writeBytes("broken.txt", "\xEF\xBB\xBF"
                                                                            "EG\n\xC3\x28\xFF\n")
                                                       .c_str(),
                                                   broken);
    EXPECT_TRUE(es == Korv::eOk || es == Korv::eFileCorrupt);
    EXPECT_LE(broken.size(), 2u) << "no crash, at most the readable names";
}

TEST_F(StoryTest, HostStoriesWhenTheDrawingBelongsToAProject) {
    ASSERT_EQ(db->saveAs(file("member.dwg").c_str()), Korv::eOk);
    QelDbProject project;
    project.addLevel(L"UG", -2750);
    project.addLevel(L"EG", 0);
    project.addDrawing(file("member.dwg").c_str());
    QelProjectServices::setCurrentProject(&project);
    std::vector<std::wstring> names;
    EXPECT_TRUE(stories().getStories(names, true));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"UG", L"EG"}));
    EXPECT_TRUE(stories().getUseVmrStory());
    QelProjectServices::setCurrentProject(nullptr);
    EXPECT_FALSE(stories().getUseVmrStory());
}

TEST_F(StoryTest, StoriesOfADrawingFileAndOfADummyStory) {
    auto* a = new ZevaDbAreaRoom;
    ASSERT_EQ(a->setLevel(L"OG"), Korv::eOk);
    KvDbObjectId roomA = add(a);
    auto* b = new ZevaDbAreaRoom;
    ASSERT_EQ(b->setLevel(L"EG"), Korv::eOk);
    add(b);
    auto* g = new ZevaDbRoomGroup;
    ASSERT_EQ(g->setLevel(L"OG"), Korv::eOk);
    add(g);
    add(new ZevaDbAreaRoom);
    // A floor area lies on the stories of its entries, also on one no room names.
    auto* floor = new ZevaDbFloorArea;
    JnDbAreaFloorData::FloorArea gross;
    JnDbFloorPlanAreaDwgData outline;
    outline.story = L"UG";
    gross.dwgData.Add(outline);
    floor->setGFA(gross);
    add(floor);
    ASSERT_EQ(db->saveAs(file("side.dwg").c_str()), Korv::eOk);

    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    std::vector<std::wstring> names;
    ASSERT_EQ(stories().getStories(file("side.dwg").c_str(), names), Korv::eOk);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"EG", L"OG", L"UG"}));
    EXPECT_EQ(stories().getStories(file("nothing.dwg").c_str(), names), Korv::eBadInput);

    std::vector<KvDbHandle> handles;
    QzArray<KvRxClass*> rooms;
    rooms.Add(ZevaDbAreaRoom::desc());
    ASSERT_EQ(stories().getObjectsFromDummyStory(file("side.dwg").c_str(), L"OG", rooms, handles), Korv::eOk);
    EXPECT_EQ(handles, std::vector<KvDbHandle>{roomA.handle()});
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &other) << "the working drawing is restored";
    EXPECT_EQ(stories().getObjectsFromDummyStory(file("nothing.dwg").c_str(), L"OG", rooms, handles), Korv::eBadInput);
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &other);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());

    std::wstring story;
    EXPECT_EQ(stories().getEntityStoryName(nullptr, story), Korv::eNothingThere);
}

TEST_F(StoryTest, ObjectsOfTheStoryOfAnObjectInAnotherDrawing) {
    auto roomOn = [this](const wchar_t* story) {
        auto* room = new ZevaDbAreaRoom;
        EXPECT_EQ(room->setLevel(story), Korv::eOk);
        return add(room);
    };
    const KvDbObjectId roomA = roomOn(L"OG"), roomB = roomOn(L"EG"), roomC = roomOn(L"OG");
    auto* g = new ZevaDbRoomGroup;
    ASSERT_EQ(g->setLevel(L"OG"), Korv::eOk);
    const KvDbObjectId group = add(g);
    ASSERT_EQ(db->saveAs(file("side.dwg").c_str()), Korv::eOk);

    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    QzArray<KvRxClass*> rooms, all;
    rooms.Add(ZevaDbAreaRoom::desc());
    std::vector<KvDbHandle> handles;
    // The group names the story; the rooms on it are listed, the group itself only without a class filter.
    ASSERT_EQ(stories().getObjectsFromStory(file("side.dwg").c_str(), group.handle(), rooms, handles), Korv::eOk);
    EXPECT_EQ(handles, (std::vector<KvDbHandle>{roomA.handle(), roomC.handle()}));
    ASSERT_EQ(stories().getObjectsFromStory(file("side.dwg").c_str(), roomB.handle(), all, handles), Korv::eOk);
    EXPECT_EQ(handles, std::vector<KvDbHandle>{roomB.handle()});
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &other) << "the working drawing is restored";

    struct Bad {
        const char* what;
        std::wstring path;
        KvDbHandle handle;
    };
    const std::wstring broken = writeBytes("broken.dwg", "not a drawing");
    for (const Bad& bad :
         {Bad{"missing file", file("nothing.dwg"), roomA.handle()}, Bad{"corrupt file", broken, roomA.handle()}}) {
        handles.assign(1, roomA.handle());
        EXPECT_EQ(stories().getObjectsFromStory(bad.path.c_str(), bad.handle, rooms, handles), Korv::eBadInput)
            << bad.what;
        EXPECT_TRUE(handles.empty()) << bad.what;
        EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &other) << bad.what;
    }
    const KvDbHandle unused(db->handseed().value() + 1000);
    EXPECT_NE(stories().getObjectsFromStory(file("side.dwg").c_str(), unused, rooms, handles), Korv::eOk);
    EXPECT_TRUE(handles.empty());
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &other) << "restored when the handle does not resolve";
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(StoryTest, TheStoryBand) {
    struct Band {
        double bottom, top;
        bool onIt;
    };
    // A wall from z 0 to 2750.
    for (const Band& b : {Band{0, 2750, true}, Band{-2750, 0.5, true}, Band{2750, 5500, false}, Band{-2750, 0, false}})
        EXPECT_EQ(JnDbAreaStoryManager::onBand(0, 2750, b.bottom, b.top, false), b.onIt) << b.bottom << " " << b.top;
    // Virtual boundaries and curves: only lying below the bottom removes them.
    EXPECT_TRUE(JnDbAreaStoryManager::onBand(5000, 5000, 0, 3000, true));
    EXPECT_FALSE(JnDbAreaStoryManager::onBand(-1, -1, 0, 3000, true));

    double bottom = 1, top = 1;
    JnDbAreaStoryManager::storyBand(0, bottom, top);
    EXPECT_EQ(top, 0.0) << "without the planes service the top is 0";

    testkit::PlanesDouble planes;
    testkit::AttachedService<ZevaIfPlanes> attached(L"ZevaDbVarsPlanes", &planes);
    JnDbAreaStoryManager::storyBand(0, bottom, top);
    EXPECT_EQ(bottom, 0.0);
    EXPECT_EQ(top, 2750.0);

    auto* wall = new QelDbWall;
    ASSERT_EQ(wall->set({0, 0, 0}, {5000, 0, 0}, 240, 2750), Korv::eOk);
    KvDbObjectId wallId = add(wall);
    auto* column = new QelsDbMember;
    ASSERT_EQ(column->set({0, 0, 0}, {0, 0, 2750}, QelsDbMember::kColumn), Korv::eOk);
    KvDbObjectId columnId = add(column);
    auto* beam = new QelsDbMember;
    ASSERT_EQ(beam->set({0, 0, 2500}, {5000, 0, 2500}, QelsDbMember::kBeam), Korv::eOk);
    add(beam);
    auto* anchored = new QelDbWindowAssembly;
    ASSERT_EQ(anchored->setAnchorId(wallId), Korv::eOk);
    add(anchored);
    KvDbObjectId free = add(new QelDbWindowAssembly);
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbWall::desc());
    classes.Add(QelsDbMember::desc());
    classes.Add(QelDbWindowAssembly::desc());
    KvDbObjectIdArray ids;
    ASSERT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), 0, false), Korv::eOk);
    std::vector<KvDbObjectId> found;
    for (int i = 0; i < ids.length(); ++i) found.push_back(ids[i]);
    EXPECT_EQ(found, (std::vector<KvDbObjectId>{wallId, columnId, free}));
    ASSERT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), 2750, false), Korv::eOk);
    EXPECT_EQ(ids.length(), 0) << "the next story up";
    // With the bounding rule on, a wall that may not bound rooms is left out.
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, wallId, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(qelSetBoundSpaces(obj, false), Korv::eOk);
    obj->close();
    ASSERT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), 0, false), Korv::eOk);
    EXPECT_EQ(ids.length(), 3);
    ASSERT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), 0, true), Korv::eOk);
    found.clear();
    for (int i = 0; i < ids.length(); ++i) found.push_back(ids[i]);
    EXPECT_EQ(found, (std::vector<KvDbObjectId>{columnId, free}));

    // With the refurbishment service and the contour switches on, a demolished column is left out.
    testkit::RefurbishDouble refurbish;
    refurbish.states[columnId] = 0;
    refurbish.states[free] = 1;
    testkit::AttachedService<ZevaIfRefurbish> withRefurbish(L"ZevaDbVarsRenovation", &refurbish);
    auto setSwitch = [](bool consider) {
        ZevaDbVarsAreasQuantities* vars = ZevaDbVarsAreasQuantities::get(KvDb::kForWrite);
        ASSERT_NE(vars, nullptr);
        vars->setConsiderRFBToContour(consider);
        vars->setIgnoreDemolishedToContour(true);
        vars->close();
    };
    setSwitch(false);
    ASSERT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), 0, true), Korv::eOk);
    EXPECT_EQ(ids.length(), 2) << "refurbishment not considered";
    setSwitch(true);
    ASSERT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), 0, true), Korv::eOk);
    ASSERT_EQ(ids.length(), 1);
    EXPECT_EQ(ids[0], free);
}

// Storeys lower than the planes' band (2750 here): the storey at an elevation ends where the
// highest wall standing at it ends. Walls 0..2500 and 2500..5000 (a storey of 2500 floor to
// floor): the storey at 0 ends at 2500, the one at 2500 at 5000 (inside its band 2500..5250).
// A wall sunk to -500 still stands at 0; a wall taller than the band leaves the band's top; at
// an elevation no wall stands at, and for a band without height, the band's top stays.
TEST_F(StoryTest, TheStoreyEndsWhereTheWallsStandingAtItsElevationEnd) {
    auto wallAt = [this](double z, double height) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set({0, 0, z}, {5000, 0, z}, 240, height), Korv::eOk);
        return add(wall);
    };
    wallAt(0, 2500);
    wallAt(2500, 2500);
    EXPECT_EQ(JnDbAreaStoryManager::storeyTop(0, 2750), 2500.0);
    EXPECT_EQ(JnDbAreaStoryManager::storeyTop(2500, 5250), 5000.0);
    EXPECT_EQ(JnDbAreaStoryManager::storeyTop(7500, 10250), 10250.0) << "no wall stands there";
    EXPECT_EQ(JnDbAreaStoryManager::storeyTop(0, 0), 0.0) << "a band without height";
    wallAt(-500, 3000);
    EXPECT_EQ(JnDbAreaStoryManager::storeyTop(0, 2750), 2500.0) << "a sunk wall ending at 2500";
    const KvDbObjectId tall = wallAt(0, 3000);
    EXPECT_EQ(JnDbAreaStoryManager::storeyTop(0, 2750), 2750.0) << "a wall above the band's top";

    // The story of the rooms at an elevation: an upper room first in model space, on 2500,
    // is not the ground floor's.
    testkit::PlanesDouble planes;
    testkit::AttachedService<ZevaIfPlanes> attached(L"ZevaDbVarsPlanes", &planes);
    for (const auto& [z, story] : {std::pair{2500.0, L"OG"}, std::pair{0.0, L"EG"}}) {
        auto* room = new ZevaDbAreaRoom;
        ASSERT_EQ(room->setLevel(story), Korv::eOk);
        room->setCreationElevation(z);
        add(room);
    }
    // (the wall of 0..3000 reaches above the band: take it away again)
    KvDbObject* obj = nullptr;
    ASSERT_EQ(kvdbOpenObject(obj, tall, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(obj->erase(), Korv::eOk);
    obj->close();
    EXPECT_EQ(stories().storyOfRoomsAt(0), L"EG");
    EXPECT_EQ(stories().storyOfRoomsAt(2500), L"OG");
}

// A dormer's walls stand on the roof of the storey under it, wherever the dormer is put: they
// start no storey and end none. Storeys 0 (walls 2600 high), 2800 (2700) and an attic at 5700
// with knee walls of 600; the dormer's side walls stand on the roof at 6600, 2141 high. Floor to
// floor: 2800, 2900; the attic, the top storey, as high as the planes' band, 2750 (no roof here).
// Before, the attic ended at the dormer's walls, 900 (its gross volume 0.9 m high). No wall
// stands at 8000.
TEST_F(StoryTest, ADormersWallsStartNoStoreyAndEndNone) {
    testkit::PlanesDouble planes;
    testkit::AttachedService<ZevaIfPlanes> attachedPlanes(L"ZevaDbVarsPlanes", &planes);
    testkit::RoofDouble roof;
    testkit::AttachedService<ZevaIfDormex> attachedRoof(L"ZevaDbVarsRoof", &roof);
    auto wallAt = [this](double z, double height) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set({0, 0, z}, {12000, 0, z}, 300, height), Korv::eOk);
        return add(wall);
    };
    wallAt(0, 2600);
    wallAt(2800, 2700);
    wallAt(5700, 600);
    for (const double y : {2000.0, 4000.0}) {
        auto* side = new QelDbWall;
        ASSERT_EQ(side->set({0, y, 6600}, {2100, y, 6600}, 240, 2141), Korv::eOk);
        roof.dormerOfWall[add(side)] = KvDbObjectId();
    }
    const struct {
        double elevation, height, next;
    } storeys[] = {{0, 2800, 2800},
                   {2800, 2900, 5700},
                   {5700, 2750, std::numeric_limits<double>::infinity()},
                   {8000, 0, std::numeric_limits<double>::infinity()}};
    for (const auto& s : storeys) {
        SCOPED_TRACE(s.elevation);
        EXPECT_EQ(JnDbAreaStoryManager::storeyHeight(s.elevation), s.height);
        EXPECT_EQ(JnDbAreaStoryManager::nextStoreyFloor(s.elevation), s.next);
    }
}

// Between the picks of one room command (the contour results kept) a story search is
// answered from the last one: after each change it still gives what a walk gives.
TEST_F(StoryTest, AKeptSearchAnswersAsAWalkOfTheDrawingAfterEachChange) {
    testkit::PlanesDouble planes;
    testkit::AttachedService<ZevaIfPlanes> attached(L"ZevaDbVarsPlanes", &planes);
    QzArray<KvRxClass*> classes;
    classes.Add(QelDbWall::desc());
    classes.Add(QelsDbMember::desc());
    auto wallAt = [this](double z) {
        auto* wall = new QelDbWall;
        EXPECT_EQ(wall->set({0, 0, z}, {5000, 0, z}, 240, 2750), Korv::eOk);
        return add(wall);
    };
    const KvDbObjectId first = wallAt(0);
    KvDbObjectId changed;
    auto withWall = [&changed](const std::function<void(QelDbWall*)>& change) {
        QelDbWall* wall = nullptr;
        ASSERT_EQ(kvdbOpenObject(wall, changed, KvDb::kForWrite, true), Korv::eOk);
        change(wall);
        wall->close();
    };
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"nothing", [] {}},
        {"a wall appended on the story", [&] { changed = wallAt(0); }},
        {"a wall appended a story up", [&] { wallAt(2750); }},
        {"a wall raised a story",
         [&] { withWall([](QelDbWall* w) {
                   (void)w->set({0, 0, 2750}, {5000, 0, 2750}, 240, 2750);
               }); }},
        {"the wall lowered again",
         [&] { withWall([](QelDbWall* w) {
                   (void)w->set({0, 0, 0}, {5000, 0, 0}, 240, 2750);
               }); }},
        {"a wall that may not bound rooms", [&] { withWall([](QelDbWall* w) { (void)qelSetBoundSpaces(w, false); }); }},
        {"the wall erased", [&] { withWall([](QelDbWall* w) { (void)w->erase(); }); }},
        {"the wall back", [&] { withWall([](QelDbWall* w) { (void)w->erase(false); }); }},
        {"a line appended", [&] { add(new KvDbLine()); }},
    };
    auto search = [&](bool kept, double elevation, bool bounding) {
        QzGeContourEng::setDirty(!kept);
        KvDbObjectIdArray ids;
        EXPECT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), elevation, bounding), Korv::eOk);
        return std::vector<KvDbObjectId>(ids.begin(), ids.end());
    };
    // A kept list is handed out by its number without a copy; a number never names
    // another list, and asked again with nothing changed the list keeps its number.
    std::map<std::uint64_t, std::vector<KvDbObjectId>> listOfSerial;
    auto keptSearch = [&](double elevation, bool bounding, std::uint64_t& serial) {
        QzGeContourEng::setDirty(false);
        KvDbObjectIdArray ids;
        const KvDbObjectIdArray* kept = nullptr;
        EXPECT_EQ(stories().getObjectsForStory(ids, classes, KvDbObjectId(), elevation, bounding, &serial, &kept),
                  Korv::eOk);
        if (kept != nullptr) {
            EXPECT_EQ(ids.length(), 0);
        }
        const std::vector<KvDbObjectId> list = kept != nullptr ? std::vector<KvDbObjectId>(kept->begin(), kept->end())
                                                               : std::vector<KvDbObjectId>(ids.begin(), ids.end());
        EXPECT_NE(serial, 0u);
        const auto [at, fresh] = listOfSerial.emplace(serial, list);
        EXPECT_EQ(at->second, list) << "number " << serial << " named another list";
        return std::pair{list, kept != nullptr};
    };
    for (const auto& c : cases) {
        c.change();
        for (const double elevation : {0.0, 2750.0})
            for (const bool bounding : {false, true}) {
                EXPECT_EQ(search(true, elevation, bounding), search(false, elevation, bounding))
                    << c.what << ", at " << elevation << (bounding ? ", bounding rooms" : "");
                std::uint64_t first = 0, again = 0;
                const auto made = keptSearch(elevation, bounding, first);
                const auto kept = keptSearch(elevation, bounding, again);
                EXPECT_EQ(made.first, search(false, elevation, bounding)) << c.what;
                EXPECT_EQ(kept.first, made.first) << c.what;
                EXPECT_TRUE(kept.second) << c.what << ": asked again, the list is the kept one";
                EXPECT_EQ(again, first) << c.what;
            }
    }
    const std::vector<KvDbObjectId> found = search(true, 0, false);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found.front(), first);
    QzGeContourEng::setDirty(true);
}

// The gross volume under a roof takes the space a dormer encloses above it. The hip roof of 30
// degrees over (x0 - 0.15, y0 - 0.15) .. (x0 + 10.15, y0 + 8.15), plate 2.50, 0.20 thick: its
// upper side on the south face 2.730940 + (y - y0 + 0.15) tan 30. A dormer on that face: its
// opening 4..6 x 0.5..2.0, its walls' outline 3.9..6.1 x 0.3..2.0 (the plan is the hull of
// both, here the walls' rectangle), its roof's upper side level at 4.0. Above the roof's upper
// side it encloses 2.2 x the integral over y of 0.3..2.0 of (4.0 - 2.730940 - (y + 0.15) tan 30)
// = 2.2 x (1.269060 x 1.7 - tan 30 x (2.15^2 - 0.45^2) / 2) = 1.939207, at the origin and far
// out alike; without the roof module's dormers the volume is the roof's alone.
TEST_F(StoryTest, TheGrossVolumeUnderARoofTakesTheSpaceItsDormerEnclosesAboveIt) {
    for (const KvGePoint2d at : {KvGePoint2d(0, 0), KvGePoint2d(3500000, 5800000)}) {
        SCOPED_TRACE(at.x);
        QntTest::TearDown();
        QntTest::SetUp();
        testkit::RoofDouble service;
        testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &service);
        const double x0 = at.x, y0 = at.y;
        char scene[256];
        std::snprintf(scene, sizeof scene,
                      "units metres\nroof 2.5 30 30 30 30 %.2f %.2f %.2f %.2f %.2f %.2f %.2f %.2f\n", x0 - 0.15,
                      y0 - 0.15, x0 + 10.15, y0 - 0.15, x0 + 10.15, y0 + 8.15, x0 - 0.15, y0 + 8.15);
        kvsample::SceneResult result;
        ASSERT_EQ(kvsample::buildScene(db.get(), scene, result), Korv::eOk) << result.error;
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
        const KvDbObjectIdArray all = ms->entityIds();
        ms->close();
        ASSERT_EQ(all.length(), 1);
        auto box = [](double xa, double ya, double za, double xb, double yb, double zb) {
            std::vector<Volumod::Point3d> corners;
            for (const double x : {xa, xb})
                for (const double y : {ya, yb})
                    for (const double z : {za, zb}) corners.emplace_back(x, y, z);
            return Volumod::Body::convexHull(corners.data(), static_cast<int>(corners.size()));
        };
        const Volumod::Body main = box(x0 - 0.15, y0 - 0.15, 0.0, x0 + 10.15, y0 + 8.15, 5.2);
        const double alone = JnDbAreaStoryManager::underTheRoofs(main, db.get()).volume();
        auto* cover = new QelDbMassElem;
        ASSERT_EQ(cover->setBox(2.2, 1.7, 0.5), Korv::eOk);
        ASSERT_EQ(cover->setEcs(KvGeMatrix3d::translation(KvGeVector3d(x0 + 3.9, y0 + 0.3, 3.5))), Korv::eOk);
        const KvDbObjectId coverId = add(cover);
        auto* marker = new QelDbMassElem;
        ASSERT_EQ(marker->setBox(0.1, 0.1, 0.1), Korv::eOk);
        const KvDbObjectId dormer = add(marker);
        service.dormersOfRoof[all[0]] = {dormer};
        service.dormerRoofIds[dormer] = coverId;
        service.dormerCutBodies[dormer] = box(x0 + 4, y0 + 0.5, 2.5, x0 + 6, y0 + 2.0, 3.5);
        service.dormerWallOutlines[dormer] = qnttest::rectProfile(x0 + 3.9, y0 + 0.3, x0 + 6.1, y0 + 2.0);
        const double with = JnDbAreaStoryManager::underTheRoofs(main, db.get()).volume();
        EXPECT_NEAR(with - alone, 1.939207, 1e-6);
    }
}

// A dormer's own roof bounds nothing of the gross volume: what lies over it lies over the main
// roof's upper side too. Its faces meet that side along their valleys, where the columns over
// the two touch edge to face; beside the origin the modeler refused the cut, and the attic kept
// its prism up to the ridge. The gable roof of 30 degrees over (-0.15, -0.15) .. (12.15, 6.15),
// plate 6.30, 0.20 thick, gables south and north: its upper side 6.530940 + d tan 30 at the
// distance d from the nearer eave, the ridge at 10.081644. The dormer's roof (45 degrees, plate
// 7.50, 0.10 thick, eaves on y = 1.9 and 4.1, gable in front on x = -0.13) ends at the back on
// the lines where its upper side meets the main roof's: z = 7.641421 + s', s' = 1.1 - |y - 3|,
// on x = (z - 6.530940) / tan 30 - 0.15. The storey's prism 12.30 x 6.30 from 5.70 up to 10.09:
// under the main roof 6.30 x (12.30 x 0.830940 + tan 30 x 6.15^2) = 6.30 x (10.220563 +
// 21.836831) = 201.961581, the same with the dormer's roof as without it (the dormer gives no
// space of its own here: no opening). Before, 340.1811: the prism 12.30 x 6.30 x 4.39. (This
// figure was once worked out as 201.962495, tan 30 x 6.15^2 taken for 21.836977: the 0.000914
// between it and the cut was that slip, not the modeler's.)
TEST_F(StoryTest, ADormersOwnRoofLeavesTheGrossVolumeUnderTheMainRoof) {
    testkit::RoofDouble service;
    testkit::AttachedService<ZevaIfDormex> attached(L"ZevaDbVarsRoof", &service);
    const double slope30 = 0.5235987755982988, slope45 = 0.7853981633974483;
    QelRoofEdge slope, gable;
    gable.gable = true;
    auto* main = new QelDbRoof;
    slope.slope = slope30;
    gable.slope = slope30;
    ASSERT_EQ(
        main->set({{-0.15, -0.15}, {12.15, -0.15}, {12.15, 6.15}, {-0.15, 6.15}}, {gable, slope, gable, slope}, 6.30),
        Korv::eOk);
    const KvDbObjectId mainId = add(main);
    std::vector<Volumod::Point3d> corners;
    for (const double x : {-0.15, 12.15})
        for (const double y : {-0.15, 6.15})
            for (const double z : {5.70, 10.09}) corners.emplace_back(x, y, z);
    const Volumod::Body prism = Volumod::Body::convexHull(corners.data(), static_cast<int>(corners.size()));
    const double alone = JnDbAreaStoryManager::underTheRoofs(prism, db.get()).volume();
    const double tan30 = std::tan(slope30), top = 7.50 + 0.10 * std::sqrt(2.0);
    auto back = [&](double y) {
        const double z = top + (1.1 - std::fabs(y - 3.0));
        return KvGePoint2d((z - 6.30 - 0.20 / std::cos(slope30)) / tan30 - 0.15, y);
    };
    auto* cover = new QelDbRoof;
    slope.slope = slope45;
    gable.slope = slope45;
    ASSERT_EQ(cover->set({{-0.13, 1.9}, back(1.9), back(3.0), back(4.1), {-0.13, 4.1}},
                         {slope, gable, gable, slope, gable}, 7.50),
              Korv::eOk);
    ASSERT_EQ(cover->setThickness(0.10), Korv::eOk);
    const KvDbObjectId coverId = add(cover);
    auto* marker = new QelDbMassElem;
    ASSERT_EQ(marker->setBox(0.1, 0.1, 0.1), Korv::eOk);
    const KvDbObjectId dormer = add(marker);
    service.dormersOfRoof[mainId] = {dormer};
    service.dormerRoofIds[dormer] = coverId;
    EXPECT_NEAR(alone, 201.961581, 1e-6);
    EXPECT_NEAR(JnDbAreaStoryManager::underTheRoofs(prism, db.get()).volume(), alone, 1e-6);
}

} // namespace

} // namespace storyfile
