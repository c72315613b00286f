// Shadow styles: the values of a new style in metre and millimetre drawings, filing of the
// current and of older data versions, newer data kept as a proxy, and the style service.
#include <functional>
#include <tuple>
#include <vector>

#include "ShadowTestUtil.h"
#include "ZevaShadowDb/JnDbShadowStyleManager.h"
#include "ZevaShadowDb/ZevaDbShadowStyle.h"
#include "ZevaShadowDb/ZevaDictShadowStyle.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbDwgFiler.h"
#include "kvrx/KvRxDictionary.h"
#include "qelbase/QelRmCString.h"
#include "qelbase/QelScaleInfo.h"
#include "qelbase/QelStrObjIdList.h"

namespace {

using Style = ZevaDbShadowStyle;
using ShadowStyleTest = ShadowTest;

// A style as another build filed it: a stand-in class under the name "ZevaDbShadowStyle"
// writing what `writer` writes after the framework record's fields.
class OldStyle : public QelDbDictRecord {
public:
    static KvRxClass* standIn;
    static std::function<void(KvDbDwgFiler*)> writer;
    KvRxClass* isA() const override { return standIn; }
    Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* f) const override {
        if (Korv::ErrorStatus es = QelDbDictRecord::dwgOutFields(f); es != Korv::eOk) return es;
        writer(f);
        return f->filerStatus();
    }
};
KvRxClass* OldStyle::standIn = nullptr;
std::function<void(KvDbDwgFiler*)> OldStyle::writer;

// Files such a style under "OLD" in a new drawing's named-objects dictionary and reads the
// drawing back (as the working drawing) with the module's class in place: the object read.
KvDbObject* writeOldAndRead(ShadowTest& t, const std::function<void(KvDbDwgFiler*)>& writer) {
    const std::wstring path = t.file("style.dwg");
    Style::rxUninit();
    OldStyle::standIn = newKvRxClass(
        L"ZevaDbShadowStyle", L"QelDbDictRecord", 33, 0, 895, [] { return static_cast<KvRxObject*>(new OldStyle); },
        nullptr, nullptr);
    OldStyle::writer = writer;
    {
        KvDbDatabase side;
        KvDbDictionary* nod = nullptr;
        EXPECT_EQ(side.getNamedObjectsDictionary(nod, KvDb::kForWrite), Korv::eOk);
        auto* old = new OldStyle;
        EXPECT_EQ(nod->setAt(L"OLD", old), Korv::eOk);
        old->close();
        nod->close();
        EXPECT_EQ(side.saveAs(path.c_str()), Korv::eOk);
    }
    deleteKvRxClass(OldStyle::standIn);
    Style::rxInit(nullptr);
    kvrxBuildClassHierarchy();
    std::unique_ptr<KvDbDatabase> back(new KvDbDatabase(false));
    EXPECT_EQ(back->readDwgFile(path.c_str(), _SH_DENYNO), Korv::eOk);
    kvdbHostApplicationServices()->setWorkingDatabase(back.get());
    t.db = std::move(back);
    KvDbDictionary* nod = nullptr;
    EXPECT_EQ(t.db->getNamedObjectsDictionary(nod, KvDb::kForRead), Korv::eOk);
    KvDbObject* read = nullptr;
    EXPECT_EQ(nod->getAt(L"OLD", read, KvDb::kForRead), Korv::eOk);
    nod->close();
    return read;
}

// The head and items of an older style up to data version 4 (no light kind, segments,
// elevation, glass or sun; colours by index).
void writeVersion4(KvDbDwgFiler* f, short framework) {
    f->writeInt16(framework);
    if (framework >= 20 && framework <= 29) f->writeBool(true);
    f->writeInt16(4);
    f->writeString(L"old one");
    f->writeString(L"lamp");               // light name
    f->writeBool(false);                   // ground
    f->writeBool(false);                   // hatches
    f->writeBool(true);                    // lines
    f->writeBool(true);                    // filter
    for (int part = 0; part < 2; ++part) { // contour, then hatch
        f->writeUInt16(part == 0 ? 3 : 5);
        f->writeString(L"Shadows");
        f->writeString(L"DASHED");
        f->writeDouble(2.0);
        f->writeInt16(25);
        f->writeString(L"Fine");
        if (part == 0) f->writeDouble(0.5); // thickness
    }
    f->writeInt16(0);
    f->writeString(L"");
    f->writeDouble(45.0);
    f->writeDouble(2.5);
    f->writeDouble(0.2);
    f->writeDouble(0.35);
    f->writeBool(true);
}

