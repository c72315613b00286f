/// \file The priorities plug-in's reactor.
#include "ZevaPrioritiesUi/QzUiPrioritiesReactor.h"

namespace {
int gRememberedXRefCount = 0;
} // namespace

QzUiPrioritiesReactor::~QzUiPrioritiesReactor() = default;

int QzUiPrioritiesReactor::rememberedXRefCount() { return gRememberedXRefCount; }
void QzUiPrioritiesReactor::setRememberedXRefCount(int count) { gRememberedXRefCount = count; }

void QzUiPrioritiesReactor::commandWillStart(const wchar_t* /*name*/) {}
void QzUiPrioritiesReactor::commandEnded(const wchar_t* /*name*/) {}
void QzUiPrioritiesReactor::beginInsert(KvDbDatabase*, const wchar_t*, KvDbDatabase*) {}
void QzUiPrioritiesReactor::beginWblockObjects(KvDbDatabase*, KvDbIdMapping&) {}
void QzUiPrioritiesReactor::beginAttach(KvDbDatabase*, const wchar_t*, KvDbDatabase*) {}
void QzUiPrioritiesReactor::beginRestore(KvDbDatabase*, const wchar_t*, KvDbDatabase*) {}
void QzUiPrioritiesReactor::xrefSubcommandBindItem(KvDbDatabase*, int, KvDbObjectId) {}
