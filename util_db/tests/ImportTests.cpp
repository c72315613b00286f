// The foreign-drawing import: rounding, moving to a height, thickness through block
// definitions (a self-inserting one included), joining loose lines into polylines, and the
// result messages of the steps; removing proxies and the proxy-free copy of the drawing.

#include <memory>

#include "UtilTestUtil.h"
#include "ZevaBaseDb/QzProgressMeter.h"
#include "ZevaUtilDb/JnDbImportAlienDwgManager.h"
#include "kvbase/WriteFailure.h"
#include "kvbase/strings.h"
#include "kvbase/transcript.h"
#include "kvcore/KvEdXref.h"
#include "kvdb/KvDbDictionary.h"
#include "kvdb/KvDbEntities.h"
#include "kvdb/KvDbLeader.h"
#include "kvdb/KvDbPolyFaceMesh.h"
#include "kvdb/KvDbPolygonMesh.h"
#include "kvdb/KvDbProxy.h"
#include "kvdb/KvDbXline.h"
#include "qelbase/QelAppServices.h"

struct ImportTest : UtilTest {
    QzProgressMeter meter;
    JnDbImportAlienDwgManager& manager() { return JnDbImportAlienDwgManager::instance(); }
    void run(const JnDbImportData& data) {
        kv::Transcript::instance().clear();
        manager().setImportData(data);
        manager().m_progressMeter = &meter;
        manager().processDwg();
        manager().m_progressMeter = nullptr;
    }
    std::wstring printed() const { return kv::Transcript::instance().text(); }
    /// The module's message `id` formatted with the arguments, as a step prints it.
    template <class... Args>
    static std::wstring message(unsigned id, Args... args) {
        CString text;
        text.Format(zu::moduleText(id).c_str(), args...);
        return text.GetString();
    }
    template <class T>
    T* openAs(KvDbObjectId id) {
        T* e = nullptr;
        EXPECT_EQ(kvdbOpenObject(e, id, KvDb::kForRead), Korv::eOk);
        return e;
    }
    /// A new record of the table that holds `Record`s.
    template <class Record>
    KvDbObjectId addRecord(const wchar_t* name, Record* rec = new Record) {
        KvDbSymbolTable* table = nullptr;
        EXPECT_EQ(db->getSymbolTable(table, Record::desc(), KvDb::kForWrite), Korv::eOk);
        EXPECT_EQ(rec->setName(name), Korv::eOk);
        KvDbObjectId id;
        EXPECT_EQ(table->add(id, rec), Korv::eOk);
        rec->close();
        table->close();
        return id;
    }
    /// The ids of the entities of exactly class `cls` in a block (the model space by default) of
    /// a drawing (the working one by default).
    std::vector<KvDbObjectId> ofClass(KvRxClass* cls, KvDbObjectId block = KvDbObjectId(),
                                      const KvDbDatabase* in = nullptr) {
        std::vector<KvDbObjectId> ids;
        KvDbBlockTableRecord* ms = nullptr;
        const KvDbObjectId space = !block.isNull() ? block : (in != nullptr ? in : db.get())->modelSpaceId();
        EXPECT_EQ(kvdbOpenObject(ms, space, KvDb::kForRead), Korv::eOk);
        for (const KvDbObjectId& id : ms->entityIds()) {
            KvDbEntity* e = nullptr;
            if (kvdbOpenObject(e, id, KvDb::kForRead) != Korv::eOk) continue;
            if (e->isA() == cls) ids.push_back(id);
            e->close();
        }
        ms->close();
        return ids;
    }
};

TEST_F(ImportTest, RoundingKeepsTheNextDecimalDecidingHalvesUpward) {
    JnDbImportData data;
    struct Case {
        int digits;
        double in, out;
    };
    for (const Case& c :
         {Case{1, 1.24, 1.2}, Case{1, 1.25, 1.3}, Case{1, -1.26, -1.3}, Case{1, -1.25, -1.2}, Case{0, 2.5, 3},
          Case{0, 2.49, 2}, Case{2, 4.00312, 4.0}, Case{2, 2.99987, 3.0}, Case{3, 1e300, 1e300}}) {
        data.digitsAfterValue = c.digits;
        manager().setImportData(data);
        EXPECT_DOUBLE_EQ(manager().getRound(c.in), c.out) << c.digits << " " << c.in;
    }
}

TEST_F(ImportTest, MovingToAHeightMovesEachEntityByItsOwnDistance) {
    const KvDbObjectId low = add(new KvDbLine(KvGePoint3d(0, 0, 30), KvGePoint3d(1, 0, 35)));
    const KvDbObjectId high = add(new KvDbLine(KvGePoint3d(0, 0, 130), KvGePoint3d(1, 0, 130)));
    JnDbImportData data;
    data.doMoveZ = 1;
    data.moveZValue = 100;
    run(data);
    KvDbLine* a = openAs<KvDbLine>(low);
    EXPECT_NEAR(a->startPoint().z, 100, 1e-9);
    EXPECT_NEAR(a->endPoint().z, 105, 1e-9) << "moved by +70";
    a->close();
    KvDbLine* b = openAs<KvDbLine>(high);
    EXPECT_NEAR(b->endPoint().z, 100, 1e-9) << "moved by -30";
    b->close();
    EXPECT_EQ(printed(), message(8228, 2, 100.0));
}

