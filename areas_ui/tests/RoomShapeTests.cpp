// Pictures of area rooms: the 128 x 128 Windows metafile of a room (dark on white), the
// drawing left as found, the reduced contours, and failures that leave no file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiRoomShape.h"
#include "ZevaBaseDb/QzDbEntityUtilsDisplay.h"
#include "ZevaBaseDb/ZevaDbApp.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "ZevaQuantitiesDb/ZevaDbDispField.h"
#include "ZevaQuantitiesDb/ZevaDbDispProps.h"
#include "kvdb/KvDbObject.h"
#include "qelbase/QelRmCString.h"
#include "qeldisplay/QelDbDispProps.h"
#include "kvbase/WinPath.h"
#include "kvwin/headless.h"
#include "qeldisplay/QelDbDispRepConfig.h"
#include "testkit/TempDir.h"

namespace {

class RoomShapeTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        wallBox(0, 0, 10, 4);
        run("ZEVA_AREA_ROOM\n5,2\n\n");
        roomId = firstRoom();
        ASSERT_FALSE(roomId.isNull());
    }

    KvDbObjectId firstRoom() {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return KvDbObjectId();
        const KvDbObjectIdArray ids = ms->entityIds();
        ms->close();
        for (int i = 0; i < ids.length(); ++i) {
            ZevaDbAreaRoom* room = nullptr;
            if (ZevaDbAreaRoom::open(room, ids[i], KvDb::kForRead) != Korv::eOk) continue;
            room->close();
            return ids[i];
        }
        return KvDbObjectId();
    }

    int entityCount() {
        KvDbBlockTableRecord* ms = nullptr;
        if (kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead) != Korv::eOk) return -1;
        const int n = ms->entityIds().length();
        ms->close();
        return n;
    }

    static std::vector<unsigned char> readFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::vector<unsigned char>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    KvDbObjectId roomId;
};

uint16_t word(const std::vector<unsigned char>& b, size_t i) {
    return static_cast<uint16_t>(b[2 * i] | (b[2 * i + 1] << 8));
}

TEST_F(RoomShapeTest, TheMetafileIsARealWindowsMetafileAndTheDrawingIsLeftAsFound) {
    bool dissection = true, hatching = false;
    ASSERT_EQ(JnDbAreaRoomManager::instance().getAreasDissection(dissection), Korv::eOk);
    ASSERT_EQ(JnDbAreaRoomManager::instance().getRoomHatching(hatching), Korv::eOk);
    QelDbDispRepSet* set = QzDbEntityUtils::getViewSetCurrent();
    ASSERT_NE(set, nullptr);
    const std::vector<KvDbObjectId> repsBefore = set->dispReps();
    set->close();
    const int before = entityCount();
    const bool suppressed = ZevaDbApp::isNotificationSuppressed();

    testkit::TempDir dir("areas-wmf");
    const std::wstring path = dir.file("R1.01.wmf");
    EXPECT_EQ(writeRoomShapeMetafile(roomId, path.c_str(), nullptr, false, 0.0), 0);
    const std::vector<unsigned char> b = readFile(kv::WinPath::toNative(path));
    ASSERT_GE(b.size(), 24u);
    EXPECT_EQ(word(b, 0), 1);
    EXPECT_EQ(word(b, 1), 9);
    EXPECT_EQ(word(b, 2), 0x0300);
    EXPECT_EQ((word(b, 3) | (static_cast<size_t>(word(b, 4)) << 16)) * 2, b.size());
    const size_t n = b.size() / 2;
    EXPECT_EQ(word(b, n - 3), 3);
    EXPECT_EQ(word(b, n - 1), 0) << "ends with the end record";
    // Window extent 128 x 128, then the white square outlined in black.
    EXPECT_EQ(word(b, 9 + 4 + 5 + 3), 128);
    EXPECT_EQ(word(b, 9 + 4 + 5 + 4), 128);
    {
        // The first pen, brush and rectangle records: a black pen, a white brush, 0..128 both ways.
        size_t at = 9;
        uint32_t pen = 0xFFFFFFFF, brush = 0xFFFFFFFF;
        std::vector<uint16_t> rectangle;
        while (at + 3 <= n && rectangle.empty()) {
            const size_t size = word(b, at) | (static_cast<size_t>(word(b, at + 1)) << 16);
            const uint16_t function = word(b, at + 2);
            if (size < 3) break;
            if (function == 0x02FA && pen == 0xFFFFFFFF) pen = word(b, at + 6) | (uint32_t(word(b, at + 7)) << 16);
            if (function == 0x02FC && brush == 0xFFFFFFFF) brush = word(b, at + 4) | (uint32_t(word(b, at + 5)) << 16);
            if (function == 0x041B)
                for (size_t k = 0; k < 4; ++k) rectangle.push_back(word(b, at + 3 + k));
            at += size;
        }
        EXPECT_EQ(pen, 0x000000u) << "black";
        EXPECT_EQ(brush, 0xFFFFFFu) << "white";
        EXPECT_EQ(rectangle, (std::vector<uint16_t>{128, 128, 0, 0})) << "bottom, right, top, left";
    }

    bool dissectionAfter = !dissection, hatchingAfter = !hatching;
    ASSERT_EQ(JnDbAreaRoomManager::instance().getAreasDissection(dissectionAfter), Korv::eOk);
    ASSERT_EQ(JnDbAreaRoomManager::instance().getRoomHatching(hatchingAfter), Korv::eOk);
    EXPECT_EQ(dissectionAfter, dissection);
    EXPECT_EQ(hatchingAfter, hatching);
    set = QzDbEntityUtils::getViewSetCurrent();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->dispReps().size(), repsBefore.size());
    set->close();
    EXPECT_EQ(entityCount(), before) << "no copy left";
    EXPECT_EQ(ZevaDbApp::isNotificationSuppressed(), suppressed);

    if (std::system("command -v wmf2svg >/dev/null 2>&1") == 0) {
        const std::string svg = kv::WinPath::toNative(dir.file("R1.01.svg"));
        EXPECT_EQ(
            std::system(("wmf2svg -o '" + svg + "' '" + kv::WinPath::toNative(path) + "' >/dev/null 2>&1").c_str()), 0);
    }
}

