// "ZEVA_AREA_RESET_LABELGRIPS": the dissection labels of the selected rooms go
// back to their computed places, all of them or only those inside a window.
#include <gtest/gtest.h>

#include <vector>

#include "AreasUiTestSupport.h"
#include "ZevaAreasUi/JnUiAreasText.h"
#include "kvbase/strings.h"

namespace {

class ResetLabelGripsTest : public areastest::AreasHostTest {
protected:
    void SetUp() override {
        AreasHostTest::SetUp();
        roomId = roomIn4x3();
        ASSERT_FALSE(roomId.isNull()) << kv::toUtf8(transcript());
        placeLabels();
    }
    // Two labels at (1, 1) and (3, 2), placed as they are.
    void placeLabels() {
        ZevaDbAreaRoom* room = nullptr;
        ASSERT_EQ(ZevaDbAreaRoom::open(room, roomId, KvDb::kForWrite), Korv::eOk);
        QzArray<KvArray<KvGePoint3d>> pos;
        KvArray<KvGePoint3d> labels;
        labels.append(KvGePoint3d(1, 1, 0));
        labels.append(KvGePoint3d(3, 2, 0));
        pos.Add(labels);
        room->setDisPosArray(pos);
        QzArray<QzArray<KvGeMatrix3d>> mats;
        QzArray<KvGeMatrix3d> identities;
        identities.Add(KvGeMatrix3d::kIdentity);
        identities.Add(KvGeMatrix3d::kIdentity);
        mats.Add(identities);
        room->setDisLabelMatArray(mats);
        room->setDisLabelRotArray(mats);
        room->close();
    }
    std::vector<KvGePoint3d> labels() {
        std::vector<KvGePoint3d> out;
        ZevaDbAreaRoom* room = nullptr;
        if (ZevaDbAreaRoom::open(room, roomId, KvDb::kForRead) != Korv::eOk) return out;
        if (room->disPosArray().GetSize() > 0)
            for (const KvGePoint3d& p : room->disPosArray()[0]) out.push_back(p);
        room->close();
        return out;
    }
    std::string handle() const {
        wchar_t text[17] = {0};
        EXPECT_TRUE(roomId.handle().getIntoAsciiBuffer(text));
        return kv::toUtf8(text);
    }
    KvDbObjectId roomId;
};

TEST_F(ResetLabelGripsTest, EnterOrAllResetsEveryLabelAndAWindowOnlyThoseInside) {
    const std::string all = kv::toUtf8(zeva::areas::text(2018).GetString());
    const KvGePoint3d first(1, 1, 0), second(3, 2, 0), origin = KvGePoint3d::kOrigin;
    const struct {
        std::string answers;
        KvGePoint3d first, second;
    } rows[] = {
        {"\n", origin, origin},             // Enter: all
        {all + "\n", origin, origin},       // the keyword: all
        {"0.5,0.5\n2,2\n", origin, second}, // only the label inside the window
        {"2,2\n0.5,0.5\n", origin, second}, // corners in either order
        {"0,0\n1,1\n", first, second},      // on the border is not inside
        {"0.5,0.5\n^C\n", first, second},   // cancelled at the second corner
        {"^C\n", first, second},            // cancelled at the first corner
    };
    for (const auto& row : rows) {
        placeLabels();
        run("ZEVA_AREA_RESET_LABELGRIPS\n@select h:" + handle() + "\n\n" + row.answers);
        const std::vector<KvGePoint3d> after = labels();
        ASSERT_EQ(after.size(), 2u) << row.answers;
        EXPECT_EQ(after[0], row.first) << row.answers << kv::toUtf8(transcript());
        EXPECT_EQ(after[1], row.second) << row.answers;
    }
}

} // namespace