TEST_F(ImportTest, ThicknessReachesTheLinesOfInsertedBlocksAndASelfInsertingBlockEnds) {
    KvDbBlockTable* table = nullptr;
    ASSERT_EQ(kvdbOpenObject(table, db->blockTableId(), KvDb::kForWrite), Korv::eOk);
    auto* def = new KvDbBlockTableRecord;
    ASSERT_EQ(def->setName(L"LOOP"), Korv::eOk);
    KvDbObjectId defId;
    ASSERT_EQ(table->add(defId, def), Korv::eOk);
    def->close();
    table->close();
    const KvDbObjectId inner = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), defId);
    add(new KvDbBlockReference(KvGePoint3d(5, 5, 0), defId), defId); // the block inserts itself
    const KvDbObjectId ref = add(new KvDbBlockReference(KvGePoint3d(0, 0, 0), defId));
    const KvDbObjectId loose = add(new KvDbCircle(KvGePoint3d(0, 0, 0), KvGeVector3d(0, 0, 1), 1));
    JnDbImportData data;
    data.doSetZ = 1;
    data.setZValue = 2.5;
    run(data);
    KvDbLine* line = openAs<KvDbLine>(inner);
    EXPECT_EQ(line->thickness(), 2.5);
    line->close();
    KvDbCircle* circle = openAs<KvDbCircle>(loose);
    EXPECT_EQ(circle->thickness(), 2.5);
    circle->close();
    KvDbBlockReference* reference = openAs<KvDbBlockReference>(ref);
    EXPECT_EQ(reference->position().x, 0) << "the reference itself is unchanged";
    reference->close();
    EXPECT_EQ(printed(), message(8230, 2, 2.5));
}

TEST_F(ImportTest, LooseLinesOfARectangleBecomeOneClosedPolylineAndOddOnesStay) {
    const KvGePoint3d c[] = {{0, 0, 0}, {4000, 0, 0}, {4000, 3000, 0}, {0, 3000, 0}};
    for (int i = 0; i < 4; ++i) add(new KvDbLine(c[i], c[(i + 1) % 4]));
    auto* red = new KvDbLine(KvGePoint3d(4000, 0, 0), KvGePoint3d(5000, 0, 0));
    ASSERT_EQ(red->setColorIndex(1), Korv::eOk);
    add(red); // another colour: not joined with the rectangle, and alone it stays
    JnDbImportData data;
    data.doConnect = 1;
    data.connectValue = 0.5;
    run(data);
    const auto polys = ofClass(KvDbPolyline::desc());
    ASSERT_EQ(polys.size(), 1u);
    KvDbPolyline* poly = openAs<KvDbPolyline>(polys[0]);
    EXPECT_TRUE(poly->isClosed());
    EXPECT_EQ(poly->numVerts(), 4u);
    poly->close();
    EXPECT_EQ(ofClass(KvDbLine::desc()).size(), 1u) << "the rectangle's lines are erased, the red one stays";
    EXPECT_EQ(printed(), message(8231, 5, 1, 0));
    EXPECT_NE(printed().find(L"5"), std::wstring::npos);
    EXPECT_FALSE(meter.isRunning());
}

TEST_F(ImportTest, ASourceWithASegmentInAnUnbuiltChainIsKept) {
    // A polyline (0,0)-(1,0)-(1,1) at a junction with the lines (1,0)-(2,0)-(3,0): its first
    // segment joins the lines into a built chain, its second stays alone in a chain of two points,
    // which is not built. The polyline keeps that geometry, so it stays.
    add(new KvDbLine(KvGePoint3d(1, 0, 0), KvGePoint3d(2, 0, 0)));
    add(new KvDbLine(KvGePoint3d(2, 0, 0), KvGePoint3d(3, 0, 0)));
    auto* poly = new KvDbPolyline;
    (void)poly->addVertexAt(0, KvGePoint2d(0, 0));
    (void)poly->addVertexAt(1, KvGePoint2d(1, 0));
    (void)poly->addVertexAt(2, KvGePoint2d(1, 1));
    const KvDbObjectId source = add(poly);
    JnDbImportData data;
    data.doConnect = 1;
    data.connectValue = 0.01;
    run(data);
    EXPECT_EQ(printed(), message(8231, 4, 0, 1));
    EXPECT_TRUE(ofClass(KvDbLine::desc()).empty()) << "the lines went into the built chain";
    KvDbPolyline* kept = nullptr;
    EXPECT_EQ(kvdbOpenObject(kept, source, KvDb::kForRead), Korv::eOk) << "not erased";
    if (kept != nullptr) kept->close();
}

TEST_F(ImportTest, WithEveryFlagOffNothingIsPrinted) {
    add(new KvDbLine(KvGePoint3d(0, 0, 3), KvGePoint3d(1, 0, 3)));
    run(JnDbImportData());
    EXPECT_TRUE(printed().empty());
}

