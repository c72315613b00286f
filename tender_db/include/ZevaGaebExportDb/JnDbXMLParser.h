#pragma once
/// \file The walk over a catalogue reply: every node is handed, with its name and value,
/// to the handler of the reader, which keeps a stack of reader states.
#include "ZevaBaseDb/QzArray.h"
#include "ZevaGaebExportDb/JnDbXMLIO.h"
#include "kvcom/comdef.h"
#include "mfcx/CString.h"

class IXMLDOMNode;

class ZEVA_GAEBDB_API JnDbXMLParser : public JnDbXMLIO {
public:
    JnDbXMLParser();
    ~JnDbXMLParser() override;
    /// Sets the target and reads the document: 0 when it had a root element, else -1.
    virtual int parse(void* target) = 0;
    virtual int handleNode(const CString& name, const _variant_t& value) = 0;

    /// One of the 75 tag names the readers compare with; null outside 0..74.
    static const wchar_t* getTag(int index);
    void pushState(int state) { mStates.Add(state); }
    bool isState(int state) const { return mStates.GetSize() > 0 && mStates[mStates.GetSize() - 1] == state; }
    INT_PTR stateCount() const { return mStates.GetSize(); }

protected:
    int readDocument();
    int walkNode(IXMLDOMNode* node);
    /// The value's text (empty for Null or no text).
    static CString text(const _variant_t& value);
    /// Whether `name` is the tag of `index` (exact, or in any case).
    static bool is(const CString& name, int index, bool anyCase = false);

    QzArray<int> mStates;
};
