#pragma once
/// \file The priority pages of the host's style sheets: the priority of the style's objects (0 to
/// 10000) and, for mass-element, roof-slab and slab styles, their umbrella flag.
#include "kvui/HostControls.h"
#include "kvui/QelUiPages.h"

class KvRxClass;
class QelAppMox;

/// What the six pages share; each page names its style class, template, help topic and controls.
class KV_EXPORT JnUiStylePage : public QelUiPpObject, public QelUiDynamicControlsManager {
public:
    struct Form {
        KvRxClass* (*styleClass)();
        UINT templateId;
        UINT helpTopic;
        int priorityEdit;
        int umbrellaCombo; // 0: the page has none
    };
    JnUiStylePage(QelAppMox* app, const Form& form);

    int priority() const { return mPriority; }
    bool umbrella() const { return mUmbrella; }

    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    /// Objects of the page's style class or derived from it, while the priorities service is there.
    void readFromObject(KvDbObject* object) override;
    void writeToObject(KvDbObject* object) override;
    /// Shows the page's topic in the system's own help file.
    BOOL showHelp() override;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

private:
    bool serves(const KvDbObject* object) const;
    Form mForm;
    int mPriority = 0;
    bool mUmbrella = false;
    CComboBox mUmbrellaCombo;
};

class KV_EXPORT JnUiMassElemStylePage : public JnUiStylePage {
public:
    explicit JnUiMassElemStylePage(QelAppMox* app);
};
class KV_EXPORT JnUiRoofSlabStylePage : public JnUiStylePage {
public:
    explicit JnUiRoofSlabStylePage(QelAppMox* app);
};
class KV_EXPORT JnUiSlabStylePage : public JnUiStylePage {
public:
    explicit JnUiSlabStylePage(QelAppMox* app);
};
class KV_EXPORT JnUiStairStylePage : public JnUiStylePage {
public:
    explicit JnUiStairStylePage(QelAppMox* app);
};
class KV_EXPORT JnUiStructStylePage : public JnUiStylePage {
public:
    explicit JnUiStructStylePage(QelAppMox* app);
};
class KV_EXPORT JnUiWallStylePage : public JnUiStylePage {
public:
    explicit JnUiWallStylePage(QelAppMox* app);
};