TEST_F(ImportTest, ProxiesAreErasedInEveryBlockAndTheCopyIsSavedWithoutThemAndWithTheUnits) {
    ASSERT_EQ(db->setLunits(3), Korv::eOk);
    ASSERT_EQ(db->setLuprec(2), Korv::eOk);
    add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    add(new KvDbProxyEntity);
    add(new KvDbProxyEntity);
    const KvDbObjectId block = addRecord(L"B", new KvDbBlockTableRecord);
    add(new KvDbProxyEntity, block);
    JnDbImportData data;
    data.doDeleteProxy = 1;
    data.cleanCopyFileName = file("clean.dwg").c_str();
    run(data);
    EXPECT_EQ(printed(), message(8232, 3));
    EXPECT_TRUE(ofClass(KvDbProxyEntity::desc()).empty());
    EXPECT_TRUE(ofClass(KvDbProxyEntity::desc(), block).empty());

    KvDbDatabase* copy = nullptr;
    bool reject = false;
    ASSERT_TRUE(QelAppServices::readDrawing(file("clean.dwg").c_str(), copy, reject, 64));
    std::unique_ptr<KvDbDatabase> owned(copy);
    EXPECT_TRUE(ofClass(KvDbProxyEntity::desc(), KvDbObjectId(), copy).empty());
    EXPECT_EQ(ofClass(KvDbLine::desc(), KvDbObjectId(), copy).size(), 1u);
    EXPECT_EQ(copy->lunits(), 3);
    EXPECT_EQ(copy->luprec(), 2);
}

TEST_F(ImportTest, WithoutProxiesTheCopyIsStillSavedAndAFailedSaveIsReported) {
    add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)));
    JnDbImportData data;
    data.doDeleteProxy = 1;
    data.cleanCopyFileName = file("plain.dwg").c_str();
    run(data);
    EXPECT_EQ(printed(), message(8232, 0));
    KvDbDatabase* copy = nullptr;
    bool reject = false;
    EXPECT_TRUE(QelAppServices::readDrawing(file("plain.dwg").c_str(), copy, reject, 64));
    delete copy;

    // A copy that cannot be written is named with the reason (not as a bare status) and counts
    // as a failed write of the run.
    const std::wstring failure = zu::moduleText(8218);
    ASSERT_FALSE(failure.empty());
    const struct {
        std::wstring path;
        const wchar_t* reason;
    } cases[] = {{file("no/such/folder/plain.dwg"), L"Der Ordner besteht nicht"},
                 {file(std::string(2000, 'c') + ".dwg"), L"Der Name ist zu lang"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(kv::toUtf8(c.reason));
        data.cleanCopyFileName = c.path.c_str();
        const int failedBefore = kv::failedWriteCount();
        run(data);
        EXPECT_NE(printed().find(message(8232, 0)), std::wstring::npos);
        EXPECT_NE(printed().find(c.path + L" konnte nicht geschrieben werden: " + c.reason), std::wstring::npos)
            << kv::toUtf8(printed()).substr(0, 300);
        EXPECT_EQ(printed().find(failure.substr(0, failure.find(L'%'))), std::wstring::npos)
            << "no bare status besides";
        EXPECT_EQ(kv::failedWriteCount(), failedBefore + 1);
    }
}

