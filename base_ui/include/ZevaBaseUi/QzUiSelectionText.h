#pragma once
// What the plug-ins' selections say of the objects of other classes they leave out, "%d"
// standing for their number; a command puts it in force around its selection prompt with
// kvcore::FilteredMessage (with the singular's own text), so that every plug-in says it alike.
namespace QzUiSelectionText {

inline const wchar_t* filteredOut() { return L"%d Objekte wurden herausgefiltert."; }
inline const wchar_t* filteredOutOne() { return L"%d Objekt wurde herausgefiltert."; }

} // namespace QzUiSelectionText
