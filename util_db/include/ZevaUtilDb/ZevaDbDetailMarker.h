#pragma once
/// \file The detail marker: a closed polyline frame marking a region shown in more detail in
/// another drawing, a label at the frame's upper left corner in a text style of its own, and
/// the name of the detail drawing.
#include "ZevaUtilDb/ZevaUtilRx.h"
#include "kvdb/KvDbEntity.h"
#include "mfcx/CString.h"

class QelStreamKorv;

class ZEVA_UTILDB_API ZevaDbDetailMarker : public KvDbPolyline {
public:
    ZU_DECLARE_MEMBERS(ZevaDbDetailMarker);
    /// The record version this class files.
    static constexpr short kVersion = 4;
    /// The application data of the label grip.
    static constexpr int kLabelGrip = 0;

    ZevaDbDetailMarker();
    /// The source's vertices (bulges, widths) and normal, closed, at the working drawing's
    /// current elevation ("ELEVATION"), not the source's.
    explicit ZevaDbDetailMarker(const KvDbPolyline* source);
    ~ZevaDbDetailMarker() override;
    /// Inserts the source's vertices in front of the marker's own and closes it.
    ZevaDbDetailMarker& operator=(const KvDbPolyline& source);

    const CString& getFileName() const { return mFileName; }
    void setFileName(const CString& name) { mFileName = name; }
    const CString& getLabel() const { return mLabel; }
    void setLabel(const CString& label) { mLabel = label; }
    bool getDrawFrame() const { return mDrawFrame; }
    void setDrawFrame(bool on) { mDrawFrame = on; }
    bool getDrawLabel() const { return mDrawLabel; }
    void setDrawLabel(bool on) { mDrawLabel = on; }
    KvGePoint3d labelPosition() const { return mLabelPosition; }
    void setLabelPosition(const KvGePoint3d& offset) { mLabelPosition = offset; }
    const CString& textStyleName() const { return mTextStyleName; }
    KvDbObjectId textStyleId() const { return mTextStyle; }
    /// Stores the name and binds the working drawing's text style of that name (null when it
    /// has none); an empty name or a table that does not open keeps the bound style.
    void setTextStyle(const CString& name);

    /// A new text style of `name`, or of the first free "<name>0", "<name>1" … when the name is
    /// taken (handed back in `name`), with the font, flags and fixed height; undo recording is
    /// off meanwhile. 124 without a working drawing; a failing step's status and no style made.
    [[nodiscard]] static Korv::ErrorStatus createTextStyle(CString& name, const wchar_t* font, bool bold, bool italic,
                                                           double height);

    /// The label (when drawn) and the frame (when drawn) into the stream.
    bool subWorldDraw(QelStreamKorv* draw) const;
    /// The frame, whatever the draw-frame flag, and the label when it is drawn.
    [[nodiscard]] Korv::ErrorStatus explode(KvArray<void*>& entitySet) const override;
    /// One grip, the label's (application data kLabelGrip); the vertices offer none.
    [[nodiscard]] Korv::ErrorStatus getGripPoints(KvArray<KvGePoint3d>& points, KvArray<int>& appData) const;
    /// Moves the label by `offset` for each grip whose application data is kLabelGrip.
    [[nodiscard]] Korv::ErrorStatus moveGripPointsAt(const KvArray<int>& appData, const KvGeVector3d& offset);
    /// The label's insertion point: the upper left corner of the frame's extents (z `z`) plus
    /// the label position.
    KvGePoint3d labelPoint(double z) const;
    /// The text size of the label's style; 0.2 when it does not open or is no text style.
    double labelHeight() const;

    short QelBirthVersion() const { return zu::kBirthVersion; }
    short QelCurrentVersion() const { return zu::kFrameworkVersion; }

    [[nodiscard]] Korv::ErrorStatus dwgInFields(KvDbDwgFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dwgOutFields(KvDbDwgFiler* filer) const override;
    [[nodiscard]] Korv::ErrorStatus dxfInFields(KvDbDxfFiler* filer) override;
    [[nodiscard]] Korv::ErrorStatus dxfOutFields(KvDbDxfFiler* filer) const override;

private:
    /// The text style of that name in `db` (null id when none); false when the table does not open.
    static bool lookUpTextStyle(KvDbDatabase* db, const CString& name, KvDbObjectId& id);
    /// A new label text at `position` with the marker's properties.
    KvDbText* makeLabel(const KvGePoint3d& position) const;

    CString mFileName;
    CString mLabel;
    KvGePoint3d mLabelPosition{0.1, 0.1, 0};
    CString mTextStyleName;
    KvDbObjectId mTextStyle;
    bool mDrawLabel = true;
    bool mDrawFrame = true;
};
