#pragma once
// Stand-ins for the host's own windows that modules reach: the property sheet
// of a style or display-properties object (to which every command object adds
// its pages), the style manager, the base of palettes (modeless windows owned
// by the host frame) and the settings of the host's add-window-assembly dialog.
#include <string>
#include <vector>

#include "kvdb/KvDbObjectId.h"
#include "kvui/QelRmDialogs.h"

class KvRxClass;

// The sheet of one object. Its pages are what the command objects of the
// loaded framework applications add (QelUiCmd::addPropertyPages).
class KV_EXPORT QelUiObjectSheet : public CPropertySheet {
public:
    enum Kind { kStyle, kDisplayProperties };
    QelUiObjectSheet(Kind kind, KvDbObjectId object, LPCWSTR caption, CWnd* parent = nullptr);
    // Deletes the pages the command objects added (the sheet owns them).
    ~QelUiObjectSheet() override;
    Kind kind() const { return m_kind; }
    KvDbObjectId objectId() const { return m_object; }
    // The run-time class of the edited object; null when it cannot be opened.
    KvRxClass* objectClass() const;
    // Whether the object may only be looked at (the first of the two queries a
    // plug-in asks before it adds pages).
    virtual bool isReadOnly() const { return m_readOnly; }
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    // The framework's query: whether the object belongs to another drawing than the working
    // one (an external reference's), whose styles and display properties are not edited here.
    bool isFromOtherDrawing() const;
    // Asks every command object for its pages (done by DoModal when the sheet has none).
    void collectPages();
    INT_PTR DoModal() override;

private:
    Kind m_kind;
    KvDbObjectId m_object;
    bool m_readOnly = false;
    bool m_collected = false;
    std::vector<CPropertyPage*> m_ownedPages;
};

namespace kvui {

// The host's style manager: it records what it was asked to do ("edit style
// h:2A3", "edit display properties h:2A3") and shows the object's sheet.
class KV_EXPORT StyleManager {
public:
    static INT_PTR editStyle(KvDbObjectId style, CWnd* parent = nullptr);
    static INT_PTR editDisplayProperties(KvDbObjectId object, CWnd* parent = nullptr);
    static const std::vector<std::wstring>& calls();
    static void clearCalls();

    // A style kind of the manager's catalogue (a page of its tree: "Wandstile", ...).
    struct StyleKind {
        std::wstring name;
    };
    // One entry of the catalogue: objects of `objectClass` or styles of `styleClass` (run-time
    // class names) are edited under `kind` (null: the manager shows that class nowhere).
    struct CatalogueEntry {
        std::wstring objectClass;
        std::wstring styleClass;
        const StyleKind* kind = nullptr;
    };
    // The catalogue in its order: walls, doors, windows, window assemblies, members, then what
    // addCatalogueEntry appended.
    static const std::vector<CatalogueEntry>& catalogue();
    static void addCatalogueEntry(const std::wstring& objectClass, const std::wstring& styleClass,
                                  const StyleKind* kind);
    // Back to the standard catalogue.
    static void resetCatalogue();
    // Whether the host's style-manager service is there (it is unless a test turns it off).
    static bool isAvailable();
    static void setAvailable(bool available);
    // Opens the manager at `kind` with `selected` preselected; records
    // "open kind <name> selected h:2A3 ..." and answers IDOK (IDCANCEL for a null kind).
    static INT_PTR openAtKind(const StyleKind* kind, const std::vector<KvDbObjectId>& selected, CWnd* parent = nullptr);
};

// The host's display-properties dialog for a list of objects. Headless there is nothing to
// edit across several objects: DoModal records "display properties of h:2A3 h:2A4" among the
// style manager's calls and answers IDOK.
class KV_EXPORT DisplayPropertiesDialog {
public:
    DisplayPropertiesDialog(CWnd* parent, std::vector<KvDbObjectId> objects);
    INT_PTR DoModal();
    const std::vector<KvDbObjectId>& objects() const { return m_objects; }
    CWnd* parent() const { return m_parent; }

private:
    CWnd* m_parent;
    std::vector<KvDbObjectId> m_objects;
};

// The settings the host's add-window-assembly dialog opens with, under the
// current profile's key "Dialogs\QelArchCore80-WinAssemblyAdd\" (and its unit
// sub-key "UNIT_MM" or "UNIT_IN").
struct KV_EXPORT AddWindowAssemblySettings {
    std::wstring styleName;
    std::wstring height, length, insertHeight; // as stored (text)
    DWORD sillHeightMode = 0;
    // Reads what is there below `profileKey` (HKCU); false when the dialog key is missing.
    bool read(const std::wstring& profileKey, bool metric);
    // Creates the dialog key and both unit sub-keys (the installation owns them:
    // modules open them, never create them).
    static bool createKeys(const std::wstring& profileKey);
    static std::wstring dialogKey(const std::wstring& profileKey);
};

} // namespace kvui

// The base of the host's palettes: a modeless dialog owned by the host frame
// (kvedGetKorvFrame) that lives until it is closed; the UI driver acts on it
// between inputs (UiDriver::window).
class KV_EXPORT CKvUiPaletteBase : public QelRmCDialog {
public:
    CKvUiPaletteBase(const wchar_t* moduleName, UINT templateId) : QelRmCDialog(moduleName, templateId) {}
    // Creates and shows the palette; FALSE when the template is missing.
    BOOL CreatePalette();
    void OnCancel() override { DestroyWindow(); }
    void OnOK() override;
};
