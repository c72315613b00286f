#pragma once
/// \file The texts and fixed lists of the display-system set-up and the conversion of earlier
/// drawings, and the dictionary helpers both use.
#include <map>
#include <string>
#include <vector>

#include "ZevaPrioritiesDb/ZevaPrioritiesRx.h"

class KvDbDictionary;

namespace zp {
// Resource texts of the module (in the framework's resource module).
constexpr unsigned kOldPlanRepText = 8122;         ///< display name of the older plan representations
constexpr unsigned kPlanRepText = 8223;            ///< display name of the module's plan representations
constexpr unsigned kModelRepText = 8224;           ///< display name of the module's model representations
constexpr unsigned kPlanSetText = 8234;            ///< plan set (its scale copies are the scale plan sets)
constexpr unsigned kSideSetText = 8237;            ///< side-view set
constexpr unsigned kDefaultSetText = 8238;         ///< default set
constexpr unsigned kConfigDescriptionText = 8239;  ///< description of the configurations made here
constexpr unsigned kSideSetDescriptionText = 8240; ///< description of new side-view scale sets
constexpr unsigned kPlanSetDescriptionText = 8241; ///< description of new plan scale sets
constexpr unsigned kConfigBaseText = 8242;         ///< base name of the scale configurations
constexpr unsigned kDefaultSetDescriptionText = 8243;
constexpr unsigned kProductText = 5220; ///< the product's name in layer-key descriptions

/// " 1-50", " 1-100", " 1-200", " 1-500".
const std::vector<std::wstring>& scaleSuffixes();
/// Texts 8238, 8234, 8237.
const std::vector<std::wstring>& baseSetNames();
/// Texts 8224, 8223.
const std::vector<std::wstring>& representationNames();
/// The named-objects dictionary's entry `key` opened in `mode` as a dictionary; null otherwise.
KvDbDictionary* openNamedDictionary(KvDbDatabase* db, const wchar_t* key, KvDb::OpenMode mode);
/// The dictionary's live entries by key.
std::map<std::wstring, KvDbObjectId> entriesOf(const KvDbDictionary* dict);
bool beginsWith(const std::wstring& text, const std::wstring& prefix);
} // namespace zp