JnDbShadowStyleData changed() {
    JnDbShadowStyleData d = JnDbShadowStyleData::standard();
    d.lightKind = 2;
    d.lightName = L"sh_spot";
    d.useSun = true;
    d.layer = L"SHADOW";
    d.coneSegments = 48;
    d.createHatches = false;
    d.groundPlane = false;
    d.groundElevation = -1.25;
    d.filterPolygons = d.glassTransparent = true;
    d.contour.color.setRGB(10, 20, 30);
    d.contour.color.setNames(L"Moss", L"Garden");
    d.contour.layer = L"Outline";
    d.contour.linetype = L"DASHED";
    d.contour.linetypeScale = 3;
    d.contour.lineWeight = 35;
    d.contour.plotStyleName = L"Thick";
    d.contour.thickness = 0.25;
    EXPECT_EQ(d.hatch.color.setColorIndex(4), Korv::eOk);
    d.hatch.lineWeight = 13;
    d.hatch.patternType = 0;
    d.hatch.patternName = L"";
    d.hatch.patternAngle = 330;
    d.hatch.patternScale = 0.5;
    d.hatch.patternSpace = 0.7;
    d.hatch.isoPenWidth = 0.5;
    d.hatch.patternDouble = true;
    d.description = L"evening";
    return d;
}

void expectEqualParts(const JnDbShadowStyleData& a, const JnDbShadowStyleData& b) {
    EXPECT_EQ(a.lightKind, b.lightKind);
    EXPECT_EQ(a.lightName, b.lightName);
    EXPECT_EQ(a.useSun, b.useSun);
    EXPECT_EQ(a.coneSegments, b.coneSegments);
    EXPECT_EQ(a.createHatches, b.createHatches);
    EXPECT_EQ(a.createLines, b.createLines);
    EXPECT_EQ(a.groundPlane, b.groundPlane);
    EXPECT_DOUBLE_EQ(a.groundElevation, b.groundElevation);
    EXPECT_EQ(a.filterPolygons, b.filterPolygons);
    EXPECT_EQ(a.glassTransparent, b.glassTransparent);
    EXPECT_EQ(a.description, b.description);
    EXPECT_TRUE(a.contour.color == b.contour.color);
    EXPECT_EQ(a.contour.color.colorName(), b.contour.color.colorName());
    EXPECT_EQ(a.contour.color.bookName(), b.contour.color.bookName());
    EXPECT_EQ(a.contour.layer, b.contour.layer);
    EXPECT_EQ(a.contour.linetype, b.contour.linetype);
    EXPECT_DOUBLE_EQ(a.contour.linetypeScale, b.contour.linetypeScale);
    EXPECT_EQ(a.contour.lineWeight, b.contour.lineWeight);
    EXPECT_EQ(a.contour.plotStyleName, b.contour.plotStyleName);
    EXPECT_DOUBLE_EQ(a.contour.thickness, b.contour.thickness);
    EXPECT_TRUE(a.hatch.color == b.hatch.color);
    EXPECT_EQ(a.hatch.lineWeight, b.hatch.lineWeight);
    EXPECT_EQ(a.hatch.patternType, b.hatch.patternType);
    EXPECT_EQ(a.hatch.patternName, b.hatch.patternName);
    EXPECT_DOUBLE_EQ(a.hatch.patternAngle, b.hatch.patternAngle);
    EXPECT_DOUBLE_EQ(a.hatch.patternScale, b.hatch.patternScale);
    EXPECT_DOUBLE_EQ(a.hatch.patternSpace, b.hatch.patternSpace);
    EXPECT_DOUBLE_EQ(a.hatch.isoPenWidth, b.hatch.isoPenWidth);
    EXPECT_EQ(a.hatch.patternDouble, b.hatch.patternDouble);
}

} // namespace

