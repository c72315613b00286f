// The grip-factory registry: ownership, refusals and removal by module.
#include <gtest/gtest.h>

#include "qelbase/QelGrip.h"

namespace {

class NamedFactory : public QelGripFactory {
public:
    explicit NamedFactory(const wchar_t* module, int* deleted = nullptr) : mModule(module), mDeleted(deleted) {}
    ~NamedFactory() override {
        if (mDeleted != nullptr) ++*mDeleted;
    }
    const wchar_t* moduleName() const override { return mModule; }

private:
    const wchar_t* mModule;
    int* mDeleted;
};

TEST(QelGripFactoryRegistryTest, RegistersRefusesAndRemovesByModule) {
    QelGripFactoryRegistry::reset();
    EXPECT_EQ(QelGripFactoryRegistry::get(false), nullptr);
    QelGripFactoryRegistry* registry = QelGripFactoryRegistry::get(true);
    ASSERT_NE(registry, nullptr);
    ASSERT_NE(QelGrip::desc(), nullptr) << "the root class is known once the registry exists";

    int deleted = 0;
    EXPECT_EQ(registry->registerFactory(nullptr), Korv::eBadInput);
    EXPECT_EQ(registry->registerFactory(new NamedFactory(L"", &deleted)), Korv::eBadInput);
    EXPECT_EQ(deleted, 1) << "a refused factory is not leaked";

    auto* first = new NamedFactory(L"ModA", &deleted);
    ASSERT_EQ(registry->registerFactory(first), Korv::eOk);
    EXPECT_EQ(registry->registerFactory(first), Korv::eDuplicateKey);
    ASSERT_EQ(registry->registerFactory(new NamedFactory(L"ModA", &deleted)), Korv::eOk);
    ASSERT_EQ(registry->registerFactory(new NamedFactory(L"ModB", &deleted)), Korv::eOk);
    EXPECT_EQ(registry->factoryCount(L"moda"), 2);

    EXPECT_EQ(registry->removeFactories(L"MODA"), 2);
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(registry->factoryCount(L"ModA"), 0);
    EXPECT_EQ(registry->factoryCount(L"ModB"), 1);
    EXPECT_EQ(registry->removeFactories(L"ModC"), 0);
    QelGripFactoryRegistry::reset();
    EXPECT_EQ(deleted, 4) << "reset lets the rest go";
}

} // namespace

#include "kvcore/KvEdCommandStack.h"
#include "kvcore/KvEdEditorServices.h"
#include "kvcore/KvEditorReactor.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbEntities.h"
#include "testkit/ModelSpace.h"

