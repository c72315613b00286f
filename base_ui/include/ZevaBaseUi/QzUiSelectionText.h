#pragma once
// What the plug-ins' selections say in their users' language: the objects of other classes they
// leave out ("%d" standing for their number, with the singular's own text), a selection that
// found nothing and a single pick of an object of another class. A command puts them all in
// force around its selection prompts with one QzUiSelectionText::InForce, so that every plug-in
// says them alike and none of the host's English is said in between.
#include "kvcore/KvEdFilteredMessage.h"

namespace QzUiSelectionText {

inline const wchar_t* filteredOut() { return L"%d Objekte wurden herausgefiltert."; }
inline const wchar_t* filteredOutOne() { return L"%d Objekt wurde herausgefiltert."; }
inline const wchar_t* foundNothing() { return L"Keine Objekte gefunden."; }
inline const wchar_t* wrongType() { return L"Das gewählte Objekt hat keinen zulässigen Typ."; }

inline kvcore::SelectionTexts texts() {
    kvcore::SelectionTexts all;
    all.filteredOut = filteredOut();
    all.filteredOutOne = filteredOutOne();
    all.foundNothing = foundNothing();
    all.wrongType = wrongType();
    return all;
}

// The plug-ins' selection texts, in force while it lives.
class InForce {
public:
    InForce() : mWords(texts()) {}

private:
    kvcore::SelectionWords mWords;
};

} // namespace QzUiSelectionText
