#pragma once
/// \file The shadow-style service: creates, reads, writes, lists and deletes the shadow styles
/// of the working drawing. Without a working drawing or a usable dictionary the operations
/// answer 3; a name that is not filed gives 22.
#include "ZevaShadowDb/ZevaDbShadowStyle.h"

class QelStrObjIdList;

class ZEVA_SHADOWDB_API JnDbShadowStyleManager {
public:
    static JnDbShadowStyleManager& instance();

    /// A new style under the record's name, written with the record: eOk with its id. 23 when
    /// the name is filed already (`id` then holds that style, left unchanged); otherwise the
    /// status of the step that did not make or write the style (the name's lookup, the record's
    /// class, the dictionary's entry, the style's write), `id` null unless the style was made.
    [[nodiscard]] Korv::ErrorStatus createStyle(const JnDbShadowStyleData& data, KvDbObjectId& id);
    [[nodiscard]] Korv::ErrorStatus deleteStyle(const wchar_t* name);
    [[nodiscard]] Korv::ErrorStatus getRecordList(QelStrObjIdList& list) const;
    /// The style's record with `name` set to the requested name.
    [[nodiscard]] Korv::ErrorStatus getStyleData(const wchar_t* name, JnDbShadowStyleData& data);
    [[nodiscard]] Korv::ErrorStatus getStyleId(const wchar_t* name, KvDbObjectId& id) const;
    /// Writes the record's description and values into the named style.
    [[nodiscard]] Korv::ErrorStatus applyStyleData(const wchar_t* name, const JnDbShadowStyleData& data);

private:
    JnDbShadowStyleManager() = default;
    friend struct JnDbShadowStyleManagerHolder;
};
