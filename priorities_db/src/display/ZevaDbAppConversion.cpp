/// \file The conversion of drawings of the earlier product: configurations, display sets,
/// representation keys and display names, blocks, text styles, property-set definitions,
/// schedule-table and layer-key styles take this system's names.
#include "ZevaPrioritiesDb/ZevaDbAppPriorities.h"

void ZevaDbAppPriorities::renameDictEntries(KvDbDatabase*) {}
void ZevaDbAppPriorities::renameConfigurationDictEntries(KvDbDatabase*, const CStringArray&) {}
void ZevaDbAppPriorities::renameSetDictEntries(KvDbDatabase*, const CStringArray&) {}
void ZevaDbAppPriorities::renameRepresentationDictEntries(KvDbDatabase*, const CStringArray&) {}
void ZevaDbAppPriorities::renameRepresentations(KvDbDatabase*, bool) {}
void ZevaDbAppPriorities::renameOthers(KvDbDatabase*) {}
