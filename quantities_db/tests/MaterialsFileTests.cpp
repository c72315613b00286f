// The materials file of the area-room manager: location, the three encodings,
// groups of a key, the list of all names, and damaged files.
#include <fstream>
#include <vector>

#include <gtest/gtest.h>

#include "QntTestUtil.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/JnDbAreaRoomManager.h"
#include "kvbase/strings.h"
#include "qelbase/QelResMgr.h"

namespace {

// Cp1252: "Fliese \xC4" is "Fliese Ä".
const std::string kMaterials = "* materials of the surfaces\n"
                               "~ another comment\n"
                               "\n"
                               "no separator here\n"
                               "Empty,\n"
                               "Tiles,Tile A,Tile B|Plaster|Paint,Paint|Skirting|Fifth group\n"
                               "tiles,Tile C\n"
                               "Seven,n1,n2,n3,n4,n5,n6,n7\n"
                               "Umlaut,Fliese \xC4  \r\n";

std::string utf8(const std::string& cp1252) {
    std::string out;
    for (unsigned char c : cp1252) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string utf16le(const std::string& cp1252) {
    std::string out;
    for (unsigned char c : cp1252) {
        out += static_cast<char>(c);
        out += '\0';
    }
    return out;
}

struct MaterialsFileTest : QntTest {
    JnDbAreaRoomManager& mgr() { return JnDbAreaRoomManager::instance(); }
    void useFile(const std::string& name, const std::string& bytes) {
        std::ofstream out(tempDir() + "/" + name, std::ios::binary);
        out << bytes;
        out.close();
        QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(general.setString(L"Materials file", file(name).c_str()));
    }
    struct Groups {
        CString g[4];
    };
    bool material(const wchar_t* key, Groups& out) {
        return mgr().getMaterial(key, out.g[0], out.g[1], out.g[2], out.g[3]);
    }
};

TEST_F(MaterialsFileTest, EveryEncodingGivesTheSameGroups) {
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"ansi.txt", kMaterials},
        {"utf8.txt", "\xEF\xBB\xBF" + utf8(kMaterials)},
        {"utf16.txt", "\xFF\xFE" + utf16le(kMaterials)},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.name);
        useFile(f.name, f.bytes);
        Groups tiles;
        ASSERT_TRUE(material(L"TILES", tiles));
        EXPECT_EQ(tiles.g[0], CString(L"Tile A,Tile B,Tile C"));
        EXPECT_EQ(tiles.g[1], CString(L"Plaster"));
        EXPECT_EQ(tiles.g[2], CString(L"Paint"));
        EXPECT_EQ(tiles.g[3], CString(L"Skirting"));
        Groups seven, umlaut;
        ASSERT_TRUE(material(L"Seven", seven));
        EXPECT_EQ(seven.g[0], CString(L"n1,n2,n3,n4,n5"));
        EXPECT_EQ(seven.g[1], CString(L""));
        ASSERT_TRUE(material(L"umlaut", umlaut));
        EXPECT_EQ(umlaut.g[0], CString(L"Fliese \u00C4"));
    }
}

TEST_F(MaterialsFileTest, ReadsAllNamesOnceWithThePlaceholderFirst) {
    useFile("m.txt", kMaterials);
    const std::wstring none = qnttest::moduleText(5044);
    ASSERT_FALSE(none.empty());
    QzArray<CString> names;
    ASSERT_TRUE(mgr().readMaterials(names, false));
    const std::vector<std::wstring> expected = {none,        L"Tile A", L"Tile B",       L"Plaster", L"Paint",
                                                L"Skirting", L"Tile C", L"n1",           L"n2",      L"n3",
                                                L"n4",       L"n5",     L"Fliese \u00C4"};
    ASSERT_EQ(static_cast<int>(names.GetSize()), static_cast<int>(expected.size()));
    for (int i = 0; i < static_cast<int>(names.GetSize()); ++i)
        EXPECT_EQ(std::wstring(names[i].GetString()), expected[i]) << i;

    QzArray<CString> sorted;
    sorted.Add(L"Existing");
    ASSERT_TRUE(mgr().readMaterials(sorted, true));
    ASSERT_EQ(static_cast<int>(sorted.GetSize()), static_cast<int>(expected.size()) + 1);
    for (int i = 1; i < static_cast<int>(sorted.GetSize()); ++i)
        EXPECT_LE(sorted[i - 1].CompareNoCase(sorted[i]), 0) << i;
}

