/// \file The bill item record and the GAEB 2000 position writer.
#include "ZevaBaseDb/QzDbUtils.h"
#include "ZevaGaebExportUi/GaebUiTexts.h"
#include "ZevaGaebExportUi/JnUiGaeb2000Output.h"
#include "ZevaGaebExportUi/JnUiGaebOutputManager.h"
#include "mfcx/CFile.h"

namespace {

CString gaeb2000Number(const wchar_t* format, double value) {
    CString text;
    text.Format(format, value);
    text.Trim();
    return text;
}

} // namespace

JnDbGAEBxmlItemData::JnDbGAEBxmlItemData(CString shortText_, double quantity_, CString unit_, CString longText_,
                                         double unitPrice_, double totalPrice_)
    : shortText(shortText_), quantity(quantity_), unit(unit_), longText(longText_), unitPrice(unitPrice_),
      totalPrice(totalPrice_) {}

JnDbGAEBxmlItemData::~JnDbGAEBxmlItemData() = default;

void JnUiGaeb2000Output::writePosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits) {
    if (measuredPosition(write, item.priced()) || write == 0) return;
    success = true;
    put(L"\r\n        #begin[Position]");
    CString line;
    line.Format(L"\r\n         [OZ]%s%s[end]", subAreaOz.GetString(),
                JnUiGaebOutputManager::formatItemNumber(positionNumber, outline.item).GetString());
    ++positionNumber;
    put(line);

    const CString length = zeva::gaebui::text(5329);
    const CString area = zeva::gaebui::text(5330);
    const CString volume = zeva::gaebui::text(5331);
    CString unit = item.unit;
    unit.Replace(L"m2", area.GetString());
    unit.Replace(L"m3", volume.GetString());
    double factor = 1.0;
    if (scaleUnits) {
        const JnUiGaebOutputManager* output = JnUiGaebOutputManager::instance();
        if (unit == length) factor = output->lengthFactor();
        if (unit == area) factor = output->areaFactor();
        if (unit == volume) factor = output->volumeFactor();
    }
    put(L"\r\n         [Menge]" + gaeb2000Number(L"%-14.3f", QzDbUtils::shownValue(item.quantity * factor, 3)) +
        L"[end]");
    put(L"\r\n         [ME]" + unit.Left(4) + L"[end]");
    if (item.priced()) {
        put(L"\r\n         [EP]" + gaeb2000Number(L"%-16.3f", item.unitPrice) + L"[end]");
        put(L"\r\n         [GB]" + gaeb2000Number(L"%-15.2f", item.totalPrice) + L"[end]");
    }
    put(L"\r\n         #begin[Beschreibung]");
    put(L"\r\n          [Kurztext]" + item.shortText + L"[end]");
    if (!item.longText.IsEmpty()) {
        CString text = item.longText;
        text.Replace(L"\n", L"\r\n          ");
        put(L"\r\n          [Langtext]" + text + L"[end]");
    }
    put(L"\r\n         #end[Beschreibung]");
    put(L"\r\n        #end[Position]");
}
