// The building-part exchange file: its proposed name and folder, the header,
// the ply lines of walls with their units and factors, and the text fields.
#include <fstream>
#include <iterator>

#include "QuantitiesUiTestSupport.h"
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaQuantitiesDb/QzQntRecords.h"
#include "ZevaQuantitiesUi/JnUiBPQQuantitiesGrid.h"
#include "ZevaQuantitiesUi/JnUiQntPropSheet.h"
#include "ZevaQuantitiesUi/JnUiQntXsaExport.h"
#include "ZevaQuantitiesUi/ZevaUiAppQuantities.h"
#include "kvcore/KvApDocManager.h"
#include "mfcx/CFile.h"

namespace {

std::wstring xsaText(unsigned id) { return qntuitest::moduleText(L"ZevaQuantitiesUi", id); }

std::wstring header() {
    std::wstring h;
    for (unsigned id : {8501u, 8502u, 8503u, 8504u, 8505u, 8506u, 8508u, 8509u, 8510u, 8511u}) {
        if (!h.empty()) h += L"\t";
        h += xsaText(id);
    }
    return h;
}

QzQntEntityData wall(const wchar_t* material, double area, double volume, unsigned number) {
    QzQntWallData record;
    record.styleName = L"Standard";
    record.mainIds.Add(number);
    QzQntWallPlyData ply;
    ply.material = material;
    ply.area = area;
    ply.volume = volume;
    record.plies.Add(ply);
    QzQntEntityData e;
    e.setType(QzQntEntityType::kWall);
    e.setQuantities(&record);
    return e;
}

class XsaExportTest : public qntuitest::QuantitiesHostTest {
protected:
    std::wstring exported(const QzArray<QzQntEntityData>& records) {
        JnUiQntPropSheet sheet(nullptr, 0, 0);
        return JnUiQntXsaExport(sheet).text(records).GetString();
    }
};

TEST_F(XsaExportTest, ProposesTheDrawingsNameInTheAsciiFolder) {
    KvApDocument* doc = KvApDocManager::instance().curDocument();
    ASSERT_NE(doc, nullptr);
    doc->setFileName(L"C:\\Plans\\v1.2\\House.dwg");
    const std::wstring folder = ZevaUiAppQuantities::getApp()->appFolder();
    std::wstring parent = folder.substr(0, folder.size() - 1);
    parent = parent.substr(0, parent.rfind(L'\\'));
    EXPECT_EQ(std::wstring(JnUiQntXsaExport::proposedPath().GetString()),
              parent + L"\\Projects\\F+M_Berechnungen\\Ascii\\House_btm.xsa");
    QzRegistry_ reg(L"Bp_Quantities", KvDb::kForWrite, L"BP_QUANTITIES", false);
    ASSERT_TRUE(reg.setString(L"ASCIIPath", L"\\Out\\"));
    doc->setFileName(L"C:\\Plans\\Plan");
    EXPECT_EQ(std::wstring(JnUiQntXsaExport::proposedPath().GetString()), parent + L"\\Out\\Plan_btm.xsa")
        << "a name without a dot keeps its whole name";
}

TEST_F(XsaExportTest, WallPlyLinesInAMillimetreDrawing) {
    ASSERT_EQ(db->setInsunits(4), Korv::eOk);
    QzArray<QzQntEntityData> records;
    EXPECT_EQ(exported(records), header()) << "no elements: the header alone, without a line break";
    records.Add(wall(L"Mauerwerk", 12500000, 0, 42));
    records.Add(wall(L"D\u00e4mmung", 0, 2500000000.0, 7));
    const std::wstring id42 = L"0000" + xsaText(8546) + L"0000000042";
    const std::wstring id7 = L"0000" + xsaText(8546) + L"0000000007";
    EXPECT_EQ(exported(records), header() + L"\r\nMauerwerk\t" + xsaText(8512) + L"\tStandard\t" + xsaText(8543) +
                                     L"\t\t12.5\t\t\t0\t" + id42 + L"\r\nD\u00e4mmung\t" + xsaText(8512) +
                                     L"\tStandard\t" + xsaText(8544) + L"\t\t2.5\t\t\t0\t" + id7);
}

TEST_F(XsaExportTest, LineBreaksInATextBecomeCrLfAndBreakThroughsGiveNoLine) {
    QzArray<QzQntEntityData> records;
    records.Add(wall(L"Ziegel\nvermauert", 3, 0, 1));
    QzQntEntityData breakThrough = wall(L"x", 1, 0, 2);
    breakThrough.setType(QzQntEntityType::kNewBreakThrough);
    records.Add(breakThrough);
    const std::wstring text = exported(records);
    EXPECT_NE(text.find(L"\r\nZiegel\r\nvermauert\t"), std::wstring::npos);
    EXPECT_EQ(text.find(L"\r\nx\t"), std::wstring::npos) << "a break-through has no main line";
}

TEST_F(XsaExportTest, ATabInsideAFieldBecomesABlank) {
    QzArray<QzQntEntityData> records;
    QzQntEntityData e = wall(L"Ziegel\tvermauert", 3, 0, 1);
    QzQntWallData record(*dynamic_cast<const QzQntWallData*>(e.quantities()));
    record.styleName = L"Au\u00dfen\twand";
    e.setQuantities(&record);
    records.Add(e);
    const std::wstring text = exported(records);
    const std::wstring line = text.substr(text.find(L"\r\n") + 2);
    EXPECT_EQ(line.find(L"Ziegel vermauert\t"), 0u) << "the fields keep their columns";
    EXPECT_NE(line.find(L"\tAu\u00dfen wand\t"), std::wstring::npos);
    size_t tabs = 0;
    for (wchar_t c : line) tabs += c == L'\t' ? 1 : 0;
    EXPECT_EQ(tabs, 9u) << "ten fields";
}

TEST_F(XsaExportTest, AFileThatCannotBeCreatedIsToldAndAskedForAgain) {
    QzArray<QzQntEntityData> records;
    records.Add(wall(L"Beton", 4, 0, 3));
    JnUiQntPropSheet sheet(nullptr, 0, 0);
    sheet.quantitiesGrid()->setVal(records);
    ui().expectFile(L"C:\\missing\\House_btm.xsa");
    ui().expectMessageBox(IDOK);
    ui().expectFileCancel();
    EXPECT_FALSE(JnUiQntXsaExport(sheet).run()) << "cancelled the second time";
    EXPECT_NE(transcript().find(xsaText(4036)), std::wstring::npos);
    EXPECT_FALSE(std::ifstream(driveC() + "/missing/House_btm.xsa").good());
}

TEST_F(XsaExportTest, TheFileIsUtf16WithItsMark) {
    QzArray<QzQntEntityData> records;
    records.Add(wall(L"Beton", 4, 0, 3));
    const std::string path = driveC() + "/House_btm.xsa";
    {
        KvCFile file;
        ASSERT_TRUE(file.Open(L"C:\\House_btm.xsa", CFile::modeCreate | CFile::modeWrite));
        JnUiQntPropSheet sheet(nullptr, 0, 0);
        JnUiQntXsaExport(sheet).write(file, records);
        file.Close();
    }
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xFF);
    EXPECT_EQ(static_cast<unsigned char>(bytes[1]), 0xFE);
    EXPECT_EQ(bytes.size() % 2, 0u);
}

} // namespace
