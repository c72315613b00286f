#include "kvui/HostSheets.h"

#include <utility>

#include "kvcore/KvEdFrame.h"
#include "kvdb/KvDbObject.h"
#include "kvdb/KvDbDatabase.h"
#include "kvdb/KvDbHostApplicationServices.h"
#include "kvwin/registry.h"
#include "qelbase/QelApp.h"

QelUiObjectSheet::QelUiObjectSheet(Kind kind, KvDbObjectId object, LPCWSTR caption, CWnd* parent)
    : CPropertySheet(caption, parent), m_kind(kind), m_object(object) {}

KvRxClass* QelUiObjectSheet::objectClass() const {
    KvDbObjectPointer<KvDbObject> obj(m_object, KvDb::kForRead);
    return obj.openStatus() == Korv::eOk ? obj->isA() : nullptr;
}

bool QelUiObjectSheet::isFromOtherDrawing() const {
    KvDbDatabase* working = kvdbHostApplicationServices()->workingDatabase();
    return !m_object.isNull() && working != nullptr && m_object.database() != working;
}

QelUiObjectSheet::~QelUiObjectSheet() {
    for (CPropertyPage* page : m_ownedPages) {
        RemovePage(page);
        delete page;
    }
}

void QelUiObjectSheet::collectPages() {
    if (m_collected) return;
    m_collected = true;
    const int before = GetPageCount();
    for (QelAppMox* app : QelAppMox::allApps())
        if (auto* crx = QelAppCrx::cast(app))
            for (QelUiCmd* cmd : crx->cmdObjects()) cmd->addPropertyPages(this);
    for (int i = before; i < GetPageCount(); ++i) m_ownedPages.push_back(GetPage(i));
}

INT_PTR QelUiObjectSheet::DoModal() {
    collectPages();
    return GetPageCount() == 0 ? IDCANCEL : CPropertySheet::DoModal();
}

