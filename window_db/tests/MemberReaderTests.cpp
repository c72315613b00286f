// Reading member style data: written styles read back with their member type until the host
// changes what the stored values make; plain styles read as free components; the working
// drawing is the caller's again afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "MemberTestUtil.h"
#include "ZevaBaseDb/QzDbStrStyleData.h"
#include "ZevaWindowDb/QzDbStrManager.h"
#include "ZevaWindowDb/QzDbStrStyleManagerImp.h"
#include "kvdb/KvDbObject.h"
#include "qelarch/QelDbStyles.h"
#include "qelbase/QelDict.h"
#include "qelprofile/QelGeRing.h"

namespace {

struct MemberReaderTest : MemberTest {
    QzDbStrManager& service() { return QzDbStrManager::instance(); }
    KvDbObjectId written(const wchar_t* name, const QzDbStrStyleData& data) {
        KvDbObjectId id;
        EXPECT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), name, id), Korv::eOk);
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(service().applyStyleData(style, data), Korv::eOk);
        style->close();
        return id;
    }
    static QzDbStrStyleData record(int type, const wchar_t* name) {
        QzDbStrStyleData data;
        data.memberType = type;
        data.name = name;
        return data;
    }
    QzDbStrStyleData read(const KvDbObjectId& id) {
        QzDbStrStyleData data;
        QelsDbMemberStyle* style = nullptr;
        EXPECT_EQ(kvdbOpenObject(style, id, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(service().getStyleData(style, data), Korv::eOk);
        style->close();
        return data;
    }
    static void change(const KvDbObjectId& id, const std::function<void(QelsDbMemberStyle&)>& edit) {
        QelsDbMemberStyle* style = nullptr;
        ASSERT_EQ(kvdbOpenObject(style, id, KvDb::kForWrite), Korv::eOk);
        edit(*style);
        style->close();
    }
    // Moves every level of the node shape by dx.
    static void shift(const KvDbObjectId& shape, double dx) {
        QelsDbMemberNodeShape* node = nullptr;
        ASSERT_EQ(kvdbOpenObject(node, shape, KvDb::kForWrite), Korv::eOk);
        for (int level = 0; level < 3; ++level) {
            QelGeProfile p;
            ASSERT_EQ(node->getProfile(level, p), Korv::eOk);
            p.translateBy(KvGeVector2d(dx, 0));
            ASSERT_EQ(node->setProfile(level, p), Korv::eOk);
        }
        node->close();
    }
};

TEST_F(MemberReaderTest, UntouchedStylesReadBackWithTheirMemberType) {
    QzDbStrStyleData threeConsoles = record(QzDbStructureStyleData::kConsole, L"K3");
    threeConsoles.console.count = 3;
    QzDbStrStyleData round = record(QzDbStructureStyleData::kRegular, L"R");
    round.shapeKind = QzDbStructureStyleData::kCircular;
    round.regular.width = 0.1;
    const struct {
        const wchar_t* name;
        QzDbStrStyleData data;
    } cases[] = {{L"C", record(QzDbStructureStyleData::kCapitel, L"C")},
                 {L"K", record(QzDbStructureStyleData::kConsole, L"K")},
                 {L"K3", threeConsoles},
                 {L"P", record(QzDbStructureStyleData::kPolygonal, L"P")},
                 {L"Y", record(QzDbStructureStyleData::kY, L"Y")},
                 {L"Rect", record(QzDbStructureStyleData::kRegular, L"Rect")},
                 {L"R", round}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name, c.name + std::wcslen(c.name)));
        const KvDbObjectId id = written(c.name, c.data);
        const QzDbStrStyleData back = read(id);
        EXPECT_EQ(back.memberType, c.data.memberType);
        EXPECT_EQ(std::wstring(back.name), c.name);
        const int components[5] = {4, 7, 1, 4, 1}; // capitel, console, polygonal, Y, regular
        EXPECT_EQ(back.components.GetSize(), components[c.data.memberType]);
        if (QzDbStrStyleManagerImp::queryIfPriorities() == nullptr) {
            EXPECT_EQ(back.priority, 100) << "no priorities module: the record's own";
        }
    }
}

