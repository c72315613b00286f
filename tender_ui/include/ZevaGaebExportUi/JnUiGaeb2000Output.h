#pragma once
/// \file The GAEB DA 2000 writer: the room bill and the building-part bill as text files
/// of tagged lines in code page 1252 with CRLF line ends, written beside the path
/// and renamed over it when complete (a failed write keeps the old bill). A file
/// that receives no position is removed again.
#include <memory>

#include "ZevaGaebExportUi/JnUiGaebBillOutput.h"

class KvCFile;
namespace kvdb {
class FileReplacement;
}

class KV_EXPORT JnUiGaeb2000Output : public JnUiGaebBillOutput {
public:
    JnUiGaeb2000Output();
    ~JnUiGaeb2000Output() override;

    void writeHeader() override;
    void writePosition(JnDbGAEBxmlItemData item, int write, bool scaleUnits) override;
    /// The opening lines of a section: outline number and caption with its extra lines.
    void beginSection(CString oz, CString caption, CString extra);

    std::unique_ptr<KvCFile> file;
    /// The temporary file `file` writes while a document is open.
    std::unique_ptr<kvdb::FileReplacement> replacement;
    /// The outline number of the open section at each depth, and the prefix of the
    /// positions of the open sub-area section.
    CString sectionOz[6];
    CString subAreaOz;

protected:
    bool beginDocument(const CString& path) override;
    void endDocument(const CString& path, bool completed) override;
    void writeClosing() override;
    void openSection(int depth, int number, const CString& caption, const CString& extra, bool items) override;
    void closeSection(int depth, bool itemSection) override;
    CString descriptionIndent() const override;
    CString furnishingName(const QzQuantitiesData& record) const override;
    bool roofEdgesTimesCount() const override;

private:
    void put(const CString& text);
};