TEST_F(ImportTest, TheCopyLeavesOutExternalReferencesWhatDependsOnThemAndReferencesToRemovedBlocks) {
    KvDbDatabase* copy = reinterpret_cast<KvDbDatabase*>(1);
    EXPECT_EQ(JnDbImportAlienDwgManager::cloneDrawing(nullptr, copy), Korv::eBadInput);
    EXPECT_EQ(copy, nullptr);

    auto* xref = new KvDbBlockTableRecord;
    ASSERT_EQ(xref->setPathName(L"Z:/elsewhere/x.dwg"), Korv::eOk);
    const KvDbObjectId xrefId = addRecord(L"X", xref);
    addRecord(L"X|WALLS", new KvDbLayerTableRecord);
    addRecord(L"X|ROMAN", new KvDbTextStyleTableRecord);
    addRecord(L"X|DASHED", new KvDbLinetypeTableRecord);
    addRecord(L"X|APP", new KvDbRegAppTableRecord);
    addRecord(L"OWN", new KvDbLayerTableRecord);
    add(new KvDbBlockReference(KvGePoint3d(0, 0, 0), xrefId));
    const KvDbObjectId kept = addRecord(L"KEPT", new KvDbBlockTableRecord);
    add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)), kept);
    add(new KvDbBlockReference(KvGePoint3d(2, 0, 0), kept));
    // A viewport whose visual style the copy has no entry for, and the active one showing a
    // standard style.
    auto* vp = new KvDbViewportTableRecord;
    vp->setVisualStyle(kept);
    addRecord(L"VIEW2", vp);
    ASSERT_EQ(kvdbAddDefaultVisualStyles(db.get()), Korv::eOk);
    ASSERT_EQ(kvdbAddDefaultVisualStyles(db.get()), Korv::eDuplicateKey);
    {
        KvDbDictionary* named = nullptr;
        ASSERT_EQ(db->getNamedObjectsDictionary(named, KvDb::kForRead), Korv::eOk);
        KvDbObject* styles = nullptr;
        ASSERT_EQ(named->getAt(L"KORV_VISUALSTYLE", styles, KvDb::kForRead), Korv::eOk);
        named->close();
        KvDbObjectId hidden;
        ASSERT_EQ(KvDbDictionary::cast(styles)->getAt(L"Hidden", hidden), Korv::eOk);
        styles->close();
        KvDbViewportTable* vps = nullptr;
        ASSERT_EQ(db->getViewportTable(vps, KvDb::kForRead), Korv::eOk);
        KvDbViewportTableRecord* active = nullptr;
        ASSERT_EQ(vps->getAt(L"*Active", active, KvDb::kForWrite), Korv::eOk);
        active->setVisualStyle(hidden);
        active->close();
        vps->close();
    }

    ASSERT_EQ(JnDbImportAlienDwgManager::cloneDrawing(db.get(), copy), Korv::eOk);
    std::unique_ptr<KvDbDatabase> owned(copy);
    struct Look {
        KvRxClass* record;
        const wchar_t* name;
        bool present;
    };
    for (const Look& l :
         {Look{KvDbBlockTableRecord::desc(), L"X", false}, Look{KvDbLayerTableRecord::desc(), L"X|WALLS", false},
          Look{KvDbTextStyleTableRecord::desc(), L"X|ROMAN", false},
          Look{KvDbLinetypeTableRecord::desc(), L"X|DASHED", false},
          Look{KvDbRegAppTableRecord::desc(), L"X|APP", false}, Look{KvDbBlockTableRecord::desc(), L"KEPT", true},
          Look{KvDbViewportTableRecord::desc(), L"VIEW2", true}}) {
        KvDbSymbolTable* table = nullptr;
        ASSERT_EQ(copy->getSymbolTable(table, l.record, KvDb::kForRead), Korv::eOk);
        EXPECT_EQ(table->has(l.name), l.present) << kv::toUtf8(l.name);
        table->close();
    }
    const std::vector<KvDbObjectId> refs = ofClass(KvDbBlockReference::desc(), KvDbObjectId(), copy);
    ASSERT_EQ(refs.size(), 1u) << "the reference to the removed external reference is gone";
    KvDbViewportTable* vps = nullptr;
    ASSERT_EQ(copy->getViewportTable(vps, KvDb::kForRead), Korv::eOk);
    KvDbViewportTableRecord* view = nullptr;
    ASSERT_EQ(vps->getAt(L"VIEW2", view, KvDb::kForRead), Korv::eOk);
    EXPECT_TRUE(view->visualStyle().isNull());
    view->close();
    // The active viewport shows the copy's own "Hidden".
    ASSERT_EQ(vps->getAt(L"*Active", view, KvDb::kForRead), Korv::eOk);
    const KvDbObjectId shown = view->visualStyle();
    view->close();
    vps->close();
    KvDbDictionary* named = nullptr;
    ASSERT_EQ(copy->getNamedObjectsDictionary(named, KvDb::kForRead), Korv::eOk);
    KvDbObject* styles = nullptr;
    ASSERT_EQ(named->getAt(L"KORV_VISUALSTYLE", styles, KvDb::kForRead), Korv::eOk);
    named->close();
    KvDbObjectId own;
    EXPECT_EQ(KvDbDictionary::cast(styles)->getAt(L"Hidden", own), Korv::eOk);
    styles->close();
    EXPECT_FALSE(shown.isNull());
    EXPECT_EQ(shown, own);
}

TEST_F(ImportTest, AnObjectWithoutExtendedDataSwapsWithAnEmptyMapping) {
    KvDbDatabase other;
    auto* line = new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    EXPECT_EQ(JnDbImportAlienDwgManager::resolveRegAppTableReferences(db.get(), &other, line), Korv::eOk);
    EXPECT_EQ(JnDbImportAlienDwgManager::resolveRegAppTableReferences(db.get(), nullptr, line), Korv::eBadInput);
    delete line;
}

