#pragma once
// ZevaMigratorDb.mox: stand-in for the outside migrator module, built for tests
// and samples. It converts nothing: every "needVarsMigrationTo<Module>" answers
// false, unless the environment variable KORVEX_FAKE_MIGRATOR names a JSON file
// that scripts the answers (read at each call, so a test can change it):
//
//   {
//     "needMigration": {"AreasQuantities": true, "Roof": false},   // per module word
//     "history": [["2010","21","0","55","00","MIGRATED"], ...],      // entries, oldest first
//     "historyColumns": [[...], [...], [...], [...], [...], [...]],   // or six lists as given (may differ in length)
//     "persistentVersion": 3, "fromOptra": true, "fromSendral": false,
//     "data": {"AreasQuantities": true},                             // result of getVarsData<Module>
//     "roof": {"roofWindowBlock": "1F", "showDormerRectangle": false}, // what getVarsDataRoof hands over
//     "window": {"projectionNumber": 7}                               // what getVarsDataWindow hands over
//   }
//
// Exports (extern "C", found with GetProcAddress on the module; the module word
// is one of AreasQuantities, Roof, Priorities, GaebExport, Window, Planes, Shadow):
//
//   bool needVarsMigrationTo<Word>(KvDbDatabase* db)
//       true when the script says so for <Word>.
//   bool getVarsVersionHistory(KvDbDatabase* db, CStringArray& symbolicVersions,
//       CStringArray& majorVersions, CStringArray& minorVersions, CStringArray& buildNumbers,
//       CStringArray& patchNumbers, CStringArray& comments, short* persistentVersion,
//       bool* fromOptra, bool* fromSendral)
//       appends the scripted history (the six texts of an entry at the same index)
//       and sets the three scalars; true.
//   bool getVarsData<Word>(KvDbDatabase* db, ...)
//       the scripted "data" answer for <Word> (false by default); the further
//       arguments, whose form each module fixes, are left untouched.
//   bool setVarsData<Word>(KvDbDatabase* db, ...)
//       records the call and answers true.
//   The roof trio has the roof settings' arguments (KvDbObjectId* roof-window block,
//   int* show-dormer-rectangle switch): getVarsDataRoof sets them from the script's
//   "roof" object {"roofWindowBlock": "<hex handle of the drawing>",
//   "showDormerRectangle": false} (true/false give 1/0, a number is taken as it is; a
//   handle the drawing lacks, or a value not given, leaves the argument);
//   setVarsDataRoof(db, const KvDbObjectId*, const int*) keeps the values, answered by
//   bool kvFakeMigratorLastRoof(uint64_t* blockHandle, int* show) (false before any call).
//   The window trio passes the window projection number's address (unsigned*):
//   getVarsDataWindow writes the script's "window" object's "projectionNumber" into it
//   (left as it was when not given); setVarsDataWindow(db, const unsigned*) keeps the
//   number, answered by bool kvFakeMigratorLastWindow(unsigned* number) (false before any call).
//   The priorities trio passes (bool* ignore-all, int* six masks, bool* German representation,
//   bool* hide switch): getVarsDataPriorities sets them from the script's "priorities" object
//   {"ignoreAll": false, "masks": [32,0,64,0,0,4], "german": true, "hide": false} (a value not
//   given leaves the argument); setVarsDataPriorities(db, const bool*, const int*, const bool*,
//   const bool*) keeps the values, answered by bool kvFakeMigratorLastPriorities(bool*, int*,
//   bool*, bool*) (false before any call).
//   The tender trio has its own arguments (CStringArray* output settings,
//   CStringArray* client texts, KvDbObjectIdArray* selection, bool* refresh):
//   getVarsDataGaebExport fills the first two and the switch from the script's
//   "gaebExport" object {"gaebInfo": [...], "ownerInfo": [...], "refresh": false};
//   setVarsDataGaebExport keeps the first output-settings text, answered by
//   const wchar_t* kvFakeMigratorLastGaebPhase().
//   int kvFakeMigratorCallCount(const char* exportName)
//       how often an export was called in this process (for tests).
//
// At kInitAppMsg the module registers the classes "ZevaDbVars" (parent
// "QelDbVars") and "ZevaDbMessageManager" (parent "KvDbObject"); at
// kUnloadAppMsg it deletes them.
