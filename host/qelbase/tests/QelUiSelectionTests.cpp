// The framework's single-object prompt: the class filter, the statuses it answers
// and the prompt asked again after a pick of nothing or of another class.
#include <gtest/gtest.h>

#include <string>

#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdInput.h"
#include "kvdb/kvdb.h"
#include "qelbase/QelUiSelection.h"

namespace {

using kvcore::InputQueue;

class QelSelectEntityTest : public ::testing::Test {
protected:
    void SetUp() override {
        kv::setAbortThrows(true);
        ASSERT_EQ(kvDocManagerPtr()->newDocument(doc), Korv::eOk);
        q.clear();
        q.setUnexpectedHandler([this](const std::wstring& p) { unexpected.push_back(p); });
        q.endCommand();
        kv::Transcript::instance().clear();
    }
    void TearDown() override {
        q.clear();
        q.setUnexpectedHandler(nullptr);
        q.endCommand();
        kvDocManagerPtr()->closeAll();
    }
    KvDbObjectId add(KvDbEntity* entity) {
        KvDbBlockTableRecord* ms = nullptr;
        EXPECT_EQ(kvdbOpenObject(ms, doc->database()->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(ms->appendKvDbEntity(id, entity), Korv::eOk);
        entity->close();
        ms->close();
        return id;
    }
    static size_t count(const std::wstring& said, const std::wstring& text) {
        size_t n = 0;
        for (size_t at = said.find(text); at != std::wstring::npos; at = said.find(text, at + 1)) ++n;
        return n;
    }
    KvApDocument* doc = nullptr;
    InputQueue& q = InputQueue::instance();
    std::vector<std::wstring> unexpected;
};

TEST_F(QelSelectEntityTest, OnlyAnObjectOfTheAllowedClassesIsPicked) {
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    auto* circle = new KvDbCircle();
    ASSERT_EQ(circle->setRadius(1), Korv::eOk);
    const KvDbObjectId round = add(circle);

    // A line, then nothing, then the circle: asked three times, the circle picked.
    q.pick(line, KvGePoint3d(0.5, 0, 0));
    q.point(KvGePoint3d(50, 50, 0));
    q.pick(round, KvGePoint3d(1, 0, 0));
    KvDbObjectId id;
    EXPECT_EQ(qel::selectEntity(L"Pick a circle: ", {KvDbCircle::desc()}, id), qel::kSelectDone);
    EXPECT_EQ(id, round);
    const std::wstring said = kv::Transcript::instance().text();
    EXPECT_EQ(count(said, L"Pick a circle: "), 3u);
    EXPECT_EQ(count(said, L"The object is not of an allowed type."), 1u);
    EXPECT_EQ(count(said, L"Nothing selected."), 1u);

    // A base class admits what derives from it; an empty list admits anything.
    q.pick(round, KvGePoint3d(1, 0, 0));
    EXPECT_EQ(qel::selectEntity(L"Pick a curve: ", {KvDbCurve::desc()}, id), qel::kSelectDone);
    q.pick(line, KvGePoint3d(0.5, 0, 0));
    EXPECT_EQ(qel::selectEntity(L"Pick: ", {}, id), qel::kSelectDone);
    EXPECT_EQ(id, line);

    // Enter, Escape and a keyword leave the identifier alone.
    const struct {
        void (*answer)(InputQueue&);
        int status;
    } cases[] = {
        {[](InputQueue& in) { in.enter(); }, qel::kSelectNothing},
        {[](InputQueue& in) { in.escape(); }, qel::kSelectCancelled},
        {[](InputQueue& in) { in.type(L"Neu"); }, qel::kSelectKeyword},
    };
    for (const auto& c : cases) {
        c.answer(q);
        KvDbObjectId kept = line;
        EXPECT_EQ(qel::selectEntity(L"Pick a circle: ", {KvDbCircle::desc()}, kept, L"Neu"), c.status);
        EXPECT_EQ(kept, line);
        q.endCommand();
    }
    // The keyword list holds also after the prompt asked again.
    q.pick(line, KvGePoint3d(0.5, 0, 0));
    q.type(L"N");
    EXPECT_EQ(qel::selectEntity(L"Pick a circle: ", {KvDbCircle::desc()}, id, L"Neu"), qel::kSelectKeyword);
    wchar_t keyword[512] = {};
    EXPECT_EQ(kvedGetInput(keyword), RTNORM);
    EXPECT_EQ(std::wstring(keyword), L"Neu");
    EXPECT_TRUE(unexpected.empty());
}

} // namespace
