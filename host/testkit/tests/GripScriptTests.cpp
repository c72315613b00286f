// The script verb "@grip": listing an object's grips and editing one.
#include <gtest/gtest.h>

#include "kvbase/strings.h"
#include "kvdb/KvDbEntities.h"
#include "kvge/KvGeMatrix3d.h"
#include "qelbase/QelGrip.h"
#include "testkit/HostFixture.h"

namespace {

// One grip in the middle of a line: a drag moves the line, a click answers 4.
class MidGrip : public QelGrip {
public:
    MidGrip(QelGripFactory* factory, const KvDbLine* line) : QelGrip(factory, line) {
        setBasePoint(line->startPoint() + (line->endPoint() - line->startPoint()) / 2.0);
    }
    Korv::ErrorStatus applyDrag(KvDbEntity* entity, const KvGeVector3d& v) override {
        return entity->transformBy(KvGeMatrix3d::translation(v));
    }
    int trigger(int) override { return 4; }
    const wchar_t* gripTip() override { return L"Move"; }
};

class MidGripFactory : public QelGripFactory {
public:
    MidGripFactory() : QelGripFactory(L"GripScriptTest", KvDbLine::desc(), 0) {}
    Korv::ErrorStatus createGrips(KvDbEntity* entity, int, QelGripSet& out) override {
        out.grips.push_back(std::make_shared<MidGrip>(this, KvDbLine::cast(entity)));
        return Korv::eOk;
    }
};

struct GripScript : testkit::HostFixture {
    void SetUp() override {
        HostFixture::SetUp();
        ASSERT_TRUE(loadModule(L"KvDemoPrompts"));
        ASSERT_EQ(QelGripFactoryRegistry::get(true)->registerFactory(new MidGripFactory()), Korv::eOk);
    }
    void TearDown() override {
        (void)QelGripFactoryRegistry::get(true)->removeFactories(L"GripScriptTest");
        HostFixture::TearDown();
    }
};

TEST_F(GripScript, ListsDragsAndClicksAndRefusesWhatDoesNotFit) {
    std::wstring error;
    ASSERT_TRUE(runScriptText("@new\nMARKPOINTS 0,0 4,0\n\n@pick h:1A\n@select all\n"
                              "@grip h:1A\n@grip h:1A 0 drag 1,1,0\n@grip h:1A\n@grip h:1A 0 click\n",
                              &error))
        << kv::toUtf8(error);
    const std::string t = kv::toUtf8(transcript());
    for (const char* e : {"[grip] 0 QelGrip at 2,0,0 base 2,0,0 dims 0 \"Move\"\n", "[grip] drag 0: 0\n",
                          "[grip] 0 QelGrip at 3,1,0 base 3,1,0 dims 0 \"Move\"\n", "[grip] click 0: 4\n"})
        EXPECT_NE(t.find(e), std::string::npos) << e << "\n---\n" << t;

    allowUnexpectedPrompts = true;
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        {"@new\nMARKPOINTS 0,0 4,0\n\n@pick h:1A\n@select all\n@grip h:1A 1 click\n",
         "@grip failed: @grip: grip 1 cannot be edited (8)"},
        {"@new\nMARKPOINTS 0,0 4,0\n\n@pick h:1A\n@select all\n@grip h:1A 0 drag up\n", "expected a vector dx,dy[,dz]"},
        {"@new\nMARKPOINTS 0,0 4,0\n\n@pick h:1A\n@select all\n@grip h:1A 0 value 5\n", "grip 0 cannot be edited (8)"},
        {"@new\nMARKPOINTS 0,0 4,0\n\n@pick h:1A\n@select all\n@grip h:1A x\n", "expected a grip number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        EXPECT_FALSE(runScriptText(c.script, &error));
        EXPECT_NE(kv::toUtf8(error).find(c.error), std::string::npos) << kv::toUtf8(error);
    }
}

} // namespace
