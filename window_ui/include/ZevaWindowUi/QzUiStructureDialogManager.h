#pragma once
/// \file The two singletons between the member-style command, the member-style
/// sheet and the drawing: the structure dialog manager (last column style,
/// the sheet run on a style, the write-back that every member of the style
/// takes up) and the member style store (a named style read into, or stored
/// from, a style data record).
#include "ZevaBaseDb/QzAutoPtr.h"
#include "ZevaBaseUi/QzUiDialogManager.h"
#include "kvbase/ErrorStatus.h"
#include "kvbase/export.h"
#include "kvdb/KvDbObjectId.h"

#include <memory>

class KvDbDatabase;
class KvRxClass;
class QelDict;
class QzDbStrData;
class QzDbStrStyleData;
struct QzDbMaterialData;

namespace ZevaWindowUi {
/// The member-style sheet was cancelled: nothing was written.
constexpr Korv::ErrorStatus eSheetCancelled = static_cast<Korv::ErrorStatus>(515);
} // namespace ZevaWindowUi

class KV_EXPORT QzUiStructureDialogManager : public QzUiDialogManager {
public:
    static QzUiStructureDialogManager& instance();
    ~QzUiStructureDialogManager() override;

    /// Runs the member-style sheet on the two records (mode kept as the
    /// manager's mode); true after OK, when the sheet wrote both back.
    bool showStyleSheet(int mode, QzDbStrData& member, QzDbMaterialData& materials, const wchar_t* caption);
    /// Edits a member style in the sheet: eNothingThere when the style does not open,
    /// ZevaWindowUi::eSheetCancelled after Cancel (nothing written); after OK the display properties
    /// and materials go back to the style and every member of that style is
    /// updated. The first failure of those writes, else eOk.
    [[nodiscard]] Korv::ErrorStatus editStyle(const KvDbObjectId& styleId, QzDbStrData& member, const wchar_t* caption);
    /// Updates every member of the style (the others are only read): `status` when it
    /// is a failure, else the first member's refusal to be written, else eOk.
    static Korv::ErrorStatus updateMembersOfStyle(const KvDbObjectId& styleId, Korv::ErrorStatus status);
    /// The last column style ("Column\Style"), the drawing's standard member
    /// style when it names none of the drawing; member type 1.
    void loadColumnSettings(QzDbStrData& member);
    /// Stores the record's style name under "COLUMN\Style".
    void saveColumnSettings(const QzDbStrData& member);

private:
    QzUiStructureDialogManager() = default;
};

class KV_EXPORT QzUiStructureStyleManager {
public:
    static QzUiStructureStyleManager& instance();
    virtual ~QzUiStructureStyleManager();

    /// Fills the record from the member style of its name; false for an empty
    /// name, another class or a name the drawing lacks (the record unchanged), and for a
    /// style whose values could not be read (the record may hold those read before).
    bool getStyleData(QzDbStrStyleData& data, const KvRxClass* styleClass);
    /// Stores the record as the member style of its name, creating it when the
    /// drawing has none (a style the dictionary refuses is deleted again). On false,
    /// `why` (when given) holds the status of the step that failed.
    bool saveStyle(const QzDbStrStyleData& data, const KvRxClass* styleClass, Korv::ErrorStatus* why = nullptr);
    /// The member-style dictionary of `db`; empty for any other class.
    std::unique_ptr<QelDict> openStyleDictionary(const KvRxClass* styleClass, KvDbDatabase* db);

private:
    QzUiStructureStyleManager() = default;
};
