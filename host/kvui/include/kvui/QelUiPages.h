#pragma once
// The architecture framework's object property page: the base of the pages plug-ins add to
// the sheet of a style or display-properties object (QelUiObjectSheet). The base opens the
// sheet's object around the page's own reading and writing, and shows the page's help topic.
#include "kvui/QelRmDialogs.h"
#include "kvdb/KvDbObjectId.h"

class KvDbObject;
class QelAppMox;

class KV_EXPORT QelUiPp : public QelRmCPropertyPage {
public:
    QelUiPp(QelAppMox* app, UINT templateId);
    QelAppMox* app() const { return m_app; }
    void setHelpTopic(UINT topic) { m_helpTopic = topic; }
    UINT helpTopic() const { return m_helpTopic; }
    // Shows the help topic in the application's help file (nothing without a topic).
    virtual BOOL showHelp();

private:
    QelAppMox* m_app;
    UINT m_helpTopic = 0;
};

class KV_EXPORT QelUiPpObject : public QelUiPp {
public:
    QelUiPpObject(QelAppMox* app, UINT templateId) : QelUiPp(app, templateId) {}

    // The page from the object (open for read), before the page's controls are filled.
    virtual void readFromObject(KvDbObject* /*object*/) {}
    // The page into the object (open for write), after the page's data exchange succeeded.
    virtual void writeToObject(KvDbObject* /*object*/) {}

    // Reads the sheet's object (readFromObject), then fills the controls (UpdateData(FALSE)).
    BOOL OnInitDialog() override;
    // Takes the controls (UpdateData(TRUE)); when that fails the page stays and nothing is
    // written. Otherwise the sheet's object is written (writeToObject).
    BOOL OnApply() override;
    // The sheet's object when the page is on a QelUiObjectSheet; null otherwise.
    KvDbObjectId sheetObject() const;
};

// The second base of the framework's pages: the controls a page makes at run time. The host's
// pages keep none of their own; a page derives from it to be treated as a framework page.
class KV_EXPORT QelUiDynamicControlsManager {
public:
    virtual ~QelUiDynamicControlsManager() = default;
};