TEST_F(ImportTest, OneZLevelFlattensEachEntityAtItsReferencePointAndReplacesPlainCurves) {
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 1), KvGePoint3d(2, 0, 5)));
    const KvDbObjectId tilted = add(new KvDbCircle(KvGePoint3d(1, 1, 3), KvGeVector3d(0, 1, 0), 2));
    const KvDbObjectId flat = add(new KvDbCircle(KvGePoint3d(1, 1, 3), KvGeVector3d(0, 0, 1), 2));
    auto* lw = new KvDbPolyline;
    ASSERT_EQ(lw->addVertexAt(0, KvGePoint2d(0, 0)), Korv::eOk);
    ASSERT_EQ(lw->addVertexAt(1, KvGePoint2d(3, 1)), Korv::eOk);
    lw->setElevation(2);
    const KvDbObjectId poly = add(lw);
    const KvDbObjectId face =
        add(new KvDbFace(KvGePoint3d(0, 0, 1), KvGePoint3d(1, 0, 2), KvGePoint3d(1, 1, 3), KvGePoint3d(0, 1, 4)));
    add(new KvDbText(KvGePoint3d(0, 0, 7), L"kept", KvDbObjectId(), 1));
    JnDbImportData data;
    data.doCreateZ = 1;
    run(data);
    EXPECT_EQ(printed(), message(8229, 4)) << "line, tilted circle, polyline and face; not the flat circle";

    EXPECT_TRUE(line.isErased()) << "the line is replaced by its projection";
    const std::vector<KvDbObjectId> lines = ofClass(KvDbLine::desc());
    ASSERT_EQ(lines.size(), 1u);
    KvDbLine* projected = openAs<KvDbLine>(lines[0]);
    EXPECT_EQ(projected->startPoint(), KvGePoint3d(0, 0, 1));
    EXPECT_EQ(projected->endPoint(), KvGePoint3d(2, 0, 1));
    projected->close();
    KvDbCircle* turned = openAs<KvDbCircle>(tilted);
    EXPECT_TRUE(turned->normal().isEqualTo(KvGeVector3d(0, 0, 1)));
    EXPECT_TRUE(turned->center().isEqualTo(KvGePoint3d(1, 1, 3)));
    turned->close();
    KvDbCircle* same = openAs<KvDbCircle>(flat);
    EXPECT_EQ(same->normal(), KvGeVector3d(0, 0, 1));
    same->close();
    KvDbPolyline* flatPoly = openAs<KvDbPolyline>(poly);
    EXPECT_DOUBLE_EQ(flatPoly->elevation(), 2);
    KvGePoint3d end;
    ASSERT_EQ(flatPoly->getPointAt(1, end), Korv::eOk);
    EXPECT_TRUE(end.isEqualTo(KvGePoint3d(3, 1, 2)));
    flatPoly->close();
    KvDbFace* f = openAs<KvDbFace>(face);
    for (int i = 0; i < 4; ++i) {
        KvGePoint3d v;
        ASSERT_EQ(f->getVertexAt(i, v), Korv::eOk);
        EXPECT_DOUBLE_EQ(v.z, 1) << i;
    }
    f->close();
}

TEST_F(ImportTest, TheSelectionNamesTheProjectionOfAReplacedCurve) {
    const KvDbObjectId line = add(new KvDbLine(KvGePoint3d(0, 0, 1), KvGePoint3d(2, 0, 5)));
    const KvDbObjectId other = add(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(0, 3, 0)));
    JnDbImportData data;
    data.entireDwg = 0;
    data.objectIds.append(line);
    data.doCreateZ = 1;
    run(data);
    EXPECT_EQ(printed(), message(8229, 1));
    const KvArray<KvDbObjectId>& selected = manager().importData().objectIds;
    ASSERT_EQ(selected.length(), 1);
    EXPECT_NE(selected[0], line);
    EXPECT_FALSE(selected[0].isErased());
    EXPECT_FALSE(other.isErased()) << "outside the selection";
}

template <class T>
KvArray<T> arrayOf(std::initializer_list<T> items) {
    KvArray<T> out;
    for (const T& item : items) out.append(item);
    return out;
}