namespace kvui {

namespace {
std::vector<std::wstring>& styleCalls() {
    static auto* calls = new std::vector<std::wstring>();
    return *calls;
}

std::wstring handleText(KvDbObjectId id) { return id.isNull() ? std::wstring(L"null") : L"h:" + id.handle().ascii(); }
} // namespace

INT_PTR StyleManager::editStyle(KvDbObjectId style, CWnd* parent) {
    styleCalls().push_back(L"edit style " + handleText(style));
    QelUiObjectSheet sheet(QelUiObjectSheet::kStyle, style, L"Stil", parent);
    return sheet.DoModal();
}

INT_PTR StyleManager::editDisplayProperties(KvDbObjectId object, CWnd* parent) {
    styleCalls().push_back(L"edit display properties " + handleText(object));
    QelUiObjectSheet sheet(QelUiObjectSheet::kDisplayProperties, object, L"Darstellungseigenschaften", parent);
    return sheet.DoModal();
}

const std::vector<std::wstring>& StyleManager::calls() { return styleCalls(); }
void StyleManager::clearCalls() { styleCalls().clear(); }

namespace {
const StyleManager::StyleKind* standardKind(int i) {
    static const StyleManager::StyleKind kinds[] = {
        {L"Wandstile"}, {L"T\u00fcrstile"}, {L"Fensterstile"}, {L"Fenstergruppenstile"}, {L"Bauteilstile"}};
    return &kinds[i];
}

std::vector<StyleManager::CatalogueEntry> standardCatalogue() {
    return {{L"QelDbWall", L"QelDbWallStyle", standardKind(0)},
            {L"QelDbDoor", L"QelDbDoorStyle", standardKind(1)},
            {L"QelDbWindow", L"QelDbWindowStyle", standardKind(2)},
            {L"QelDbWindowAssembly", L"QelDbWindowAssemblyStyle", standardKind(3)},
            {L"QelsDbMember", L"QelsDbMemberStyle", standardKind(4)}};
}

std::vector<StyleManager::CatalogueEntry>& catalogueEntries() {
    static auto* entries = new std::vector<StyleManager::CatalogueEntry>(standardCatalogue());
    return *entries;
}

bool& managerAvailable() {
    static bool available = true;
    return available;
}

std::wstring handleList(const std::vector<KvDbObjectId>& ids) {
    std::wstring text;
    for (const KvDbObjectId& id : ids) text += L" " + handleText(id);
    return text;
}
} // namespace

const std::vector<StyleManager::CatalogueEntry>& StyleManager::catalogue() { return catalogueEntries(); }

void StyleManager::addCatalogueEntry(const std::wstring& objectClass, const std::wstring& styleClass,
                                     const StyleKind* kind) {
    catalogueEntries().push_back({objectClass, styleClass, kind});
}

void StyleManager::resetCatalogue() { catalogueEntries() = standardCatalogue(); }

bool StyleManager::isAvailable() { return managerAvailable(); }
void StyleManager::setAvailable(bool available) { managerAvailable() = available; }

INT_PTR StyleManager::openAtKind(const StyleKind* kind, const std::vector<KvDbObjectId>& selected, CWnd* /*parent*/) {
    if (kind == nullptr) return IDCANCEL;
    styleCalls().push_back(L"open kind " + kind->name + L" selected" + handleList(selected));
    return IDOK;
}

DisplayPropertiesDialog::DisplayPropertiesDialog(CWnd* parent, std::vector<KvDbObjectId> objects)
    : m_parent(parent), m_objects(std::move(objects)) {}

INT_PTR DisplayPropertiesDialog::DoModal() {
    styleCalls().push_back(L"display properties of" + handleList(m_objects));
    return IDOK;
}

std::wstring AddWindowAssemblySettings::dialogKey(const std::wstring& profileKey) {
    return profileKey + L"\\Dialogs\\QelArchCore80-WinAssemblyAdd";
}

namespace {
std::wstring readText(HKEY key, const wchar_t* name) {
    wchar_t buf[256] = {};
    DWORD type = 0, bytes = sizeof(buf) - sizeof(wchar_t);
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &bytes) != ERROR_SUCCESS ||
        type != REG_SZ)
        return {};
    return buf;
}
} // namespace

bool AddWindowAssemblySettings::read(const std::wstring& profileKey, bool metric) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, dialogKey(profileKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return false;
    styleName = readText(key, L"StyleName");
    RegCloseKey(key);
    std::wstring unit = dialogKey(profileKey) + (metric ? L"\\UNIT_MM" : L"\\UNIT_IN");
    if (RegOpenKeyExW(HKEY_CURRENT_USER, unit.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
        height = readText(key, L"Height");
        length = readText(key, L"Length");
        insertHeight = readText(key, L"InsertHt");
        DWORD type = 0, bytes = sizeof(DWORD);
        if (RegQueryValueExW(key, L"isSillHt", nullptr, &type, reinterpret_cast<BYTE*>(&sillHeightMode), &bytes) !=
                ERROR_SUCCESS ||
            type != REG_DWORD)
            sillHeightMode = 0;
        RegCloseKey(key);
    }
    return true;
}

bool AddWindowAssemblySettings::createKeys(const std::wstring& profileKey) {
    for (const wchar_t* sub : {L"", L"\\UNIT_MM", L"\\UNIT_IN"}) {
        HKEY key = nullptr;
        if (RegCreateKeyExW(HKEY_CURRENT_USER, (dialogKey(profileKey) + sub).c_str(), 0, nullptr, 0, KEY_ALL_ACCESS,
                            nullptr, &key, nullptr) != ERROR_SUCCESS)
            return false;
        RegCloseKey(key);
    }
    return true;
}

} // namespace kvui

BOOL CKvUiPaletteBase::CreatePalette() { return Create(m_nIDHelp, kvedGetKorvFrame()); }

void CKvUiPaletteBase::OnOK() {
    if (UpdateData(TRUE)) DestroyWindow();
}
