#pragma once
// The documents' side of the host (built when the document manager exists).
#include "korvex/Host.h"

namespace kvhost {
// Registers @new, @open, @save, @saveas, @close and the open-documents hook of
// the application framework.
void installDocumentCommands();
// Sends kUnloadDwgMsg for every open document and closes it (host shutdown).
void closeAllDocuments();
} // namespace kvhost