TEST_F(ImportTest, ReferencePointsOfTheFurtherKindsComeFromTheirGripsVerticesAndPositions) {
    auto hatch = std::make_unique<KvDbHatch>();
    ASSERT_EQ(hatch->appendLoop(KvDbHatchDefs::kPolyline, arrayOf<KvGePoint2d>({{0, 0}, {4, 0}, {4, 2}, {0, 2}}),
                                KvArray<double>()),
              Korv::eOk);
    ASSERT_EQ(hatch->setElevation(7), Korv::eOk);
    auto region = std::make_unique<KvDbRegion>();
    ASSERT_EQ(region->appendLoop(arrayOf<KvGePoint3d>({{1, 1, 4}, {2, 1, 4}, {2, 2, 4}})), Korv::eOk);
    auto solid = std::make_unique<KvDbSolid>(KvGePoint3d(3, 0, 3), KvGePoint3d(4, 0, 5), KvGePoint3d(3, 1, 5),
                                             KvGePoint3d(4, 1, 5));
    auto shape = std::make_unique<KvDbShape>(KvGePoint3d(5, 6, 2), 0.5);
    auto leader = std::make_unique<KvDbLeader>();
    ASSERT_EQ(leader->appendVertex(KvGePoint3d(1, 2, 1.5)), Korv::eOk);
    ASSERT_EQ(leader->appendVertex(KvGePoint3d(3, 4, 1.5)), Korv::eOk);
    auto image = std::make_unique<KvDbRasterImage>();
    ASSERT_EQ(image->setOrientation(KvGePoint3d(2, 3, 2.5), KvGeVector3d(4, 0, 0), KvGeVector3d(0, 3, 0)), Korv::eOk);
    auto clipped = std::make_unique<KvDbRasterImage>();
    ASSERT_EQ(clipped->setOrientation(KvGePoint3d(0, 0, 1), KvGeVector3d(4, 0, 0), KvGeVector3d(0, 2, 0)), Korv::eOk);
    ASSERT_EQ(clipped->setClipBoundary(arrayOf<KvGePoint2d>({{0.5, 0.5}, {1, 0.5}, {1, 1}})), Korv::eOk);
    auto fcf = std::make_unique<KvDbFcf>(L"{\\Fgdt;j}%%v0.1", KvGePoint3d(9, 8, 8));
    auto dimension =
        std::make_unique<KvDbAlignedDimension>(KvGePoint3d(0, 0, 6), KvGePoint3d(5, 0, 6), KvGePoint3d(2, 1, 6));
    ASSERT_EQ(dimension->setTextPosition(KvGePoint3d(2.5, 1, 6)), Korv::eOk);
    auto ray = std::make_unique<KvDbRay>(KvGePoint3d(1, 2, 3), KvGeVector3d(1, 1, 1));
    auto xline = std::make_unique<KvDbXline>(KvGePoint3d(4, 5, 6), KvGeVector3d(0, 1, 0));
    auto mesh =
        std::make_unique<KvDbPolygonMesh>(2, 2, arrayOf<KvGePoint3d>({{7, 1, 0.5}, {8, 1, 1}, {7, 2, 1}, {8, 2, 2}}));
    auto faces = std::make_unique<KvDbPolyFaceMesh>(arrayOf<KvGePoint3d>({{3, 1, 0.25}, {4, 1, 1}, {4, 2, 1}}),
                                                    arrayOf<int>({1, 2, 3, 0}));
    auto empty = std::make_unique<KvDbHatch>();
    const struct {
        KvDbEntity* entity;
        KvGePoint3d point;
    } cases[] = {{hatch.get(), {2, 1, 7}},    {region.get(), {1, 1, 4}},   {solid.get(), {3, 0, 3}},
                 {shape.get(), {5, 6, 2}},    {leader.get(), {1, 2, 1.5}}, {image.get(), {2, 3, 2.5}},
                 {clipped.get(), {2, 1, 1}},  {fcf.get(), {9, 8, 8}},      {dimension.get(), {0, 0, 6}},
                 {ray.get(), {1, 2, 3}},      {xline.get(), {4, 5, 6}},    {mesh.get(), {7, 1, 0.5}},
                 {faces.get(), {3, 1, 0.25}}, {empty.get(), {-1, -1, -1}}};
    for (const auto& c : cases) {
        EXPECT_TRUE(JnDbImportAlienDwgManager::isKorvEnt(c.entity)) << c.entity->isA()->name();
        KvGePoint3d point(-1, -1, -1);
        JnDbImportAlienDwgManager::getPointFrom(c.entity, point);
        EXPECT_TRUE(point.isEqualTo(c.point))
            << c.entity->isA()->name() << " " << point.x << "," << point.y << "," << point.z;
    }
}

TEST_F(ImportTest, ShapesGetTheThicknessAndAreRoundedInEveryMeasure) {
    auto* raw = new KvDbShape(KvGePoint3d(1.234, 2.345, 0.456), 0.267, 0.123, 0.951);
    ASSERT_EQ(raw->setOblique(0.177), Korv::eOk);
    const KvDbObjectId shape = add(raw);
    JnDbImportData data;
    data.doSetZ = 1;
    data.setZValue = 2.5;
    data.doDigitsAfter = 1;
    data.digitsAfterValue = 1;
    run(data);
    KvDbShape* s = openAs<KvDbShape>(shape);
    EXPECT_DOUBLE_EQ(s->thickness(), 2.5);
    EXPECT_TRUE(s->position().isEqualTo(KvGePoint3d(1.2, 2.3, 0.5)));
    EXPECT_DOUBLE_EQ(s->size(), 0.3);
    EXPECT_DOUBLE_EQ(s->rotation(), 0.1);
    EXPECT_DOUBLE_EQ(s->widthFactor(), 1.0);
    EXPECT_DOUBLE_EQ(s->oblique(), 0.2);
    s->close();
}

TEST_F(ImportTest, ProxiesOfAnAttachedReferenceStayInItsBlockAndItsFile) {
    const std::wstring refPath = file("ref.dwg");
    {
        KvDbDatabase other;
        KvDbBlockTableRecord* ms = nullptr;
        ASSERT_EQ(kvdbOpenObject(ms, other.modelSpaceId(), KvDb::kForWrite), Korv::eOk);
        auto* proxy = new KvDbProxyEntity;
        proxy->proxyData().className = L"ForeignThing";
        proxy->proxyData().isEntity = true;
        for (KvDbEntity* e : {static_cast<KvDbEntity*>(proxy),
                              static_cast<KvDbEntity*>(new KvDbLine(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0)))}) {
            KvDbObjectId id;
            ASSERT_EQ(ms->appendKvDbEntity(id, e), Korv::eOk);
            e->close();
        }
        ms->close();
        ASSERT_EQ(other.saveAs(refPath.c_str()), Korv::eOk);
    }
    KvDbObjectId refBlock;
    const KvGePoint3d at(0, 0, 0);
    ASSERT_EQ(kvedXrefAttach(refPath.c_str(), L"REF", &refBlock, nullptr, &at, nullptr, nullptr, true, db.get()),
              Korv::eOk);
    const size_t shownBefore = ofClass(KvDbProxyEntity::desc(), refBlock).size();
    ASSERT_EQ(shownBefore, 1u) << "the reference block shows its drawing's proxy";
    add(new KvDbProxyEntity);
    JnDbImportData data;
    data.doDeleteProxy = 1;
    data.cleanCopyFileName = file("clean.dwg").c_str();
    run(data);
    EXPECT_EQ(printed(), message(8232, 1)) << "only the drawing's own proxy";
    EXPECT_TRUE(ofClass(KvDbProxyEntity::desc()).empty());
    EXPECT_EQ(ofClass(KvDbProxyEntity::desc(), refBlock).size(), shownBefore);

    KvDbDatabase* back = nullptr;
    bool reject = false;
    ASSERT_TRUE(QelAppServices::readDrawing(refPath.c_str(), back, reject, 64));
    std::unique_ptr<KvDbDatabase> owned(back);
    EXPECT_EQ(ofClass(KvDbProxyEntity::desc(), KvDbObjectId(), back).size(), 1u) << "the reference's file is untouched";
}

