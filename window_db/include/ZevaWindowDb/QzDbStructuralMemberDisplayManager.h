#pragma once
/// \file The display manager of structural members: drives the framework's display-properties
/// tree for members and member styles, gives every properties node of a member representation
/// its member settings, writes them into host display properties and applies one node to one
/// member (the style preview).
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaWindowDb/ZevaWindowRx.h"
#include "kvbase/ErrorStatus.h"
#include "mfcx/CString.h"

class KvDbDatabase;
class KvDbObject;
class KvRxClass;
class QelDbDispProps;
class QelsDbMember;
class QzDbDispPropsManager;
class QzDbPropsData;
class QzDbTree;
class QzDispCompCustomMemberBlockData;

/// A display representation named by the window plug-in: its name and host run-time class.
struct ZEVA_WINDOWDB_API QzDbDispRepReference {
    CString name;
    KvRxClass* repClass = nullptr;
};

class ZEVA_WINDOWDB_API QzDbStructuralMemberDisplayManager {
public:
    /// The module's one manager, made on first use.
    static QzDbStructuralMemberDisplayManager& instance();
    /// The framework's display-properties manager.
    static QzDbDispPropsManager& baseInstance();
    virtual ~QzDbStructuralMemberDisplayManager();

    /// Writes a node into display properties: the framework's data (15 without properties),
    /// then the member settings by the properties' kind; 15 when the node's member record is
    /// missing or of another kind, 46 for properties of no member kind.
    [[nodiscard]] virtual Korv::ErrorStatus applyDisplayProps(const QzDbPropsData* node, QelDbDispProps*& props) = 0;
    /// Writes a node into the member's display properties at the node's level, for the
    /// representation named (or, without one, the node's own view): 3 without member or view,
    /// 15 without such a representation, 26 when existing properties were written.
    [[nodiscard]] virtual Korv::ErrorStatus applyMemberDisplayProps(QelsDbMember* member, const QzDbPropsData* node,
                                                                    const QzDbDispRepReference& rep, bool flag) = 0;
    /// The tree back into the drawing: system definitions, then the style level (and for a
    /// member its object level); 15 for an object that is neither member nor member style.
    [[nodiscard]] virtual Korv::ErrorStatus saveDisplayProps(KvDbObject* object) = 0;
    /// The member class's tree, its nodes given member records, read again.
    [[nodiscard]] virtual Korv::ErrorStatus loadClassDisplayProps(QzDbTree*& classNode) = 0;
    /// 292 without member styles, the look-up's status for an unknown name, 335 when the
    /// style cannot be opened.
    [[nodiscard]] virtual Korv::ErrorStatus loadStyleDisplayProps(const CString& styleName) = 0;
    [[nodiscard]] virtual Korv::ErrorStatus loadMemberDisplayProps(KvDbObject* member) = 0;
    /// The class, then the style (for a member: its style's, when it has one) and the member.
    [[nodiscard]] virtual Korv::ErrorStatus loadDisplayProps(KvDbObject* object) = 0;
    /// Gives the properties nodes of the named view member records; true when the view has
    /// nodes (false for no such view and for the cross-section representation).
    virtual bool attachViewOtherData(const CString& viewName) = 0;
    /// Fills a custom-block record with the defaults of the drawing (the working one for null).
    virtual void initCustomBlockData(QzDispCompCustomMemberBlockData& block, KvDbDatabase* db) = 0;

    /// Gives every properties node of the class node's member views without a record the
    /// record of its representation's kind: 3 for no node, else 0.
    [[nodiscard]] static Korv::ErrorStatus attachOtherData(QzDbTree* classNode);
    /// The same for the properties nodes of one view of the representation class.
    static void attachViewNodes(QzDbTree* view, const KvRxClass* repClass);

protected:
    QzDbStructuralMemberDisplayManager() = default;

private:
    static QzAutoPtr<QzDbStructuralMemberDisplayManager> mInstance;
};