TEST_F(ShadowStyleTest, ANewStyleHasTheStandardValuesInTheDrawingsUnit) {
    struct Case {
        int insunits;
        double pattern;
    };
    for (const Case& c : {Case{6, 0.03}, Case{4, 30.0}}) {
        ASSERT_EQ(db->setInsunits(c.insunits), Korv::eOk);
        const Style style;
        const JnDbShadowStyleData& d = style.styleData();
        EXPECT_EQ(d.lightKind, 0);
        EXPECT_EQ(d.coneSegments, 100);
        EXPECT_TRUE(d.createHatches && d.createLines && d.groundPlane);
        EXPECT_EQ(d.groundElevation, 0.0);
        EXPECT_FALSE(d.filterPolygons || d.glassTransparent || d.useSun);
        for (const auto& [color, layer, linetype, scale, weight] :
             {std::tuple(d.hatch.color, d.hatch.layer, d.hatch.linetype, d.hatch.linetypeScale, d.hatch.lineWeight),
              std::tuple(d.contour.color, d.contour.layer, d.contour.linetype, d.contour.linetypeScale,
                         d.contour.lineWeight)}) {
            EXPECT_TRUE(color.isByLayer());
            EXPECT_EQ(layer, L"0");
            EXPECT_EQ(linetype, L"ByLayer");
            EXPECT_EQ(scale, 1.0);
            EXPECT_EQ(weight, -1);
        }
        EXPECT_EQ(d.hatch.patternType, 1);
        EXPECT_EQ(d.hatch.patternName, L"ANSI31");
        EXPECT_EQ(d.hatch.patternAngle, 0.0);
        EXPECT_DOUBLE_EQ(d.hatch.patternScale, c.pattern);
        EXPECT_DOUBLE_EQ(d.hatch.patternSpace, c.pattern);
        EXPECT_DOUBLE_EQ(d.hatch.isoPenWidth, 0.13);
        EXPECT_FALSE(d.hatch.patternDouble);
        EXPECT_EQ(d.contour.thickness, 0.0);
        EXPECT_EQ(d.name, L"Standard");
        QelRmCString name;
        style.displayName(name);
        EXPECT_EQ(std::wstring(name.GetString()), L"Shadow Style");
    }
    for (int code : {2, 23, 24, 25, 30, 31, 99})
        EXPECT_DOUBLE_EQ(zs::unitsPerMetre(code), code == 2    ? 1.0
                                                  : code == 23 ? 10.0
                                                  : code == 24 ? 100.0
                                                  : code == 25 ? 1000.0
                                                  : code == 30 ? 3.28
                                                  : code == 31 ? 39.37
                                                               : 1.0)
            << code;
}

TEST_F(ShadowStyleTest, EveryFieldButTheNameSurvivesASave) {
    JnDbShadowStyleData d = changed();
    d.name = L"Evening";
    KvDbObjectId id;
    ASSERT_EQ(JnDbShadowStyleManager::instance().createStyle(d, id), Korv::eOk);
    saveAndReopen();
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleId(L"Evening", id), Korv::eOk);
    Style* style = nullptr;
    ASSERT_EQ(Style::open(style, id, KvDb::kForRead), Korv::eOk);
    expectEqualParts(style->styleData(), d);
    EXPECT_EQ(style->styleData().name, L"Standard") << "the name is not filed";
    EXPECT_EQ(style->styleData().layer, L"") << "nor the output layer, which each run chooses";
    EXPECT_EQ(style->extDescription(), L"evening");
    style->close();
    // The service fills the name with the key asked for.
    JnDbShadowStyleData back;
    ASSERT_EQ(JnDbShadowStyleManager::instance().getStyleData(L"Evening", back), Korv::eOk);
    EXPECT_EQ(back.name, L"Evening");
}

TEST_F(ShadowStyleTest, OlderDataVersionsKeepTheDefaultsOfWhatTheyLack) {
    for (short framework : {short(25), short(30)}) {
        KvDbObject* read = writeOldAndRead(*this, [framework](KvDbDwgFiler* f) { writeVersion4(f, framework); });
        ASSERT_NE(read, nullptr);
        Style* style = Style::cast(read);
        ASSERT_NE(style, nullptr) << framework;
        const JnDbShadowStyleData& d = style->styleData();
        EXPECT_EQ(d.lightKind, 0);
        EXPECT_EQ(d.coneSegments, 100);
        EXPECT_EQ(d.groundElevation, 0.0);
        EXPECT_FALSE(d.glassTransparent);
        EXPECT_FALSE(d.useSun);
        EXPECT_EQ(d.lightName, L"lamp");
        EXPECT_FALSE(d.groundPlane);
        EXPECT_FALSE(d.createHatches);
        EXPECT_TRUE(d.createLines && d.filterPolygons);
        EXPECT_EQ(d.contour.color.colorIndex(), 3) << "colours by index only";
        EXPECT_EQ(d.hatch.color.colorIndex(), 5);
        EXPECT_TRUE(d.contour.color.colorName().empty());
        EXPECT_EQ(d.contour.plotStyleName, L"Fine");
        EXPECT_DOUBLE_EQ(d.contour.thickness, 0.5);
        EXPECT_EQ(d.hatch.lineWeight, 25);
        EXPECT_DOUBLE_EQ(d.hatch.patternAngle, 45.0);
        EXPECT_DOUBLE_EQ(d.hatch.isoPenWidth, 0.35);
        EXPECT_TRUE(d.hatch.patternDouble);
        EXPECT_EQ(style->extDescription(), L"old one");
        read->close();
    }
}