TEST_F(ImportTest, AnEllipseIsRoundedThroughItsCentreAndAxisEndPoints) {
    const KvDbObjectId id = add(new KvDbEllipse(KvGePoint3d(1.234, 2.345, 0), KvGeVector3d(0, 0, 1),
                                                KvGeVector3d(2.004, 0, 0), 0.5, 0.25, 3.0));
    JnDbImportData data;
    data.doDigitsAfter = 1;
    data.digitsAfterValue = 1;
    run(data);
    EXPECT_EQ(printed(), message(8233, 1, 1));
    KvDbEllipse* e = openAs<KvDbEllipse>(id);
    EXPECT_TRUE(e->center().isEqualTo(KvGePoint3d(1.2, 2.3, 0)));
    EXPECT_TRUE(e->majorAxis().isEqualTo(KvGeVector3d(2.0, 0, 0)));
    EXPECT_NEAR(e->radiusRatio(), 0.5, 1e-12) << "minor end (1.2, 3.3) over major end (3.2, 2.3)";
    EXPECT_DOUBLE_EQ(e->startAngle(), 0.25);
    EXPECT_DOUBLE_EQ(e->endAngle(), 3.0);
    e->close();
}

TEST_F(ImportTest, AMultilineIsRoundedInEveryVertexAndItsScale) {
    auto* raw = new KvDbMline;
    for (const KvGePoint3d& p : {KvGePoint3d(0.04, 0.06, 1.26), KvGePoint3d(4.96, 0.04, 1.24)})
        ASSERT_EQ(raw->appendSeg(p), Korv::eOk);
    ASSERT_EQ(raw->setScale(20.04), Korv::eOk);
    const KvDbObjectId id = add(raw);
    JnDbImportData data;
    data.doDigitsAfter = 1;
    data.digitsAfterValue = 1;
    run(data);
    KvDbMline* m = openAs<KvDbMline>(id);
    EXPECT_TRUE(m->vertexAt(0).isEqualTo(KvGePoint3d(0.0, 0.1, 1.3)));
    EXPECT_TRUE(m->vertexAt(1).isEqualTo(KvGePoint3d(5.0, 0.0, 1.2)));
    EXPECT_DOUBLE_EQ(m->scale(), 20.0);
    m->close();
    EXPECT_EQ(printed(), message(8233, 1, 1));
}

TEST_F(ImportTest, HeavyPolylinesAreRoundedInEveryVertexRecord) {
    KvArray<KvGePoint3d> points;
    points.append(KvGePoint3d(0.04, 0.06, 1.26));
    points.append(KvGePoint3d(4.96, 0.04, 1.24));
    const KvDbObjectId flat = add(new KvDb2dPolyline(KvDb::k2dSimplePoly, points, 0.0));
    const KvDbObjectId spatial = add(new KvDb3dPolyline(KvDb::k3dSimplePoly, points));
    JnDbImportData data;
    data.doDigitsAfter = 1;
    data.digitsAfterValue = 1;
    run(data);
    EXPECT_EQ(printed(), message(8233, 1, 2));
    for (const KvDbObjectId& id : {flat, spatial}) {
        KvDbHeavyPolyline* poly = openAs<KvDbHeavyPolyline>(id);
        std::unique_ptr<KvDbObjectIterator> it(poly->vertexIterator());
        std::vector<KvGePoint3d> got;
        for (; !it->done(); it->step()) {
            KvDbObject* v = nullptr;
            ASSERT_EQ(kvdbOpenObject(v, it->objectId(), KvDb::kForRead), Korv::eOk);
            if (auto* v2 = KvDb2dVertex::cast(v)) got.push_back(v2->position());
            if (auto* v3 = KvDb3dPolylineVertex::cast(v)) got.push_back(v3->position());
            v->close();
        }
        poly->close();
        ASSERT_EQ(got.size(), 2u);
        EXPECT_TRUE(got[0].isEqualTo(KvGePoint3d(0.0, 0.1, got[0].z))) << got[0].x << "," << got[0].y;
        EXPECT_TRUE(got[1].isEqualTo(KvGePoint3d(5.0, 0.0, got[1].z)));
        if (id == spatial) {
            EXPECT_DOUBLE_EQ(got[0].z, 1.3);
            EXPECT_DOUBLE_EQ(got[1].z, 1.2);
        }
    }
}

