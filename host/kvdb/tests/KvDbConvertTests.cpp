// A simple 2D polyline becomes a lightweight one under the same identifier;
// the dimension styles' lengths and the objects an object refers to.
#include "KvDbTestUtil.h"
#include "kvdb/KvDbEntities.h"

TEST(KvDbConvert, A2dPolylineBecomesALightweightOneKeepingItsIdentifier) {
    TempDir dir;
    KvDbObjectId id;
    {
        KvDbDatabase db;
        KvArray<KvGePoint3d> pts;
        pts.append(KvGePoint3d(0, 0, 0));
        pts.append(KvGePoint3d(4, 0, 0));
        pts.append(KvGePoint3d(4, 3, 0));
        KvArray<double> bulges;
        bulges.append(0.0);
        bulges.append(0.5);
        bulges.append(0.0);
        KvDbEntity* old = new KvDb2dPolyline(KvDb::k2dSimplePoly, pts, 1.5, true, 0, 0, &bulges);
        ASSERT_EQ(old->setColorIndex(3), Korv::eOk);
        {
            KvDbObjectPointer<KvDbBlockTableRecord> ms(db.modelSpaceId(), KvDb::kForWrite);
            ASSERT_EQ(ms->appendKvDbEntity(id, old), Korv::eOk);
        }
        auto* light = new KvDbPolyline();
        KvDbEntity* converted = old;
        ASSERT_EQ(light->convertFrom(converted, true), Korv::eOk);
        EXPECT_EQ(converted, light);
        EXPECT_EQ(light->objectId(), id);
        EXPECT_TRUE(light->isWriteEnabled());
        light->close();
        ASSERT_EQ(db.saveAs(dir.file("p.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("p.dwg").c_str()), Korv::eOk);
    KvDbObjectId again;
    ASSERT_EQ(db.getKvDbObjectId(again, false, id.handle()), Korv::eOk);
    KvDbObjectPointer<KvDbPolyline> pl(again, KvDb::kForRead);
    ASSERT_EQ(pl.openStatus(), Korv::eOk) << "a lightweight polyline under the old handle";
    EXPECT_EQ(pl->numVerts(), 3u);
    EXPECT_TRUE(pl->isClosed());
    EXPECT_DOUBLE_EQ(pl->elevation(), 1.5);
    double bulge = 0;
    ASSERT_EQ(pl->getBulgeAt(1, bulge), Korv::eOk);
    EXPECT_DOUBLE_EQ(bulge, 0.5);
    EXPECT_EQ(pl->colorIndex(), 3);
}

TEST(KvDbConvert, WhatCannotBeConverted) {
    KvDbLine line(KvGePoint3d(0, 0, 0), KvGePoint3d(1, 0, 0));
    KvDbEntity* notAPolyline = &line;
    KvDbPolyline light;
    EXPECT_EQ(light.convertFrom(notAPolyline, true), Korv::eBadInput);
    KvArray<KvGePoint3d> pts;
    pts.append(KvGePoint3d(0, 0, 0));
    pts.append(KvGePoint3d(1, 1, 0));
    KvDb2dPolyline fitted(KvDb::k2dFitCurvePoly, pts);
    KvDbEntity* f = &fitted;
    EXPECT_EQ(light.convertFrom(f, false), Korv::eBadInput);
    KvDb2dPolyline free(KvDb::k2dSimplePoly, pts);
    KvDbEntity* p = &free;
    EXPECT_EQ(light.convertFrom(p, true), Korv::eNotInDatabase) << "no identifier to take over";
    EXPECT_EQ(light.convertFrom(p, false), Korv::eOk) << "the data only";
    EXPECT_EQ(light.numVerts(), 2u);
}

TEST(KvDbConvert, DimensionStyleLengthsSurviveTheFile) {
    TempDir dir;
    KvDbObjectId id;
    {
        KvDbDatabase db;
        KvDbDimStyleTable* table = nullptr;
        ASSERT_EQ(db.getDimStyleTable(table, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbDimStyleTableRecord();
        ASSERT_EQ(rec->setName(L"Bemassung"), Korv::eOk);
        ASSERT_EQ(rec->setDimtxt(250.0), Korv::eOk);
        ASSERT_EQ(rec->setDimgap(0.0), Korv::eOk);
        EXPECT_EQ(rec->setDimasz(-1.0), Korv::eBadInput);
        ASSERT_EQ(table->add(id, rec), Korv::eOk);
        rec->close();
        table->close();
        KvDbSymbolTable* byClass = nullptr;
        ASSERT_EQ(db.getSymbolTable(byClass, KvDbDimStyleTableRecord::desc()), Korv::eOk);
        EXPECT_EQ(byClass->objectId(), db.dimStyleTableId());
        byClass->close();
        EXPECT_EQ(db.getSymbolTable(byClass, KvDbLine::desc()), Korv::eWrongClass);
        EXPECT_EQ(db.getSymbolTable(byClass, nullptr), Korv::eBadInput);
        ASSERT_EQ(db.saveAs(dir.file("d.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("d.dwg").c_str()), Korv::eOk);
    KvDbObjectId again;
    ASSERT_EQ(db.getKvDbObjectId(again, false, id.handle()), Korv::eOk);
    KvDbObjectPointer<KvDbDimStyleTableRecord> rec(again, KvDb::kForRead);
    ASSERT_EQ(rec.openStatus(), Korv::eOk);
    EXPECT_DOUBLE_EQ(rec->dimtxt(), 250.0);
    EXPECT_DOUBLE_EQ(rec->dimgap(), 0.0);
    EXPECT_DOUBLE_EQ(rec->dimasz(), 0.18) << "the refused value left the default";
}

// The dimension text style is the style's own: filed, read back by handle and copied with it.
TEST(KvDbConvert, DimensionStyleTextStyleSurvivesTheFileAndTheCopy) {
    TempDir dir;
    KvDbObjectId styleId, textId;
    {
        KvDbDatabase db;
        KvDbTextStyleTable* texts = nullptr;
        ASSERT_EQ(db.getTextStyleTable(texts, KvDb::kForWrite), Korv::eOk);
        auto* text = new KvDbTextStyleTableRecord();
        ASSERT_EQ(text->setName(L"Schrift"), Korv::eOk);
        ASSERT_EQ(texts->add(textId, text), Korv::eOk);
        text->close();
        texts->close();
        KvDbDimStyleTable* table = nullptr;
        ASSERT_EQ(db.getDimStyleTable(table, KvDb::kForWrite), Korv::eOk);
        auto* rec = new KvDbDimStyleTableRecord();
        ASSERT_EQ(rec->setName(L"Bemassung"), Korv::eOk);
        EXPECT_TRUE(rec->dimtxsty().isNull());
        EXPECT_EQ(rec->setDimtxsty(db.layerTableId()), Korv::eWrongClass);
        ASSERT_EQ(rec->setDimtxsty(textId), Korv::eOk);
        ASSERT_EQ(table->add(styleId, rec), Korv::eOk);
        KvDbDimStyleTableRecord copy;
        ASSERT_EQ(copy.copyFrom(rec), Korv::eOk);
        EXPECT_EQ(copy.dimtxsty(), textId);
        ASSERT_EQ(copy.setDimtxsty(KvDbObjectId()), Korv::eOk);
        EXPECT_TRUE(copy.dimtxsty().isNull());
        rec->close();
        table->close();
        ASSERT_EQ(db.saveAs(dir.file("d.dwg").c_str()), Korv::eOk);
    }
    KvDbDatabase db(false, true);
    ASSERT_EQ(db.readDwgFile(dir.file("d.dwg").c_str()), Korv::eOk);
    KvDbObjectId again, text;
    ASSERT_EQ(db.getKvDbObjectId(again, false, styleId.handle()), Korv::eOk);
    ASSERT_EQ(db.getKvDbObjectId(text, false, textId.handle()), Korv::eOk);
    KvDbObjectPointer<KvDbDimStyleTableRecord> rec(again, KvDb::kForRead);
    ASSERT_EQ(rec.openStatus(), Korv::eOk);
    EXPECT_EQ(rec->dimtxsty(), text);
}