// The picture is the room drawn dark on its white square, whatever the host's model
// background is (black here): every fill of the whole picture is white and every line
// is black, and a consumer's rendering (libwmf's wmf2gd) shows a light picture with the
// room's outline across it.
TEST_F(RoomShapeTest, TheRoomIsDrawnDarkOnALightBackground) {
    testkit::TempDir dir("areas-wmf-light");
    const std::wstring path = dir.file("R1.01.wmf");
    ASSERT_EQ(writeRoomShapeMetafile(roomId, path.c_str(), nullptr, false, 0.0), 0);
    const std::vector<unsigned char> b = readFile(kv::WinPath::toNative(path));
    ASSERT_GE(b.size(), 24u);
    // The records played as a consumer plays them: the object table, the selected pen and
    // brush, and what each fill and each line is drawn with.
    struct Tool {
        uint16_t style = 0;
        uint32_t color = 0;
        bool pen = false;
    };
    std::vector<std::optional<Tool>> table;
    Tool pen, brush;
    std::vector<uint32_t> fills, lines;
    const size_t n = b.size() / 2;
    for (size_t at = 9; at + 3 <= n;) {
        const size_t size = word(b, at) | (static_cast<size_t>(word(b, at + 1)) << 16);
        const uint16_t function = word(b, at + 2);
        if (size < 3 || function == 0) break;
        const auto param = [&](size_t k) { return word(b, at + 3 + k); };
        const auto create = [&](Tool tool) {
            size_t slot = 0;
            while (slot < table.size() && table[slot]) ++slot;
            if (slot == table.size()) table.emplace_back();
            table[slot] = tool;
        };
        if (function == 0x02FA) create({param(0), param(3) | (uint32_t(param(4)) << 16), true});
        if (function == 0x02FC) create({param(0), param(1) | (uint32_t(param(2)) << 16), false});
        if (function == 0x02FB) create({}); // a font takes a slot too
        if (function == 0x012D && param(0) < table.size() && table[param(0)])
            (table[param(0)]->pen ? pen : brush) = *table[param(0)];
        if (function == 0x01F0 && param(0) < table.size()) table[param(0)].reset();
        const bool whole = function == 0x041B && param(0) == 128 && param(1) == 128 && param(2) == 0 && param(3) == 0;
        if (whole && brush.style == 0) fills.push_back(brush.color & 0xFFFFFF);
        if (function == 0x0213 && pen.style != 5) lines.push_back(pen.color & 0xFFFFFF);
        at += size;
    }
    ASSERT_FALSE(fills.empty());
    for (uint32_t fill : fills) EXPECT_EQ(fill, 0xFFFFFFu) << "a fill of the whole picture";
    ASSERT_GE(lines.size(), 4u) << "the outline's four sides at least";
    for (uint32_t line : lines) EXPECT_EQ(line, 0x000000u) << "a line of the room";

    if (std::system("command -v wmf2gd >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "wmf2gd (libwmf-bin, scripts/install-deps.sh) is not installed";
    const std::string png = kv::WinPath::toNative(dir.file("R1.01.png"));
    ASSERT_EQ(std::system(("wmf2gd -t png --maxwidth=128 --maxheight=128 --maxsize -o '" + png + "' '" +
                           kv::WinPath::toNative(path) + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    kvwin::Image image;
    ASSERT_EQ(kvwin::loadPng(png, image), kvwin::ImageStatus::Ok);
    ASSERT_GT(image.width, 64);
    ASSERT_GT(image.height, 64);
    // Each pixel as the picture shows it on paper: its colour over white by its alpha.
    const auto brightness = [&image](int x, int y) {
        const uint32_t p = image.at(x, y);
        const double alpha = ((p >> 24) & 0xFF) / 255.0;
        const double mean = (((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF)) / 3.0;
        return mean * alpha + 255.0 * (1.0 - alpha);
    };
    int light = 0, dark = 0, left = image.width, right = -1;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double v = brightness(x, y);
            if (v > 200) ++light;
            if (v < 80 && x > 2 && x < image.width - 3 && y > 2 && y < image.height - 3) {
                ++dark;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
    const int all = image.width * image.height;
    EXPECT_GT(light, all * 8 / 10) << "a light picture";
    EXPECT_GT(dark, 0) << "the room's lines inside the square's frame";
    EXPECT_GT(right - left, image.width / 2) << "the 10 m outline across the picture";
}

// The display properties the picture draws the 10 x 4 room with, seen when they
// join the drawing as the copy's override: only contour, dissection and its
// labels shown, the labels 0.05 x (10 + 1.5) high in "simplex.shx", colour 7.
TEST_F(RoomShapeTest, ThePictureShowsOnlyTheShapeWithLabelsSizedByTheRoom) {
    struct Watch : KvDbDatabaseReactor {
        std::vector<std::wstring> visible;
        std::wstring font;
        double height = -1.0;
        int color = -1, seen = 0;
        void objectAppended(const KvDbDatabase*, const KvDbObject* object) override {
            const auto* props = QelDbDispProps::cast(object);
            if (props == nullptr || props->isA() != ZevaDbDispPropsAreaRoom::desc()) return;
            ++seen;
            std::vector<std::wstring> names;
            std::vector<QelDispComp*> comps;
            props->getDisplayComponents(names, comps);
            for (size_t i = 0; i < names.size(); ++i) {
                if (comps[i] == nullptr) continue;
                if (comps[i]->isVisible()) visible.push_back(names[i]);
                if (const auto* text = ZevaDbDispFieldText::cast(comps[i]); text != nullptr && names[i] == labels) {
                    font = text->font().GetString();
                    height = text->height();
                    color = text->colorIndex();
                }
            }
        }
        std::wstring labels;
    } watch;
    const auto quantities = [](int id) {
        QelRmCString text;
        text.loadString(L"ZevaQuantitiesDb", id);
        return std::wstring(text.GetString());
    };
    watch.labels = quantities(8129);
    testkit::TempDir dir("areas-wmf-labels");
    // The first picture also sets up the drawing's display system; the second is watched.
    EXPECT_EQ(writeRoomShapeMetafile(roomId, dir.file("first.wmf").c_str(), nullptr, false, 0.0), 0);
    db->addReactor(&watch);
    EXPECT_EQ(writeRoomShapeMetafile(roomId, dir.file("R1.01.wmf").c_str(), nullptr, false, 0.0), 0);
    db->removeReactor(&watch);
    ASSERT_EQ(watch.seen, 1) << "one set of display properties for the picture";
    std::sort(watch.visible.begin(), watch.visible.end());
    std::vector<std::wstring> shown = {quantities(8100), quantities(8101), quantities(8129)};
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(watch.visible, shown);
    EXPECT_EQ(watch.font, L"simplex.shx");
    EXPECT_NEAR(watch.height, 0.575, 1e-12);
    EXPECT_EQ(watch.color, 7);
}

// An exception while the picture is drawn (here thrown when its display
// properties join the drawing, with every temporary change made) leaves the
// drawing as it was found: no copy, the switches, the view's set and the
// notification suppression as before.
TEST_F(RoomShapeTest, AnExceptionWhileDrawingPutsEverythingBack) {
    struct Thrower : KvDbDatabaseReactor {
        void objectAppended(const KvDbDatabase*, const KvDbObject* object) override {
            if (QelDbDispProps::cast(object) != nullptr && object->isA() == ZevaDbDispPropsAreaRoom::desc())
                throw std::runtime_error("drawing failed");
        }
    } thrower;
    testkit::TempDir dir("areas-wmf-throw");
    // The first picture sets up the drawing's display system.
    ASSERT_EQ(writeRoomShapeMetafile(roomId, dir.file("first.wmf").c_str(), nullptr, false, 0.0), 0);
    // Hatching on and dissection off, so that both switches are changed for the picture.
    JnDbAreaRoomManager& manager = JnDbAreaRoomManager::instance();
    bool dissection = false, hatching = false;
    ASSERT_EQ(manager.getAreasDissection(dissection), Korv::eOk);
    if (dissection) {
        ASSERT_EQ(manager.toggleAreasDissection(), Korv::eOk);
    }
    ASSERT_EQ(manager.getRoomHatching(hatching), Korv::eOk);
    if (!hatching) {
        ASSERT_EQ(manager.toggleRoomHatching(), Korv::eOk);
    }
    QelDbDispRepSet* set = QzDbEntityUtils::getViewSetCurrent();
    ASSERT_NE(set, nullptr);
    const std::vector<KvDbObjectId> repsBefore = set->dispReps();
    set->close();
    const int before = entityCount();
    const bool suppressed = ZevaDbApp::isNotificationSuppressed();

    db->addReactor(&thrower);
    const std::wstring path = dir.file("R1.01.wmf");
    EXPECT_THROW((void)writeRoomShapeMetafile(roomId, path.c_str(), nullptr, false, 0.0), std::runtime_error);
    db->removeReactor(&thrower);

    EXPECT_EQ(entityCount(), before) << "the copy is gone";
    ASSERT_EQ(manager.getAreasDissection(dissection), Korv::eOk);
    EXPECT_FALSE(dissection);
    ASSERT_EQ(manager.getRoomHatching(hatching), Korv::eOk);
    EXPECT_TRUE(hatching);
    set = QzDbEntityUtils::getViewSetCurrent();
    ASSERT_NE(set, nullptr);
    std::vector<KvDbObjectId> repsAfter = set->dispReps(), sortedBefore = repsBefore;
    set->close();
    std::sort(repsAfter.begin(), repsAfter.end());
    std::sort(sortedBefore.begin(), sortedBefore.end());
    EXPECT_EQ(repsAfter, sortedBefore) << "the representations taken out are back";
    EXPECT_EQ(ZevaDbApp::isNotificationSuppressed(), suppressed);
    EXPECT_FALSE(std::ifstream(kv::WinPath::toNative(path)).good()) << "no picture";
}

TEST_F(RoomShapeTest, FailuresReportNonZeroAndLeaveNoFile) {
    testkit::TempDir dir("areas-wmf-bad");
    const std::wstring unwritable = dir.file("missing-folder/R1.01.wmf");
    EXPECT_NE(writeRoomShapeMetafile(roomId, unwritable.c_str(), nullptr, false, 0.0), 0);
    EXPECT_FALSE(std::ifstream(kv::WinPath::toNative(unwritable)).good());
    const std::wstring path = dir.file("none.wmf");
    EXPECT_NE(writeRoomShapeMetafile(KvDbObjectId(), path.c_str(), nullptr, false, 0.0), 0);
    EXPECT_FALSE(std::ifstream(kv::WinPath::toNative(path)).good()) << "no room, no picture";
    EXPECT_FALSE(writeWinMetafile(nullptr, path.c_str()));
}

TEST_F(RoomShapeTest, ReducedContoursUniformAndOff) {
    ZevaDbAreaRoom* room = nullptr;
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    std::unique_ptr<ZevaDbAreaRoom> copy(ZevaDbAreaRoom::cast(room->clone()));
    room->close();
    ASSERT_TRUE(copy);
    copy->setIsFixedReduction(false);
    EXPECT_EQ(static_cast<int>(updateFixedReductionProfiles(copy.get())), 335);
    EXPECT_NEAR(copy->profile().area(), 40.0, 1e-6) << "off: unchanged";
    copy->setIsFixedReduction(true);
    copy->setIsGlobalFixedReduction(true);
    copy->setFixedReduction(0.5);
    EXPECT_EQ(updateFixedReductionProfiles(copy.get()), Korv::eOk);
    EXPECT_NEAR(std::abs(copy->profile().area()), 9.0 * 3.0, 1e-6);
    copy->setFixedReduction(5.0);
    EXPECT_EQ(updateFixedReductionProfiles(copy.get()), Korv::eOk);
    EXPECT_NEAR(std::abs(copy->profile().area()), 27.0, 1e-6) << "nothing left: the contour stays";
    // Per edge: 0.5 on the first edge only of a fresh copy.
    ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead), Korv::eOk);
    copy.reset(ZevaDbAreaRoom::cast(room->clone()));
    room->close();
    QzArray<double> perEdge;
    for (double d : {0.5, 0.0, 0.0, 0.0}) perEdge.Add(d);
    copy->setIsFixedReduction(true);
    copy->setIsGlobalFixedReduction(false);
    copy->setFixedReductionByEdgesArray(perEdge);
    EXPECT_EQ(updateFixedReductionProfiles(copy.get()), Korv::eOk);
    const double a = std::abs(copy->profile().area());
    EXPECT_TRUE(std::abs(a - 35.0) < 1e-6 || std::abs(a - 38.0) < 1e-6) << a;
}

} // namespace