TEST_F(ShadowStyleTest, NewerOrDamagedStylesAreNotRead) {
    struct Case {
        short framework, data;
    };
    for (const Case& c : {Case{81, 7}, Case{80, 8}}) {
        KvDbObject* read = writeOldAndRead(*this, [c](KvDbDwgFiler* f) {
            f->writeInt16(c.framework);
            f->writeInt16(c.data);
            f->writeString(L"future");
        });
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(Style::cast(read), nullptr) << c.framework << "/" << c.data << " stays a proxy";
        read->close();
    }
    // A record cut short: the object is not made from it.
    KvDbObject* read = writeOldAndRead(*this, [](KvDbDwgFiler* f) {
        f->writeInt16(80);
        f->writeInt16(7);
        f->writeString(L"cut");
    });
    if (read != nullptr) {
        EXPECT_EQ(Style::cast(read), nullptr);
        read->close();
    }
}

TEST_F(ShadowStyleTest, TheServiceCreatesListsAppliesAndDeletes) {
    JnDbShadowStyleManager& manager = JnDbShadowStyleManager::instance();
    JnDbShadowStyleData d = changed();
    d.name = L"Noon";
    KvDbObjectId first, again;
    ASSERT_EQ(manager.createStyle(d, first), Korv::eOk);
    JnDbShadowStyleData other = JnDbShadowStyleData::standard();
    other.name = L"Noon";
    EXPECT_EQ(manager.createStyle(other, again), Korv::eDuplicateKey) << "an existing name";
    EXPECT_EQ(again, first);
    JnDbShadowStyleData back;
    ASSERT_EQ(manager.getStyleData(L"Noon", back), Korv::eOk);
    EXPECT_EQ(back.coneSegments, 48) << "nothing overwritten";

    QelStrObjIdList list;
    ASSERT_EQ(manager.getRecordList(list), Korv::eOk);
    std::vector<std::wstring> names;
    for (int i = 0; i < list.length(); ++i) names.push_back(list.nameAt(i));
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Noon", L"Standard"}));

    back.coneSegments = 12;
    back.description = L"changed";
    ASSERT_EQ(manager.applyStyleData(L"Noon", back), Korv::eOk);
    Style* style = nullptr;
    ASSERT_EQ(Style::open(style, first, KvDb::kForRead), Korv::eOk);
    EXPECT_EQ(style->styleData().coneSegments, 12);
    EXPECT_EQ(style->extDescription(), L"changed");
    style->close();

    ASSERT_EQ(manager.deleteStyle(L"Noon"), Korv::eOk);
    KvDbObjectId none;
    EXPECT_EQ(manager.getStyleId(L"Noon", none), Korv::eKeyAbsent);
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(manager.getStyleData(L"Noon", back), Korv::eKeyAbsent);
    EXPECT_EQ(manager.deleteStyle(L"Noon"), Korv::eKeyAbsent);

    // Without a working drawing: 3.
    kvdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(manager.createStyle(d, again), Korv::eBadInput);
    EXPECT_EQ(manager.getRecordList(list), Korv::eBadInput);
    EXPECT_EQ(manager.applyStyleData(L"Standard", d), Korv::eBadInput);
    kvdbHostApplicationServices()->setWorkingDatabase(db.get());
}

TEST_F(ShadowStyleTest, CopyAndScaleLeaveTheRightValues) {
    Style target;
    Style source;
    JnDbShadowStyleData d = changed();
    source.setStyleData(d);
    source.setExtDescription(L"copied");
    ASSERT_EQ(target.copyFrom(&source), Korv::eOk);
    expectEqualParts(target.styleData(), d);
    EXPECT_EQ(target.styleData().layer, L"SHADOW");
    EXPECT_EQ(target.extDescription(), L"copied");
    QelDbDictRecord notAStyle;
    EXPECT_EQ(target.copyFrom(&notAStyle), Korv::eBadInput);
    expectEqualParts(target.styleData(), d);
    ASSERT_EQ(target.scaleBy(QelScaleInfo(db.get(), 2, 25, false, false)), Korv::eOk);
    EXPECT_DOUBLE_EQ(target.styleData().hatch.patternScale, 0.5) << "no value is scaled";
    EXPECT_DOUBLE_EQ(target.styleData().hatch.patternSpace, 0.7);
}
