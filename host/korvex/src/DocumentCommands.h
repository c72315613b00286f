#pragma once
// The documents' side of the host (built when the document manager exists).
#include <functional>
#include <string>

#include "korvex/Host.h"
#include "kvdb/KvDbObjectId.h"

namespace kvhost {
// Registers @new, @open, @save, @saveas, @close, the input commands @pick,
// @select, @drag, @pickfirst, the command executor with prompts reading the
// script, and the open-documents hook of the application framework.
void installDocumentCommands(Host& host);
// Sends kUnloadDwgMsg for every open document and closes it (host shutdown).
void closeAllDocuments();
// Between two script lines: runs text sent to the command line. False with
// `error` when such a command failed.
bool documentsIdle(Host& host, std::wstring& error);
// At the end of a script: false with `error` when queued input was not read.
bool scriptEndCheck(std::wstring& error);
// An object of the current drawing by "h:2A3"; false with `error` when there is none.
bool objectByHandle(const std::wstring& token, KvDbObjectId& id, std::wstring& error);
// How a plain script line answers a waiting prompt (set by the documents side).
void setInputTyper(std::function<void(const std::wstring&)> typer);
// Registers @grip: the grips of an object and grip edits on them.
void installGripCommands();
} // namespace kvhost
