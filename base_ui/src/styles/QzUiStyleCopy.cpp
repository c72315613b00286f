// Styles travelling between drawings: where the style catalogue drawing lies,
// and a copied style adapted to the lengths of its new drawing.
#include "ZevaBaseDb/QzRegistry.h"
#include "ZevaBaseUi/QzUiStyleManager.h"
#include "kvwin/files.h"
#include "qelbase/QelDbGeo.h"
#include "qelbase/QelScaleInfo.h"

bool QzUiStyleManager::getCatalogPath(CString& path) {
    path.Empty();
    QzRegistry_ reg(CString(L"General"), KvDb::kForRead, CString(), false);
    CString name;
    if (!reg.getString(L"Catalog name", name) || name.IsEmpty()) return false;
    const DWORD attributes = GetFileAttributesW(name.GetString());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return false;
    path = name;
    return true;
}

// The record scales its own lengths; the class is not needed for that.
bool QzUiStyleManager::scaleStyle(const KvRxClass* /*cls*/, QelDbDictRecord* style, QelScaleInfo scale) {
    if (style != nullptr) (void)style->scaleBy(scale);
    return true;
}