namespace {

// A grip on a line's end: a drag moves the end, a typed value sets the length, a typed
// delta shortens it, a click reverses the line.
class LineEndGrip : public QelGrip {
public:
    LineEndGrip(QelGripFactory* factory, const KvDbLine* line) : QelGrip(factory, line) {
        setBasePoint(line->startPoint());
        setGripPoint(line->endPoint());
    }
    Korv::ErrorStatus applyDrag(KvDbEntity* entity, const KvGeVector3d& v) override {
        KvDbLine* line = KvDbLine::cast(entity);
        if (line == nullptr) return Korv::eNotInDatabase;
        (void)line->setEndPoint(line->endPoint() + v);
        return Korv::eOk;
    }
    int trigger(int) override {
        KvDbLine* line = nullptr;
        if (kvdbOpenObject(line, entityId(), KvDb::kForWrite) != Korv::eOk) return 3;
        const KvGePoint3d start = line->startPoint();
        (void)line->setStartPoint(line->endPoint());
        (void)line->setEndPoint(start);
        line->close();
        return 4;
    }
};

class LengthHandler : public QelGripDimSetValue {
public:
    LengthHandler(QelGrip* owner, bool delta) : QelGripDimSetValue(owner), mDelta(delta) {}
    Korv::ErrorStatus setValue(KvDbEntity* entity, double value) override {
        KvDbLine* line = KvDbLine::cast(entity);
        const KvGeVector3d along = line->endPoint() - line->startPoint();
        const double length = mDelta ? along.length() - value : value;
        (void)line->setEndPoint(line->startPoint() + along.normal() * length);
        return Korv::eOk;
    }

private:
    bool mDelta;
};

class LineGripFactory : public QelGripFactory {
public:
    LineGripFactory() : QelGripFactory(L"GripTestModule", KvDbCurve::desc(), 0) {}
    Korv::ErrorStatus createGrips(KvDbEntity* entity, int, QelGripSet& out) override {
        const KvDbLine* line = KvDbLine::cast(entity);
        if (line == nullptr) return Korv::eOk;
        out.grips.push_back(std::make_shared<QelGrip>(this, entity)); // no base point: not usable
        auto grip = std::make_shared<LineEndGrip>(this, line);
        auto value = std::make_shared<LengthHandler>(grip.get(), false);
        auto delta = std::make_shared<LengthHandler>(grip.get(), true);
        grip->addDimension(std::make_shared<QelGripDim>(grip.get(), delta, value, grip->referenceValue(),
                                                        KvGeVector3d::kXAxis, KvGeVector3d::kYAxis,
                                                        KvGeVector3d::kZAxis, 0.0, true));
        out.grips.push_back(grip);
        return Korv::eOk;
    }
};

class CommandLog : public KvEditorReactor {
public:
    void commandWillStart(const wchar_t* name) override { log.push_back(std::wstring(L"start ") + name); }
    void commandEnded(const wchar_t* name) override {
        std::vector<KvDbObjectId> ids;
        qel::gripEditedObjects(mDb, ids);
        log.push_back(std::wstring(L"end ") + name + L" " + std::to_wstring(ids.size()));
    }
    KvDbDatabase* mDb = nullptr;
    std::vector<std::wstring> log;
};

TEST(QelGripEditTest, GripsAreListedDraggedTypedAndClickedAsTheGripCommand) {
    QelGripFactoryRegistry::reset();
    QelGripFactoryRegistry* registry = QelGripFactoryRegistry::get(true);
    ASSERT_EQ(registry->registerFactory(new LineGripFactory()), Korv::eOk);
    EXPECT_NE(registry->findFactory(KvDbLine::desc()), nullptr) << "a parent's factory answers";
    EXPECT_EQ(registry->findFactory(KvDbPoint::desc()), nullptr);

    KvDbDatabase db;
    const KvDbObjectId line = testkit::addEntity(&db, new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(10, 0, 0)));
    const KvDbObjectId point = testkit::addEntity(&db, new KvDbPoint(KvGePoint3d(1, 1, 0)));
    std::vector<std::shared_ptr<QelGrip>> grips;
    ASSERT_EQ(qelgrips::listGrips(point, grips), Korv::eOk);
    EXPECT_TRUE(grips.empty()) << "no factory: no grips";
    ASSERT_EQ(qelgrips::listGrips(line, grips), Korv::eOk);
    ASSERT_EQ(grips.size(), 1u) << "the unusable grip is not handed out";
    EXPECT_DOUBLE_EQ(grips[0]->dimensions().front()->referenceValue(), 10.0);

    CommandLog log;
    log.mDb = &db;
    kvedEditor()->addReactor(&log);
    auto endOf = [&](const KvDbObjectId& id) {
        KvDbLine* l = nullptr;
        EXPECT_EQ(kvdbOpenObject(l, id, KvDb::kForRead), Korv::eOk);
        const KvGePoint3d p = l->endPoint();
        l->close();
        return p;
    };
    Korv::ErrorStatus result = Korv::eNotImplemented;
    ASSERT_EQ(qelgrips::dragGrip(line, 0, KvGeVector3d(2, 0, 0), result), Korv::eOk);
    EXPECT_EQ(result, Korv::eOk);
    EXPECT_EQ(endOf(line), KvGePoint3d(12, 0, 0));
    ASSERT_EQ(qelgrips::typeGripDimension(line, 0, 5.0, false, result), Korv::eOk);
    EXPECT_EQ(endOf(line), KvGePoint3d(5, 0, 0));
    ASSERT_EQ(qelgrips::typeGripDimension(line, 0, 1.0, true, result), Korv::eOk);
    EXPECT_EQ(endOf(line), KvGePoint3d(4, 0, 0));
    EXPECT_EQ(qelgrips::dragGrip(line, 1, KvGeVector3d(1, 0, 0), result), Korv::eInvalidIndex);
    int clicked = 0;
    ASSERT_EQ(qelgrips::clickGrip(line, 0, clicked), Korv::eOk);
    EXPECT_EQ(clicked, 4);
    EXPECT_EQ(endOf(line), KvGePoint3d(0, 0, 0));
    kvedEditor()->removeReactor(&log);

    const std::vector<std::wstring> expected{L"start GRIP_STRETCH", L"end GRIP_STRETCH 1", L"start GRIP_STRETCH",
                                             L"end GRIP_STRETCH 1", L"start GRIP_STRETCH", L"end GRIP_STRETCH 1"};
    EXPECT_EQ(log.log, expected) << "a click is no command";
    std::vector<KvDbObjectId> edited;
    qel::gripEditedObjects(&db, edited);
    EXPECT_EQ(edited, std::vector<KvDbObjectId>{line});
    QelGripFactoryRegistry::reset();
}

} // namespace
