// The door sheet: door records grouped by story and style; the coded frame
// type, hardware and stop flag become texts, and each record's sketch is rendered.
#include "ZevaQuantitiesDb/QzAttrNode.h"
#include "ZevaQuantitiesUi/JnUiBPQOutput.h"
#include "kvcom/oleauto.h"

namespace {

short doorCode(const VARIANT& value) {
    _variant_t out;
    if (FAILED(VariantChangeType(&out, &value, 0, VT_I2))) throw _com_error(DISP_E_TYPEMISMATCH);
    return out.iVal;
}

} // namespace

void JnUiBPQOutput::writeDoorSheet(QzAttrNode* node, const JnUiRangeInfoList& switches, CWnd* window) {
    auto doorText = [](unsigned id) { return moduleText(L"ZevaQuantitiesUi", id); };
    prepare(L"writeDoorSheet", QzQntEntityType::kDoor, node, switches);
    const ColumnList columns = {{L"_Story", doorText(8100)},
                                {L"_Style", doorText(8153)},
                                {L"_Number", doorText(8102)},
                                {L"_Sketch", doorText(8255)},
                                {L"_Description", doorText(8103)},
                                {L"_Material", doorText(8117)},
                                {L"_ID", doorText(8104)},
                                {L"_RefurbishState", doorText(8293)},
                                {L"_Notes", doorText(8107)},
                                {L"_Stop", doorText(8154)},
                                {L"_FireRating", doorText(8155)},
                                {L"_Depth", doorText(8277)},
                                {L"_FrameType", doorText(8156)},
                                {L"_Hardware", doorText(8157)},
                                {L"_Width", doorText(8108)},
                                {L"_Height", doorText(8110)},
                                {L"_Rise", doorText(8124)},
                                {L"_Area", doorText(8111)},
                                {L"_Circumference", doorText(8147)},
                                {L"_WPTotalPerEnt", doorText(8296)}};
    QzUiTTable* table = nullptr;
    if (!beginSheet(8005, 8052, node, switches, columns, true, table)) return;
    table->setColumnPrecision(L"_Number", 0.0);
    for (const wchar_t* key : {L"_Depth", L"_Width", L"_Height", L"_Rise", L"_Circumference", L"_WPTotalPerEnt"})
        table->setColumnPrecision(key, lengthPrecision());
    table->setColumnPrecision(L"_Area", areaPrecision());

    const CString frameTypes[3] = {doorText(8317), doorText(8316), doorText(8325)};
    const CString hardware[4] = {doorText(8318), doorText(8319), doorText(8320), doorText(8321)};
    const CString stopOn = doorText(8322);
    const CString stopOff = doorText(8323);

    JnUiBPQGrouping grouping;
    grouping.styleTotalText = doorText(8172);
    grouping.summedKeys = {L"_Area", L"_Circumference", L"_WPTotalPerEnt"};
    grouping.framedEntityRows = false;
    grouping.onLeaf = [&](QzAttrLeaf& leaf, _variant_t& value, QzUiTComplexRow&, JnUiBPQGrouping::Levels&) {
        const CString& key = leaf.key();
        if (key == L"_FrameType") {
            const short code = doorCode(leaf.value());
            if (code >= 0 && code <= 2) value = _variant_t(frameTypes[code].GetString());
            return true;
        }
        if (key == L"_Hardware") {
            const short code = doorCode(leaf.value());
            value = _variant_t(code >= 0 && code <= 3 ? hardware[code].GetString() : L"");
            return true;
        }
        if (key == L"_Stop") {
            _variant_t flag;
            const VARIANT& v = leaf.value();
            if (FAILED(VariantChangeType(&flag, &v, 0, VT_BOOL))) throw _com_error(DISP_E_TYPEMISMATCH);
            value = _variant_t((flag.boolVal != VARIANT_FALSE ? stopOn : stopOff).GetString());
            return true;
        }
        if (key == L"_Sketch") {
            value = _variant_t(sketchCell(leaf.value(), window).GetString());
            return true;
        }
        return false;
    };
    writeGroupedRows(table, node, grouping);
}
