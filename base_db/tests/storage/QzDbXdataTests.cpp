// Keyed values in the extended-data chain.
#include "StorageTestUtil.h"
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaBaseDb/QzDbXdata.h"

namespace {
// The chain as "code:value" texts.
std::vector<std::wstring> items(const resbuf* chain) {
    std::vector<std::wstring> v;
    for (const resbuf* p = chain; p; p = p->rbnext) {
        std::wstring t = std::to_wstring(p->restype) + L":";
        switch (p->restype) {
        case 1000:
        case 1001: t += p->resval.rstring; break;
        case 1040: t += std::to_wstring(p->resval.rreal); break;
        case 1070: t += std::to_wstring(p->resval.rint); break;
        case 1071: t += std::to_wstring(p->resval.rlong); break;
        }
        v.push_back(t);
    }
    return v;
}
} // namespace

TEST(QzDbXdata, WritesPairsAndReplacesValues) {
    resbuf* chain = QzDbXdata::createQzChain();
    ASSERT_TRUE(QzDbXdata::writeInt16(chain, L"PRIORITY", 5));
    EXPECT_EQ(items(chain), (std::vector<std::wstring>{L"1001:ZintarelXData", L"1000:PRIORITY", L"1070:5"}));
    ASSERT_TRUE(QzDbXdata::writeInt16(chain, L"PRIORITY", 7));
    EXPECT_EQ(items(chain), (std::vector<std::wstring>{L"1001:ZintarelXData", L"1000:PRIORITY", L"1070:7"}));
    ASSERT_TRUE(QzDbXdata::writeString(chain, L"HANDLE", L"2A3"));
    ASSERT_TRUE(QzDbXdata::writeDouble(chain, L"HANDLE", 0.5));
    CString s;
    EXPECT_FALSE(QzDbXdata::readString(chain, L"HANDLE", s)) << "the type follows the last write";
    double d = 0;
    EXPECT_TRUE(QzDbXdata::readDouble(chain, L"HANDLE", d));
    EXPECT_EQ(d, 0.5);
    int i32 = 99;
    EXPECT_FALSE(QzDbXdata::readInt32(chain, L"PRIORITY", i32)) << "a 1070 value is no 32-bit value";
    EXPECT_EQ(i32, 99);
    short i16 = 0;
    EXPECT_FALSE(QzDbXdata::readInt16(chain, L"priority", i16)) << "keys compare with case";
    EXPECT_FALSE(QzDbXdata::writeString(chain, L"", L"x"));
    EXPECT_FALSE(QzDbXdata::writeString(nullptr, L"K", L"x"));
    EXPECT_EQ(QzDbXdata::findValue(chain, L""), nullptr);
    QzDbXdata::killChain(chain);
    EXPECT_EQ(chain, nullptr);
}

// A text value equal to a key name must neither hide that key nor take its place.
TEST(QzDbXdata, TextValuesNeverActAsKeys) {
    resbuf* chain = QzDbXdata::createQzChain();
    QzDbXdata::writeString(chain, L"PLAMGR HANDLE", L"HANDLE");
    QzDbXdata::writeString(chain, L"HANDLE", L"1F");
    CString s;
    ASSERT_TRUE(QzDbXdata::readString(chain, L"HANDLE", s));
    EXPECT_EQ(CString(L"1F"), s);
    QzDbXdata::writeInt16(chain, L"HANDLE", 3);
    EXPECT_EQ(items(chain), (std::vector<std::wstring>{L"1001:ZintarelXData", L"1000:PLAMGR HANDLE", L"1000:HANDLE",
                                                       L"1000:HANDLE", L"1070:3"}));
    QzDbXdata::removeValue(chain, L"HANDLE");
    EXPECT_EQ(items(chain), (std::vector<std::wstring>{L"1001:ZintarelXData", L"1000:PLAMGR HANDLE", L"1000:HANDLE"}));
    QzDbXdata::removeValue(chain, L"MISSING");
    EXPECT_EQ(items(chain).size(), 3u);
    QzDbXdata::removeValue(chain, L"PLAMGR HANDLE");
    EXPECT_EQ(items(chain), (std::vector<std::wstring>{L"1001:ZintarelXData"}));
    QzDbXdata::killChain(chain);
}

TEST_F(StorageTest, XdataChainSurvivesTheDrawing) {
    ASSERT_EQ(QzDbUtils::registerQZApp(db.get()), Korv::eOk);
    KvDbBlockTableRecord* ms = nullptr;
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForWrite), Korv::eOk);
    resbuf* chain = QzDbXdata::createQzChain();
    QzDbXdata::writeDouble(chain, L"OVERHANG", 0.45);
    QzDbXdata::writeInt32(chain, L"BIG", 100000);
    ASSERT_EQ(ms->setXData(chain), Korv::eOk);
    QzDbXdata::killChain(chain);
    ms->close();
    saveAndReopen();
    ASSERT_EQ(kvdbOpenObject(ms, db->modelSpaceId(), KvDb::kForRead), Korv::eOk);
    chain = ms->xData(QzDbUtils::qzAppName());
    ms->close();
    double d = 0;
    int i = 0;
    EXPECT_TRUE(QzDbXdata::readDouble(chain, L"OVERHANG", d));
    EXPECT_TRUE(QzDbXdata::readInt32(chain, L"BIG", i));
    EXPECT_EQ(d, 0.45);
    EXPECT_EQ(i, 100000);
    QzDbXdata::killChain(chain);
}