TEST_F(MemberReaderTest, PlainStylesReadAsFreeComponents) {
    KvDbObjectId id, shape;
    ASSERT_EQ(QelDbStyle::create(db.get(), QelsDbMemberStyle::desc(), L"Plain", id), Korv::eOk);
    QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db.get());
    ASSERT_EQ(shapes.addNewRecord(L"Plain_0", new QelsDbMemberNodeShape, shape), Korv::eOk);
    change(id, [&](QelsDbMemberStyle& s) {
        s.addMemberComponent(L"Steg", shape, shape);
        s.addMemberComponent(L"Gurt", KvDbObjectId(), shape);
        EXPECT_EQ(s.setMemberComponentOffsets(1, 0.1, -0.2), Korv::eOk);
    });
    const QzDbStrStyleData back = read(id);
    EXPECT_EQ(back.memberType, QzDbStructureStyleData::kFreeComponents);
    ASSERT_EQ(back.components.GetSize(), 2);
    EXPECT_EQ(std::wstring(back.components[0].name), L"Steg");
    EXPECT_EQ(std::wstring(back.components[0].start.shapeName), L"Plain_0");
    EXPECT_EQ(back.components[1].end.offset, -0.2);
    EXPECT_EQ(std::wstring(back.components[1].start.shapeName), L"");
}

TEST_F(MemberReaderTest, HostChangesThatMakeAStyleCustomAndThoseThatDoNot) {
    const QzDbStrStyleData capitel = record(QzDbStructureStyleData::kCapitel, L"Col");
    const struct {
        const char* what;
        std::function<void(QelsDbMemberStyle&)> edit;
        bool parametric;
    } cases[] = {
        {"end-shape switch",
         [](QelsDbMemberStyle& s) {
             QelsMemberEndShape end = s.memberComponent(1)->ends[0];
             end.setFlag(true);
             EXPECT_EQ(end.setSecondReal(0.5), Korv::eOk);
             EXPECT_EQ(s.setMemberEndShape(1, 0, end), Korv::eOk);
         },
         true},
        {"offset by 2e-6",
         [](QelsDbMemberStyle& s) {
             const QelsMemberComponent* c = s.memberComponent(0);
             EXPECT_EQ(s.setMemberComponentOffsets(0, c->startOffset + 2.5e-6, c->endOffset), Korv::eOk);
         },
         false},
        {"component number", [](QelsDbMemberStyle& s) { EXPECT_EQ(s.setMemberComponentNumber(2, 7, 0), Korv::eOk); },
         false},
        {"one more component", [](QelsDbMemberStyle& s) { s.addMemberComponent(L"x", KvDbObjectId(), KvDbObjectId()); },
         false},
        {"one fewer component", [](QelsDbMemberStyle& s) { EXPECT_EQ(s.removeMemberComponentAt(3), Korv::eOk); },
         false},
        {"another node shape",
         [](QelsDbMemberStyle& s) {
             QelsMemberEndShape end = s.memberComponent(0)->ends[0];
             end.setNodeShape(s.memberComponent(3)->ends[1].nodeShape());
             EXPECT_EQ(s.setMemberEndShape(0, 0, end), Korv::eOk);
         },
         false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring name = L"Col" + std::to_wstring(n++);
        QzDbStrStyleData data = capitel;
        data.name = name.c_str();
        const KvDbObjectId id = written(name.c_str(), data);
        change(id, c.edit);
        EXPECT_EQ(read(id).memberType == QzDbStructureStyleData::kCapitel, c.parametric);
    }
}

TEST_F(MemberReaderTest, NodeShapeCentroidsMayMoveUpToTwoMillionths) {
    for (double dx : {1.5e-6, 2.5e-6}) {
        const std::wstring name = dx < 2e-6 ? L"Near" : L"Far";
        const KvDbObjectId id = written(name.c_str(), record(QzDbStructureStyleData::kPolygonal, name.c_str()));
        QelDict shapes(QelsDbMemberNodeShape::dictionaryKey(), QelsDbMemberNodeShape::desc(), db.get());
        shift(shapes.getAt((name + L"_0").c_str()), dx);
        EXPECT_EQ(read(id).memberType == QzDbStructureStyleData::kPolygonal, dx < 2e-6) << dx;
    }
}

TEST_F(MemberReaderTest, TheWorkingDrawingIsTheCallersAgain) {
    const KvDbObjectId id = written(L"Col", record(QzDbStructureStyleData::kCapitel, L"Col"));
    KvDbDatabase other;
    kvdbHostApplicationServices()->setWorkingDatabase(&other);
    const QzDbStrStyleData back = read(id);
    EXPECT_EQ(back.memberType, QzDbStructureStyleData::kCapitel) << "read in the style's own drawing";
    EXPECT_EQ(kvdbHostApplicationServices()->workingDatabase(), &other);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());

    QzDbStrStyleData untouched;
    EXPECT_EQ(service().getStyleData(nullptr, untouched), Korv::eBadInput);
    KvDbObject* space = nullptr;
    ASSERT_EQ(kvdbOpenObject(space, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(service().getStyleData(space, untouched), Korv::eWrongClass);
    space->close();
    EXPECT_EQ(untouched.memberType, QzDbStructureStyleData::kRegular);
}

} // namespace
