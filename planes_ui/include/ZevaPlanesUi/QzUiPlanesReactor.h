#pragma once
/// \file The planes plug-in's reactor: frames every command for the planes manager (reset at
/// the start, flush at the end), watches the beam and brace commands with a point monitor, and
/// carries the planes manager along into a drawing written out by write-block.
#include "ZevaBaseUi/JnUiReactors.h"
#include "kvbase/export.h"

class KV_EXPORT QzUiPlanesReactor : public QzUiReactor {
public:
    QzUiPlanesReactor() = default;
    ~QzUiPlanesReactor() override;

    void commandWillStart(const wchar_t* name) override;
    void commandEnded(const wchar_t* name) override;
    /// A cancelled copy ends as a copy does (its copies keep their connection); any other
    /// cancelled command starts afresh.
    void commandCancelled(const wchar_t* name) override;
    void commandFailed(const wchar_t* name) override;
    void beginDeepCloneXlation(KvDbIdMapping& idMap, Korv::ErrorStatus* status) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from, const KvGePoint3d*& insertionPoint) override;
    void beginWblock(KvDbDatabase* to, KvDbDatabase* from) override;
    void abortWblock(KvDbDatabase* to) override;
    void endWblock(KvDbDatabase* to) override;
    /// The document's status-bar pane is added and taken out again.
    void documentCreated(KvApDocument* doc) override;
    void documentToBeDestroyed(KvApDocument* doc) override;

    bool objectsWblock() const { return mObjectsWblock; }
    bool wholeDrawingWblock() const { return mWholeWblock; }

    /// Whether the command (compared exactly) adds beams or braces.
    static bool addsMembers(const wchar_t* name);

private:
    void commandStart(const wchar_t* name);
    void commandEnd(const wchar_t* name);
    bool mWholeWblock = false;
    bool mObjectsWblock = false;
};