TEST_F(MaterialsFileTest, UnknownKeyKeepsThePlaceholderAndSaysSo) {
    useFile("m.txt", kMaterials);
    Groups out;
    out.g[0] = L"before ";
    EXPECT_FALSE(material(L"Empty", out)); // nothing after the comma
    EXPECT_FALSE(material(L"Missing", out));
    EXPECT_EQ(out.g[0], CString((L"before " + qnttest::moduleText(5044) + qnttest::moduleText(5044)).c_str()));
    EXPECT_NE(transcript().find(L"Missing"), std::wstring::npos);
}

TEST_F(MaterialsFileTest, EmptyKeyGivesThePlaceholderWithoutAMessage) {
    useFile("m.txt", kMaterials);
    Groups out;
    const std::wstring before = transcript();
    EXPECT_FALSE(material(L"", out));
    EXPECT_EQ(out.g[3], CString(qnttest::moduleText(5044).c_str()));
    EXPECT_EQ(transcript(), before) << "no message";
}

TEST_F(MaterialsFileTest, DamagedFileIsReadWithBoundedLinesAndAMessage) {
    std::string bytes = "Tiles,Tile A\n";
    bytes += "Long," + std::string(100000, 'x') + "\n";
    bytes += "no separator\n";
    bytes += "Tiles,Tile B"; // no final line feed
    useFile("damaged.txt", bytes);
    Groups tiles;
    ASSERT_TRUE(material(L"Tiles", tiles));
    EXPECT_EQ(tiles.g[0], CString(L"Tile A,Tile B"));
    Groups longKey;
    EXPECT_FALSE(material(L"Long", longKey));
    EXPECT_NE(transcript().find(L"(line 2)"), std::wstring::npos);
}

TEST_F(MaterialsFileTest, TheShippedFileIsFoundInTheSupportFolderAndRemembered) {
    {
        QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(general.setString(L"Materials file", L""));
    }
    CString path;
    ASSERT_TRUE(mgr().getMaterialsFile(path)) << "the product ships it: " << kv::toUtf8(path.GetString());
    EXPECT_NE(path.Find(L"\\support\\Trelvo_Materia"), -1) << path.GetString();
    CString stored;
    {
        QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(general.getString(L"Materials file", stored));
    }
    EXPECT_EQ(stored, path);
    // The style every new room has gets materials for all four kinds of surface.
    Groups standard;
    ASSERT_TRUE(material(L"Standard", standard));
    for (const CString& g : standard.g) EXPECT_FALSE(g.IsEmpty());
    EXPECT_EQ(transcript().find(L"Trelvo_Materia"), std::wstring::npos) << "no message";
}

TEST_F(MaterialsFileTest, MissingFileFailsWithTheDefaultName) {
    {
        QzRegistry_ general(L"General", KvDb::kForWrite, L"", false);
        ASSERT_TRUE(general.setString(L"Materials file", file("gone.txt").c_str()));
    }
    CString path;
    EXPECT_FALSE(mgr().getMaterialsFile(path));
    EXPECT_NE(transcript().find(L"Trelvo_Materia"), std::wstring::npos);
    QzArray<CString> names;
    EXPECT_FALSE(mgr().readMaterials(names, false));
    EXPECT_EQ(static_cast<int>(names.GetSize()), 1); // the placeholder stays
}

} // namespace