// The rays, construction lines and meshes of a foreign drawing: flattened where they slope (an
// upright one has no flat form and stays), moved by their own reference point, rounded in their
// base point (the direction kept) or every mesh vertex; construction lines are not rounded.
TEST_F(ImportTest, RaysConstructionLinesAndMeshesAreFlattenedMovedAndRounded) {
    const KvDbObjectId sloped = add(new KvDbRay(KvGePoint3d(1, 1, 2), KvGeVector3d(3, 0, 4)));
    const KvDbObjectId upright = add(new KvDbXline(KvGePoint3d(2, 2, 5), KvGeVector3d(0, 0, 1)));
    JnDbImportData flatten;
    flatten.doCreateZ = 1;
    run(flatten);
    EXPECT_EQ(printed(), message(8229, 2)) << "both handled, also the one without a projection";
    EXPECT_TRUE(sloped.isErased()) << "the ray is replaced by its projection";
    const std::vector<KvDbObjectId> rays = ofClass(KvDbRay::desc());
    ASSERT_EQ(rays.size(), 1u);
    KvDbRay* flat = openAs<KvDbRay>(rays[0]);
    EXPECT_TRUE(flat->basePoint().isEqualTo(KvGePoint3d(1, 1, 2)));
    EXPECT_TRUE(flat->unitDir().isEqualTo(KvGeVector3d(1, 0, 0)));
    flat->close();
    EXPECT_FALSE(upright.isErased());

    const KvDbObjectId mesh = add(new KvDbPolygonMesh(
        2, 2, arrayOf<KvGePoint3d>({{0.04, 0.06, 1.26}, {4.96, 0.04, 1.24}, {0.01, 3.05, 2.5}, {5, 3, 3}})));
    JnDbImportData move;
    move.doMoveZ = 1;
    move.moveZValue = 1;
    run(move);
    EXPECT_EQ(printed(), message(8228, 3, 1.0));
    KvDbXline* x = openAs<KvDbXline>(upright);
    EXPECT_TRUE(x->basePoint().isEqualTo(KvGePoint3d(2, 2, 1)));
    x->close();
    KvDbPolygonMesh* m = openAs<KvDbPolygonMesh>(mesh);
    KvGePoint3d first;
    ASSERT_EQ(m->getVertexAt(0, 0, first), Korv::eOk);
    EXPECT_NEAR(first.z, 1, 1e-12) << "the mesh moves by its first vertex";
    m->close();

    KvDbRay* r = nullptr;
    ASSERT_EQ(kvdbOpenObject(r, rays[0], KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(r->setBasePoint(KvGePoint3d(1.26, 0.04, 1.05)), Korv::eOk);
    ASSERT_EQ(r->setUnitDir(KvGeVector3d(1, 1, 0)), Korv::eOk);
    r->close();
    x = nullptr;
    ASSERT_EQ(kvdbOpenObject(x, upright, KvDb::kForWrite), Korv::eOk);
    ASSERT_EQ(x->setBasePoint(KvGePoint3d(2.04, 2.06, 1)), Korv::eOk);
    x->close();
    const KvDbObjectId faces = add(new KvDbPolyFaceMesh(
        arrayOf<KvGePoint3d>({{0.04, 0.06, 1.26}, {1.96, 0.04, 1}, {1, 1.05, 1}}), arrayOf<int>({1, 2, 3, 0})));
    JnDbImportData round;
    round.doDigitsAfter = 1;
    round.digitsAfterValue = 1;
    run(round);
    EXPECT_EQ(printed(), message(8233, 1, 3)) << "the ray and the two meshes";
    KvDbPolyFaceMesh* pf = openAs<KvDbPolyFaceMesh>(faces);
    const KvGePoint3d roundedFaces[] = {{0.0, 0.1, 1.3}, {2.0, 0.0, 1}, {1, 1.1, 1}};
    for (int i = 0; i < 3; ++i) {
        KvGePoint3d p;
        ASSERT_EQ(pf->getVertexAt(i, p), Korv::eOk);
        EXPECT_TRUE(p.isEqualTo(roundedFaces[i])) << i << ": " << p.x << "," << p.y << "," << p.z;
    }
    pf->close();
    r = openAs<KvDbRay>(rays[0]);
    EXPECT_TRUE(r->basePoint().isEqualTo(KvGePoint3d(1.3, 0.0, 1.1)));
    EXPECT_TRUE(r->unitDir().isEqualTo(KvGeVector3d(1, 1, 0).normal())) << "the direction is kept";
    r->close();
    x = openAs<KvDbXline>(upright);
    EXPECT_TRUE(x->basePoint().isEqualTo(KvGePoint3d(2.04, 2.06, 1)));
    x->close();
    m = openAs<KvDbPolygonMesh>(mesh);
    const KvGePoint3d rounded[] = {{0.0, 0.1, 1.0}, {5.0, 0.0, 1.0}, {0.0, 3.1, 2.2}, {5, 3, 2.7}};
    for (int i = 0; i < 4; ++i) {
        KvGePoint3d p;
        ASSERT_EQ(m->getVertexAt(i / 2, i % 2, p), Korv::eOk);
        EXPECT_TRUE(p.isEqualTo(rounded[i])) << i << ": " << p.x << "," << p.y << "," << p.z;
    }
    m->close();
}
