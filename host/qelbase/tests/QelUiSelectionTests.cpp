// The framework's single-object prompt: the class filter, the statuses it answers
// and the prompt asked again after a pick of nothing or of another class.
#include <gtest/gtest.h>

#include <string>

#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvApDocManager.h"
#include "kvcore/KvEdFilteredMessage.h"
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

    // A caller's own words for the refusal hold while they are in force, for the pick and the
    // single-object prompt alike; the host's come back after them.
    {
        kvcore::SelectionTexts own;
        own.wrongType = L"Falscher Typ.";
        const kvcore::SelectionWords words(own);
        kv::Transcript::instance().clear();
        q.pick(line, KvGePoint3d(0.5, 0, 0));
        q.pick(round, KvGePoint3d(1, 0, 0));
        EXPECT_EQ(qel::selectEntity(L"Kreis: ", {KvDbCircle::desc()}, id), qel::kSelectDone);
        q.pick(line, KvGePoint3d(0.5, 0, 0));
        q.pick(round, KvGePoint3d(1, 0, 0));
        QelUiSingleEntityPrompt single(L"Kreis: ", {KvDbCircle::desc()});
        EXPECT_EQ(single.run(), QelUiPrompt::kValid);
        const std::wstring german = kv::Transcript::instance().text();
        EXPECT_EQ(count(german, L"Falscher Typ.\n"), 2u) << kv::toUtf8(german);
        EXPECT_EQ(count(german, L"not of an allowed type"), 0u);
    }
    kv::Transcript::instance().clear();
    q.pick(line, KvGePoint3d(0.5, 0, 0));
    q.pick(round, KvGePoint3d(1, 0, 0));
    EXPECT_EQ(qel::selectEntity(L"Kreis: ", {KvDbCircle::desc()}, id), qel::kSelectDone);
    EXPECT_EQ(count(kv::Transcript::instance().text(), L"The object is not of an allowed type.\n"), 1u);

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

TEST_F(QelSelectEntityTest, PromptObjectsAnswerCancelEmptyOrValid) {
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    auto* circle = new KvDbCircle();
    ASSERT_EQ(circle->setRadius(1), Korv::eOk);
    const KvDbObjectId round = add(circle);

    QelUiEntityPrompt entity(L"Kreis: ", {KvDbCircle::desc()});
    QelUiSingleEntityPrompt single(L"Ein Kreis: ", {KvDbCircle::desc()});
    QelUiSelectionPrompt selection(L"Linien: ", {KvDbLine::desc()});
    QelUiPointPrompt point(L"Punkt: ");
    const struct {
        QelUiPrompt* prompt;
        void (*valid)(InputQueue&, KvDbObjectId, KvDbObjectId);
    } prompts[] = {
        {&entity,
         [](InputQueue& in, KvDbObjectId l, KvDbObjectId c) {
             in.pick(l, KvGePoint3d(0.5, 0, 0)); // another class: asked again
             in.pick(c, KvGePoint3d(1, 0, 0));
         }},
        {&single,
         [](InputQueue& in, KvDbObjectId l, KvDbObjectId c) {
             in.pick(l, KvGePoint3d(0.5, 0, 0));
             in.pick(c, KvGePoint3d(1, 0, 0));
         }},
        {&selection,
         [](InputQueue& in, KvDbObjectId l, KvDbObjectId c) {
             in.select({l, c});
         }},
        {&point, [](InputQueue& in, KvDbObjectId, KvDbObjectId) { in.point(KvGePoint3d(2, 3, 0)); }},
    };
    for (const auto& p : prompts) {
        p.valid(q, line, round);
        EXPECT_EQ(p.prompt->run(), QelUiPrompt::kValid) << kv::toUtf8(p.prompt->message());
        q.enter();
        EXPECT_EQ(p.prompt->run(), QelUiPrompt::kEmpty) << kv::toUtf8(p.prompt->message());
        q.escape();
        EXPECT_EQ(p.prompt->run(), QelUiPrompt::kCancel) << kv::toUtf8(p.prompt->message());
        q.endCommand();
    }
    EXPECT_EQ(entity.id(), round) << "kept after the empty and cancelled answers";
    EXPECT_EQ(single.id(), round);
    ASSERT_EQ(selection.ids().length(), 1) << "only the line is of the classes";
    EXPECT_EQ(selection.ids()[0], line);
    EXPECT_TRUE(point.point().isEqualTo(KvGePoint3d(2, 3, 0)));
    // A selection without objects of the classes is an empty answer.
    q.select({round});
    EXPECT_EQ(selection.run(), QelUiPrompt::kEmpty);

    // Without its option flag the entity prompt takes no empty answer: Enter asks again.
    QelUiEntityPrompt required(L"Kreis: ", {KvDbCircle::desc()}, false);
    q.enter();
    q.pick(round, KvGePoint3d(1, 0, 0));
    EXPECT_EQ(required.run(), QelUiPrompt::kValid);
    EXPECT_EQ(required.id(), round);
    q.enter();
    q.escape();
    EXPECT_EQ(required.run(), QelUiPrompt::kCancel);
    q.endCommand();

    QelUiKeywordPrompt keyword(L"Option");
    keyword.addKeyword(L"Projizieren", L"ZEVA_PROJECTWINDOW_KW");
    keyword.addKeyword(L"Erzeugen", L"ZEVA_CREATEMUNTINS_KW");
    const struct {
        const wchar_t* typed;
        const wchar_t* global;
    } typed[] = {{L"Erzeugen", L"ZEVA_CREATEMUNTINS_KW"},
                 {L"P", L"ZEVA_PROJECTWINDOW_KW"},
                 {L"_ZEVA_CREATEMUNTINS_KW", L"ZEVA_CREATEMUNTINS_KW"}};
    for (const auto& t : typed) {
        q.type(t.typed);
        EXPECT_EQ(keyword.run(), QelUiPrompt::kValid) << kv::toUtf8(t.typed);
        EXPECT_EQ(keyword.keyword(), t.global);
    }
    q.escape();
    EXPECT_EQ(keyword.run(), QelUiPrompt::kCancel);
    q.endCommand();
    EXPECT_EQ(count(kv::Transcript::instance().text(), L"Option [Projizieren/Erzeugen]: "), 4u);
    EXPECT_TRUE(unexpected.empty());
}

} // namespace
